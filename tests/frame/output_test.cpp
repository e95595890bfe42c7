/*
 * Checks what reaches the sound cards: how callbacks are cut into blocks, at which rate and gain
 * each kind of output plays, how the main output mixes receivers and how two streams combine.
 * Simulated cards write what they play to WAV files, which Card() reads back as samples. A test
 * sets up channels, receivers and volumes, then feeds samples and compares. With Push() and Feed()
 * the newest block stays unplayed, so the tests expect one block less than they send.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <thread>

#include "tests/audio/studio.h"
#include "tests/support/dsp_host.h"
#include "tests/support/signals.h"

namespace noxa::test {
namespace {

using namespace std::literals;

constexpr size_t Block = InputBlockSamples;
constexpr StartRecord WithMainOutput = {1, 0, 0, 1, AudioStreamOff};

struct Played {
  uint32_t Rate;
  Signal Frames;
};

/// What the first opening of a stand-in sound card was given.
Played Card(int Device) {
  const std::string File = ReadFile("card" + std::to_string(Device) + "-0.wav");
  // The sample rate is at byte 24 of the 44-byte WAV header. Samples are 32-bit integers, so 2^-31
  // brings them into the range from -1 to 1.
  Played Sound = {Unpack<uint32_t>(File, 24), {}};
  for (size_t At = 44; At < File.size(); At += sizeof(AudioFrame)) {
    const auto Frame = Unpack<AudioFrame>(File, At);
    Sound.Frames.push_back(Complex(float(Frame.Left), float(Frame.Right)) * 0x1p-31f);
  }
  return Sound;
}

class Outputs : public testing::Test {
 protected:
  explicit Outputs(ProductId Model = ProductIdDrimo) : Host(Model) {
    setenv("NOXA_SOUND_CARD_FOLDER", ".", 1);
  }

  void OpenOutput(RxTarget Rx, uint8_t Device, RxOutKind Kind, float Left = 1, float Right = 1) {
    Host.Send(DspCmdOpenChannel, OpenChannelRecord{Rx.ChannelIdx, 0});
    Host.Send(DspCmdOpenRx, OpenRxRecord{Rx, 1, Device, uint8_t(Kind)});
    Host.Send(DspCmdSetRxOutVolume, RxOutVolumeRecord{Rx, Device, Left, Right});
  }

  DspHost Host;
};

/// Sample n is n / 2^20, so what comes out tells which samples went through.
Signal Ramp(size_t From, size_t Count) {
  Signal Samples(Count);
  // A float holds integers up to 2^24 exactly, so the index survives the scaling and lround() can
  // recover it.
  for (size_t N = 0; N < Count; ++N) Samples[N] = float(From + N) * 0x1p-20f;
  return Samples;
}

/// The ramp's index at the start of each block, after checking that it runs on through the block.
std::vector<long> BlockStarts(const Signal& Frames) {
  const auto Index = [&](size_t N) { return std::lround(Frames[N].real() * 0x1p20f); };
  std::vector<long> Starts;
  for (size_t N = 0; N < Frames.size(); ++N) {
    if (N % Block == 0) Starts.push_back(Index(N));
    // A jump inside a block empties the result, while a jump between blocks shows up as an
    // unexpected start.
    if (Index(N) != Starts.back() + long(N % Block)) return {};
  }
  return Starts;
}

struct Cutting {
  int32_t Channels, Share, Callbacks;
  std::vector<long> Starts;  // of the last channel; the newest block is not played yet
};

class Blocks : public Outputs, public testing::WithParamInterface<Cutting> {};

TEST_P(Blocks, AreCutAndGathered) {
  const auto [Channels, Share, Callbacks, Starts] = GetParam();
  Host.StartReceiving(192000, std::vector(Channels, 12288));
  OpenOutput({uint32_t(Channels - 1), 0}, 1, RxOutIq192k);
  const size_t Count = Channels * Share;
  for (int Call = 0; Call < Callbacks; ++Call) Host.Push(Ramp(Call * Count, Count));
  EXPECT_EQ(BlockStarts(Card(1).Frames), Starts);
}

// What is left over once a callback completes its blocks is dropped: of 16384 samples 12288 are
// used, and the next block starts at 16384. Smaller shares are gathered: three of 5000 make one
// block, and the next starts at 15000. A share of 30000 gives two blocks, at 0 and 12288. With two
// channels the last one's share starts 16384 samples into each callback of 32768, hence 16384 and
// 49152.
INSTANTIATE_TEST_SUITE_P(
    , Blocks,
    testing::Values(Cutting{1, 16384, 3, {0, 16384}}, Cutting{1, 4096, 9, {0, 12288}},
                    Cutting{1, 5000, 9, {0, 15000}}, Cutting{1, 30000, 2, {0, 12288, 30000}},
                    Cutting{2, 16384, 3, {16384, 49152}}, Cutting{1, 600001, 1, {}}));

TEST_F(Outputs, EachKindReachesItsCardAtItsRateAndGain) {
  Host.StartReceiving(384000);
  for (uint8_t Kind = 0; Kind < 4; ++Kind) OpenOutput({0, Kind}, Kind, RxOutKind(Kind), 1, 0.5f);
  Host.Send(DspCmdSetDemodMode, Rx0, DemodModeUsb);
  Host.Send(DspCmdSetDemodMode, RxTarget{0, 3}, DemodModeWbfm);
  Host.Feed(Tone(9 * Block, 1500, 384000, 0.25));

  const struct {
    uint32_t Rate;
    double Frequency, Amplitude;
  } Kinds[] = {{48000, 1500, 0.25 * std::numbers::sqrt2},
               {192000, 1500, 0.25},
               {48000, 1500, 0.25},
               {192000, 0, 2 * 1500 / 75000.0}};  // a constant measures twice its value
  for (int Kind = 0; Kind < 4; ++Kind) {
    SCOPED_TRACE(Kind);
    const auto [Rate, Frames] = Card(Kind);
    EXPECT_EQ(Rate, Kinds[Kind].Rate);
    // Nine blocks of 32 ms at 384000 samples a second, less the newest, last as long as four of 64
    // ms.
    ASSERT_EQ(Frames.size(), 4 * Rate * 64 / 1000);
    const auto Settled = std::span(Frames).last(Frames.size() / 2);
    const double Wanted = Kinds[Kind].Amplitude;
    EXPECT_NEAR(ToneAmplitude(Left(Settled), Kinds[Kind].Frequency, Rate), Wanted, Wanted / 100);
    EXPECT_NEAR(ToneAmplitude(Right(Settled), Kinds[Kind].Frequency, Rate), Wanted / 2,
                Wanted / 100);
  }
}

TEST_F(Outputs, TheMixSumsReceiversByTheirVolumesAndSaturates) {
  Host.StartReceiving(192000, {12288}, WithMainOutput);
  OpenOutput(Rx0, 1, RxOutAudio48k, 1, 8);
  for (const uint32_t Slot : {0, 1, 2, 3}) {
    // Receiver 0 is already open on card 1, and opening it here would ask for another device.
    // Round 0 therefore opens receiver 1 early and just sets the mode of receiver 0.
    Host.Send(DspCmdOpenRx, OpenRxRecord{{0, Slot == 0 ? 1 : Slot}, 0, 0, 0});
    Host.Send(DspCmdSetDemodMode, RxTarget{0, Slot}, DemodModeUsb);
  }
  // Receiver 2 gets a volume for another device only, and receiver 3 none.
  Host.Send(DspCmdSetRxOutVolume, RxOutVolumeRecord{Rx0, 0, 0.25f, 1});
  Host.Send(DspCmdSetRxOutVolume, RxOutVolumeRecord{{0, 1}, 0, 0.5f, 1});
  Host.Send(DspCmdSetRxOutVolume, RxOutVolumeRecord{{0, 2}, 3, 1, 1});
  Host.Feed(Tone(4 * Block, 1000, 192000, 0.6));

  const Signal Mix = Card(0).Frames, Own = Card(1).Frames;
  ASSERT_EQ(Mix.size(), 3 * AudioBlockFrames);
  EXPECT_GT(std::ranges::max(Left(Own)), 0.8);
  for (size_t N = 0; N < Mix.size(); ++N) {
    const float Audio = Own.at(N).real();
    // The left volumes add up to 0.25 + 0.5 = 0.75 and the right ones to 2. The audio peaks near
    // 0.85, so the left side stays below 1 while the right side is clipped, here and at 8 times on
    // the receiver's own card.
    ASSERT_NEAR(Mix[N].real(), 0.75 * Audio, 1e-6);
    ASSERT_NEAR(Mix[N].imag(), std::clamp(2 * Audio, -1.0f, 1.0f), 1e-6);
    ASSERT_NEAR(Own[N].imag(), std::clamp(8 * Audio, -1.0f, 1.0f), 1e-6);
  }
}

TEST_F(Outputs, OpenedBeforeTheFirstStartHoldHalfASecondAndReportOverruns) {
  Host.Init();
  OpenOutput(Rx0, 1, RxOutAudio48k);
  Host.Send(DspCmdGetHwConfDesc, 0);
  Host.Send(DspCmdSelectHwConf, 0);
  Host.Send(DspCmdStart, WithMainOutput);
  testing::internal::CaptureStdout();
  Host.Feed(Signal(40 * Block));
  EXPECT_TRUE(
      testing::internal::GetCapturedStdout().starts_with("Soundcard output buffer overrun\n"));
  EXPECT_EQ(Card(0).Frames.size(), 39 * AudioBlockFrames);
  // Half a second holds seven whole blocks of 64 ms, 448 ms in all; an eighth would need 512 ms.
  // How many more get through depends on timing.
  EXPECT_GE(Card(1).Frames.size(), 7 * AudioBlockFrames);
}

TEST_F(Outputs, StopClosesTheMainOutputWhateverTheLastStartSaid) {
  const auto OpenFiles = [] {
    // The iterator's own descriptor is counted each time, so it cancels out in the comparisons.
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  };
  const auto Before = OpenFiles();
  Host.StartReceiving(192000, {12288}, WithMainOutput);
  Host.Send(DspCmdStart, StartRecord{0, 0, 0, 1, AudioStreamOff});
  EXPECT_EQ(OpenFiles(), Before + 1);
  Host.Send(DspCmdStop);
  EXPECT_EQ(OpenFiles(), Before);
}

// The sanitizers are the judges here.
TEST_F(Outputs, AreReopenedWhileBlocksFlow) {
  Host.StartReceiving(192000, {12288}, WithMainOutput);
  // The destructor asks the thread to stop and joins it at the end of the test body, while the
  // fixture's Host still exists.
  const std::jthread Hardware([&](std::stop_token Stop) {
    while (!Stop.stop_requested()) Host.Push(Signal(Block));
  });
  for (int Round = 0; Round < 100; ++Round) {
    EXPECT_EQ(Host.Send(DspCmdStart, WithMainOutput).Result, HwStatusAlreadyRunning);
    OpenOutput(Rx0, 1, RxOutKind(Round % 4));
    if (Round % 10 == 9) Host.Send(DspCmdCloseRx, Rx0);
  }
}

TEST_F(Outputs, AreListedByName) {
  Host.Init();
  EXPECT_EQ(Host.Send(DspCmdGetAudioOutDevices).Bytes,
            Pack(uint8_t{4}, "Simulated sound card 0", "Simulated sound card 1",
                 "Simulated sound card 2", "Simulated sound card 3"));
}

TEST(PlayedOutputs, ReachAReceiversOwnCardEachBlockOnceAndInOrder) {
  setenv("NOXA_SOUND_CARD_FOLDER", ".", 1);
  Studio Host;
  // More than the cards hold, so that the pump has to wait for both.
  constexpr size_t Blocks = 16;
  WriteFile("ramp.wav", HeaderOf({}) + IqBytes(Ramp(0, Blocks * Block)));
  Host.StartPump(true);
  // Opened before Play(), or the first blocks could pass without this receiver.
  Host.Send(DspCmdOpenRx, OpenRxRecord{Rx0, 1, 1, RxOutIq192k});
  Host.Send(DspCmdSetRxOutVolume, RxOutVolumeRecord{Rx0, 1, 1, 1});
  ASSERT_EQ(Host.Play("ramp.wav"), 0);
  ASSERT_TRUE(Host.PlaybackEnds());

  std::vector<long> Starts;
  for (size_t N = 0; N < Blocks; ++N) Starts.push_back(long(N * Block));
  EXPECT_EQ(BlockStarts(Card(1).Frames), Starts);
  EXPECT_EQ(Card(0).Frames.size(), Blocks * AudioBlockFrames) << "the main output";
}

class TwoStreams : public Outputs {
 protected:
  TwoStreams() : Outputs(ProductIdGanto) {}
};

TEST_F(TwoStreams, AreOneChannelThatCombinesThem) {
  Host.StartReceiving(192000, {12288, 12288});
  EXPECT_EQ(Host.Send(DspCmdGetHwConfDesc, 0).As<uint32_t>(), 1u);
  OpenOutput(Rx0, 1, RxOutIq192k);
  EXPECT_EQ(Host.Send(DspCmdSetIqCorrection, 3.0, std::numbers::pi / 2).Result, 1);
  EXPECT_EQ(Host.Send(DspCmdSetIqCorrection, -1.0, 0.0).Result, -1);

  const Complex A(0.5f, 0.125f), B(0.25f, 0), Corrected(0, -0.125f);
  const struct {
    IqModeRecord Setting;
    Complex Heard;
  } Cases[] = {{{0, 1}, A},     {{1, 0}, B},     {{1, 7}, Corrected},     {{2, 0}, A + B},
               {{3, 0}, A - B}, {{4, 0}, B - A}, {{2, 1}, A + Corrected}, {{5, 0}, A}};
  Signal Callback(Block, A);
  Callback.resize(2 * Block, B);
  // The second field turns the correction on, with 7 as well as with 1: {1, 7} gives B at half its
  // size and a quarter turn back. It makes no difference in mode 0, which takes A alone, and mode
  // 5 gives A as well. The callback holds the whole block of A first, then that of B.
  for (const auto& Case : Cases) {
    EXPECT_EQ(Host.Send(DspCmdSetIqMode, Case.Setting).Result, 1);
    Host.Push(Callback);
  }
  // One more callback, so that the block of the last case is played.
  Host.Push(Callback);

  const Signal Heard = Card(1).Frames;
  for (size_t N = 0; N < std::size(Cases); ++N) {
    EXPECT_LT(std::abs(Heard.at(N * Block + 100) - Cases[N].Heard), 1e-6) << N;
  }
}

}  // namespace
}  // namespace noxa::test
