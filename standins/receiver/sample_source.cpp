#include "standins/receiver/sample_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace noxa::sim {
namespace {

template <class Word>
Word UpperPart(int32_t Value) {
  // The shift is 0 for 32-bit words and 16 for 16-bit ones, so 0x12345678 becomes 0x1234 in the
  // latter.
  return static_cast<Word>(Value >> (32 - 8 * sizeof(Word)));
}

template <class Word>
Word Quantise(float Value) {
  constexpr float FullScale = -float{std::numeric_limits<Word>::min()};
  // For 32 bits this is 2147483520, the greatest float below 2^31, without which a full-scale
  // signal would overflow the cast. For 16 bits it lies just under 32768 and is cut to 32767.
  constexpr float Largest = FullScale * (1 - 0x1p-24f);
  // Rounded, since cutting toward zero would distort weak signals.
  const float Scaled = Value * FullScale + std::copysign(0.5f, Value);
  return static_cast<Word>(std::min(std::max(Scaled, -FullScale), Largest));
}

template <class Word>
void Repeat(std::span<Word> Words, const std::vector<int32_t>& Pattern, uint64_t FirstWord) {
  if (Pattern.empty()) return std::fill(Words.begin(), Words.end(), 0);
  // Starting at the remainder joins successive calls without a seam: with six words in the
  // pattern, word 8 is Pattern[2].
  auto Next = static_cast<size_t>(FirstWord % Pattern.size());
  for (Word& Each : Words) {
    Each = UpperPart<Word>(Pattern[Next]);
    if (++Next == Pattern.size()) Next = 0;
  }
}

template <class Word>
void CountUp(std::span<Word> Words, uint32_t Number) {
  for (size_t Index = 0; Index < Words.size(); Index += 2, ++Number) {
    Words[Index] = UpperPart<Word>((Number & 0x7FFF) << 16);
    Words[Index + 1] = UpperPart<Word>((Number >> 15 & 0x7FFF) << 16);
  }
}

}  // namespace

std::span<uint8_t> SampleSource::Make(const std::shared_ptr<const StreamSetup>& Wanted,
                                      const StreamFormat& Format, uint64_t Position, size_t Count) {
  // Setups are compared by pointer, so an equal setup in a new object also starts the signal
  // afresh. A change of tuning alone keeps Air, which Digitise retunes in place.
  if (Wanted != Setup || Format.SampleRate != SampleRate) {
    Setup = Wanted;
    SampleRate = Format.SampleRate;
    Air.reset();
  }
  return Format.WordBytes == sizeof(int32_t) ? MakeWords(LongWords, Format, Position, Count)
                                             : MakeWords(ShortWords, Format, Position, Count);
}

template <class Word>
std::span<uint8_t> SampleSource::MakeWords(std::vector<Word>& Words, const StreamFormat& Format,
                                           uint64_t Position, size_t Count) {
  Words.resize(2 * Count);
  if (Setup->Content == Signal::Words) {
    Repeat<Word>(Words, Setup->Words, 2 * Position);
  } else if (Setup->Content == Signal::Counter) {
    CountUp<Word>(Words, static_cast<uint32_t>(Position));
  } else {
    Digitise<Word>(Words, Format);
  }
  // Both builds are little-endian, as the wire is.
  return {reinterpret_cast<uint8_t*>(Words.data()), Words.size() * sizeof(Word)};
}

template <class Word>
void SampleSource::Digitise(std::span<Word> Words, const StreamFormat& Format) {
  if (!Air) {
    Air = Setup->Content == Signal::Band ? Band::OfStations(SampleRate)
                                         : Band(SampleRate, Setup->Tones);
    // Marks Heard as used up, so that the loop below fetches a slice before it reads one.
    Used = SliceSamples;
  }
  Air->Tune(Format.Tuned);

  while (!Words.empty()) {
    if (Used == SliceSamples) {
      Air->Next(Heard);
      Used = 0;
    }
    // A slice may outlast the call. What is left of it stays in Heard, and the next call begins
    // there.
    const size_t Count = std::min(SliceSamples - Used, Words.size() / 2);
    for (size_t Index = 0; Index < Count; ++Index) {
      Words[2 * Index] = Quantise<Word>(Heard.I[Used + Index]);
      Words[2 * Index + 1] = Quantise<Word>(Heard.Q[Used + Index]);
    }
    Used += Count;
    Words = Words.subspan(2 * Count);
  }
}

void ShowOverload(std::span<uint8_t> Samples, const StreamFormat& Format, bool Latched) {
  if (Format.WordBytes != sizeof(int32_t)) return;
  for (const size_t Lowest : {size_t{0}, sizeof(int32_t)}) {
    Samples[Lowest] = static_cast<uint8_t>((Samples[Lowest] & 0xFE) | Latched);
  }
}

}  // namespace noxa::sim
