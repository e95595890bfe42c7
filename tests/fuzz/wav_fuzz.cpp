// The input is the header and length of the files "a" and "b", which may name each other as the
// next file, and then steps of reading, playing and cutting them.
#include <map>

#include "dsplib/audio/tape_deck.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/environment.h"

using namespace noxa;
using namespace noxa::test;

namespace {

constexpr int MaxSteps = 32;
// The path "./a" spells "a" another way, "cut" is absent until a cut writes it, and "." is a
// folder.
constexpr const char* Names[] = {"a", "b", "./a", "cut", "missing", "."};
// The deck and WithTuning get the same tuning, so the bytes that a player may store are known
// beforehand.
constexpr RxInfo Rx = {-12345, 6789, 3};

/// Every byte value, and no block like the next.
std::string_view Samples(size_t Bytes) {
  static const std::string All = [] {
    std::string Pattern(1 << 18, '\0');
    // The quotient climbs ever faster, so the pattern has no fixed period: N = 16 gives 1, 251
    // gives 251 and 252 gives 253.
    for (size_t N = 0; N < Pattern.size(); ++N) Pattern[N] = char(N * N / 251);
    return Pattern;
  }();
  return std::string_view(All).substr(0, Bytes);
}

WavHeader HeaderOf(std::string_view File) {
  WavHeader Header{};
  // A file shorter than the header leaves the remaining fields zero.
  File.copy(reinterpret_cast<char*>(&Header), sizeof Header);
  return Header;
}

std::string TakeFile(FuzzInput& Input) {
  std::string File(Input.TakeBytes(sizeof(WavHeader)));
  const size_t Length = Input.Take<uint32_t>() % (1 << 18);
  // Length counts the header too: at 10 the header itself is cut to ten bytes, and a longer file
  // is filled up with samples.
  return File.append(Samples(Length)).substr(0, Length);
}

void Cut(TapeDeck& Deck, FuzzInput& Input) {
  const char* Source = Input.Pick(Names);
  // One value in four makes the cut write over its own source.
  const char* Destination = Input.Take() % 4 ? "cut" : Source;
  const CutRange Range = {Input.Take<uint32_t>(), Input.Take<uint32_t>(), {}, {}};
  if (!Deck.CutWavFile(Source, Destination, Range)) return;

  const std::string File = ReadFile(Destination);
  const WavHeader Header = HeaderOf(File);
  Check(Header.IsOwn() && Header.NextFilename().empty(), "a cut is a recording of one file");
  Check(Header.WavByteRec > 0 && sizeof Header + Header.WavByteRec == File.size(),
        "a cut has samples, and its header counts them");
}

void Step(TapeDeck& Deck, FuzzInput& Input) {
  static std::array<Complex, InputBlockSamples> Buffer;
  switch (Input.Take() % 8) {
    case 0:
      if (Deck.State() != PlayRecPlaying) Deck.Playback.GetWavFileInfo(Input.Pick(Names));
      break;
    case 1:
      Deck.Play(Input.Pick(Names));
      break;
    case 2:
      if (const auto Block = Deck.Playback.ReadPlaybackBlock(Buffer, Rx)) {
        Check(Block->Type == RecTypeIq ? IsChannelRate(Block->SampleRate)
                                       : Block->SampleRate == AudioRate,
              "a block has a rate that the engine takes");
      }
      break;
    case 3:
      Deck.Playback.PausePlayback(Rx);
      break;
    case 4:
      Deck.Play(std::nullopt);
      break;
    case 5:
      Deck.Playback.SetPlaybackPosition(Input.Take<uint32_t>(), BaseChannelRate);
      break;
    case 6:
      Deck.Stop(Rx);
      break;
    default:
      Cut(Deck, Input);
  }
  // Asked after each step, so that these meet the deck in whatever state the step left it.
  Deck.TimeMs(BaseChannelRate);
  Deck.RateFromFile();
  Deck.Report.Info();
}

/// The file as a player may leave it: with the tuning stored, if it is an own IQ recording.
std::string WithTuning(std::string File) {
  WavHeader Header = HeaderOf(File);
  if (Header.IsOwn() && Header.Type() == RecTypeIq && !Header.IsKeptAsIs()) Header.SetRxInfo(Rx);
  // A file shorter than the header gets back only as many bytes as it had, so its length stays.
  const size_t Bytes = std::min(File.size(), sizeof Header);
  return File.replace(0, Bytes, reinterpret_cast<const char*>(&Header), Bytes);
}

}  // namespace

int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const ScratchFolder Folder;
  // The folder outlives one input, and a cut left in it would make this run depend on the last.
  std::filesystem::remove("cut");
  FuzzInput Input(Data, Size);
  const std::map<std::string, std::string> Files = {{"a", TakeFile(Input)}, {"b", TakeFile(Input)}};
  for (const auto& [Name, Bytes] : Files) WriteFile(Name, Bytes);

  TapeDeck Deck;
  for (int Steps = 0; Steps < MaxSteps && !Input.IsEmpty(); ++Steps) Step(Deck, Input);
  // Stopping takes the tuning as well, so the files are compared only afterwards.
  Deck.StopAll(Rx);

  for (const auto& [Name, Before] : Files) {
    const std::string After = ReadFile(Name);
    // This also covers a cut onto its own source: no samples of "a" or "b" may be lost to it.
    Check(After == Before || After == WithTuning(Before), "nothing but the tuning is written");
  }
  return 0;
}
