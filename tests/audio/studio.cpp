/*
 * Packs WAV headers field by field and turns samples into 24-bit frames, which gives the tests
 * bytes to compare with what a recording leaves on disk. Studio's methods pack their arguments
 * into the byte layout of a command, pass it to Send and unpack the result or the reply. File
 * names travel as 16-bit units and refer to the working directory unless they hold a path. Hear
 * combines several of these steps: it records the audio while a file plays, stops, and reads the
 * samples back.
 */
#include "tests/audio/studio.h"

#include <random>

namespace noxa::test {
namespace {

using namespace std::literals;

// Bytes are widened one by one, not decoded as UTF-8. Going through unsigned char keeps 0xE9 at
// 0x00E9 instead of sign-extending it to 0xFFE9.
std::u16string Wide(std::string_view Name) {
  std::u16string Units;
  for (const unsigned char Byte : Name) Units += Byte;
  return Units;
}

}  // namespace

std::string HeaderOf(const Format& Wanted) {
  std::string Next = Wanted.Next;
  // The field has a fixed width of 96 bytes, padded with NULs; any other length would shift all
  // that follows.
  Next.resize(96);
  // Plain integers take 4 bytes here, so the literal types fix the layout. The RIFF size of 308 is
  // the header's 316 bytes less the first 8.
  return Pack("RIFF"sv, 308, "WAVEfmt "sv, 16, uint16_t{1}, Wanted.Channels, Wanted.Rate,
              Wanted.Rate * Wanted.BlockAlign, Wanted.BlockAlign,
              uint16_t(Wanted.BlockAlign == 6 ? 24 : 16), "auxi"sv, 164, std::string(32, '\1'),
              7'100'000, 0, 0, 150'000, std::string(20, '\0'), Next, "noxa"sv, 92, 77, 111, 2222,
              uint16_t{4}, std::string(39, 'h'), Wanted.Flags, '\0', Wanted.Valid, 7'100'000,
              std::string(32, '\0'), "data"sv, 0);
}

std::string RandomBytes(size_t Count, unsigned Seed) {
  std::minstd_rand Random(Seed);
  std::string Bytes(Count, 0);
  for (char& Byte : Bytes) Byte = char(Random() >> 8);
  return Bytes;
}

std::string MakeFile(const std::string& Name, size_t DataBytes, const Format& Wanted) {
  // Seeding from the name gives differently named files different samples, so a mix-up between two
  // files shows in a comparison.
  const auto Seed = unsigned(std::hash<std::string>()(Name));
  const std::string Bytes = HeaderOf(Wanted) + RandomBytes(DataBytes, Seed);
  WriteFile(Name, Bytes);
  return Bytes;
}

std::string IqBytes(std::span<const Complex> Samples) {
  std::string Bytes;
  for (const Complex Sample : Samples) {
    for (const double Part : {Sample.real(), Sample.imag()}) {
      // The cast truncates towards zero: 0.5 gives 4194303.5 and then 0x3FFFFF, stored low byte
      // first. Nothing saturates here, so the input must be within full scale.
      const auto Value = int32_t(Part * 8388607.0);
      Bytes += {char(Value), char(Value >> 8), char(Value >> 16)};
    }
  }
  return Bytes;
}

testing::AssertionResult Wav::Holds(size_t DataBytes) const {
  if (Bytes.size() != HeaderBytes + DataBytes) {
    return testing::AssertionFailure() << "the file has " << Bytes.size() << " bytes";
  }
  // For one IQ block of 73728 bytes the RIFF size must be 74036 and the file 74044 bytes long.
  const auto RiffSize = Unpack<uint32_t>(Bytes, 4), DataSize = Unpack<uint32_t>(Bytes, 312);
  return testing::AssertionResult(RiffSize == DataBytes + 308 && DataSize == DataBytes)
         << "the sizes are " << RiffSize << " and " << DataSize;
}

testing::AssertionResult SameBytes(std::string_view Found, std::string_view Expected) {
  if (Found == Expected) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << Found.size() << " bytes where " << Expected.size() << " are expected, equal up to "
         << std::ranges::mismatch(Found, Expected).in1 - Found.begin();
}

void Studio::StartPump(bool SoundCard) {
  Init(true);
  Send(DspCmdOpenChannel, OpenChannelRecord{0, 1});
  Send(DspCmdStart, StartRecord{SoundCard, 0, 1, 1, AudioStreamOff});
}

std::string Studio::Tune(int32_t Frequency, int32_t BandWidth, DemodMode Mode) {
  Send(DspCmdSetDemodMode, Rx0, Mode);
  Send(DspCmdSetBandWidth, Rx0, BandWidth);
  Send(DspCmdSetTuningFrequency, Rx0, Frequency);
  return Pack(Frequency, BandWidth, uint16_t(Mode));
}

int32_t Studio::Limit(uint32_t Files, uint32_t MiB) {
  return Send(DspCmdSetRecFileLimits, '\0', Files, MiB).Result;
}

int32_t Studio::Record(RecType Type, std::string_view Name) {
  // The type and 67 filler bytes make up the 68-byte record that stands before the name.
  return Send(DspCmdStartRecording, char(Type), std::string(67, 'x'), Wide(Name), u'\0').Result;
}

WavFileInfo Studio::Info(std::string_view Name) {
  return Send(DspCmdGetWavFileInfo, Wide(Name), u'\0').As<WavFileInfo>();
}

int32_t Studio::Play(std::string_view Name) {
  return Send(DspCmdStartPlayback, Wide(Name), u'\0').Result;
}

std::vector<float> Studio::Hear(std::string_view Name) {
  // The recording starts before the playback so that it misses no audio, and Finish must come
  // before the file is read.
  EXPECT_EQ(Record(RecTypeAudio, "heard000.wav"), 0);
  EXPECT_EQ(Play(Name), 0);
  EXPECT_TRUE(PlaybackEnds());
  Finish();
  const std::string Data = Wav("heard000.wav").Data();
  std::vector<float> Audio;
  for (size_t At = 0; At < Data.size(); At += 2)
    Audio.push_back(Unpack<int16_t>(Data, At) / 32768.f);
  return Audio;
}

int32_t Studio::Cut(std::string_view Source, std::string_view Destination, uint32_t FromMs,
                    uint32_t ToMs) {
  // The lengths count bytes, two per unit, and no NUL follows the names: "big.wav" is sent as 14.
  return Send(DspCmdCutWavFile, uint32_t(2 * Source.size()), Wide(Source),
              uint32_t(2 * Destination.size()), Wide(Destination), FromMs, ToMs, CutStart, CutStop)
      .Result;
}

bool Studio::BecomesIdle() {
  return Eventually([&] { return State() == PlayRecIdle; });
}

// A name that does not convert is refused, but only once no file plays.
bool Studio::PlaybackEnds() {
  return Eventually([&] { return Play("") == -1; });
}

std::u16string Studio::CurrentName() {
  const Reply Answer = Send(DspCmdGetPlayRecStatus);
  std::u16string Name;
  // The name starts after 13 bytes of state and the header's parts of 164 and 92 bytes, and runs
  // to the end of the reply without a NUL.
  for (size_t At = 269; At < Answer.Bytes.size(); At += 2) Name += Answer.As<char16_t>(At);
  return Name;
}

}  // namespace noxa::test
