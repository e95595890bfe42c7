// A channel's noise blanker, notches and snapshot.
#include <gtest/gtest.h>

#include <numbers>

#include "dsplib/engine/channel_dsp.h"
#include "tests/support/dsp_host.h"
#include "tests/support/plain_dsp.h"
#include "tests/support/signals.h"

namespace noxa::test {
namespace {

constexpr int Rate = 192000;
constexpr size_t Block = InputBlockSamples;

// Feeds eight blocks to one channel and to double-precision models, and compares the channel's
// snapshot with a sliding window of the models' output after every block. The script switches both
// stages off and on again, so state kept from earlier blocks has to agree too.
TEST(FrontEnd, SnapshotFollowsThePlainBlankerAndNotches) {
  // The poles are those of 100 and 1000 Hz.
  constexpr float Threshold = 6.5f, Pole1 = 0.9937306f, Pole2 = 0.9395789f;
  const struct {
    bool Blanker, Notches;
  } Script[] = {{false, false}, {true, true}, {true, true},   {true, false},
                {false, true},  {true, true}, {false, false}, {true, true}};

  const auto Channel = std::make_unique<ChannelDsp>(float{Rate});
  PlainBlanker Blanker{0.99999f, 0.00001f, 0.999f, 0.001f};
  PlainNotch Notch1, Notch2;
  // Starts as zeros because the snapshot also covers the time before the first block.
  WideSignal Expected(SpectrumBins);

  for (unsigned Seed = 0; const auto& Row : Script) {
    Signal In =
        Noise(Block, 0.05, ++Seed) + Tone(Block, -5000, Rate, 0.1) + Tone(Block, 0, 1, 0.05);
    // The impulses replace samples of roughly 0.1 in magnitude. They include the block's very
    // first sample and two that are three samples apart.
    for (const size_t At : {0, 767, 3072, 5000, 5003, 12287}) In[At] = {0, -2};

    Channel->SetNoiseBlanker(Row.Blanker, Threshold);
    Channel->SetNotch(1, Row.Notches, -5000, 100);
    Channel->SetNotch(2, Row.Notches, 31000, 1000);
    Channel->ProcessBlock(std::span(In).first<Block>());

    WideSignal Out = Widen(In);
    // The order counts: the blanker comes first, before an impulse can ring in the notches. A
    // stage that is off neither changes the samples nor advances its own state.
    if (Row.Blanker) Out = Blanker.Process(Out, Threshold);
    if (Row.Notches)
      Out = Notch2.Process(Notch1.Process(Out, -5e3 / Rate, Pole1), 31e3 / Rate, Pole2);
    Expected.erase(Expected.begin(), Expected.begin() + Block);
    Append(Expected, Out);

    Signal Snapshot(SpectrumBins);
    Channel->CopySnapshot(std::span(Snapshot).first<SpectrumBins>());
    EXPECT_LT(LargestError(Widen(Snapshot), Expected), 1e-6) << "block " << Seed;
  }
}

// The notch would sit on the 1000 Hz tone, so one switched on by mistake would show. The newest
// block must come back exactly, not just closely.
TEST(FrontEnd, ANotchSelectorOtherThanOneOrTwoChangesNothing) {
  const Signal In = Tone(Block, 1000, Rate, 0.1) + Tone(Block, 0, 1, 0.05);
  for (const int Which : {0, 3, -1}) {
    const auto Channel = std::make_unique<ChannelDsp>(float{Rate});
    Channel->SetNotch(Which, true, 1000, 100);
    Channel->ProcessBlock(std::span(In).first<Block>());
    Signal Snapshot(SpectrumBins);
    Channel->CopySnapshot(std::span(Snapshot).first<SpectrumBins>());
    EXPECT_TRUE(std::ranges::equal(std::span(Snapshot).last(Block), In)) << "selector " << Which;
  }
}

/// A USB receiver that hears 1000 Hz above the channel's centre.
class FrontEndCommands : public testing::Test {
 protected:
  FrontEndCommands() { Host.StartReceiving(); }

  // Lets a case start without the notch or blanker of the one before; the mode then has to be sent
  // again.
  void StartAfresh() {
    Host.Reopen(Rate);
    Host.Send(DspCmdSetDemodMode, RxIntRecord{Rx0, DemodModeUsb});
  }

  /// The level of that tone in the last block of the audio, against what Carrier alone gives.
  double HeardDb(const Signal& Band) {
    const std::vector<float> Audio = Left(Host.Listen(Band));
    // The last block is measured, when the filters have filled. USB detection turns the carrier's
    // magnitude of 0.1 into a real tone of 0.1 times the root of 2, about 0.141, which counts as 0
    // dB. The 1e-9 keeps silence from reaching the logarithm as zero.
    const double Amplitude = ToneAmplitude(std::span(Audio).last(AudioBlockFrames), 1000);
    return Db(Amplitude / (CarrierAmplitude * std::numbers::sqrt2) + 1e-9);
  }

  static Signal Carrier(size_t Blocks) {
    return Tone(Blocks * Block, 1000, Rate, CarrierAmplitude);
  }

  static constexpr double CarrierAmplitude = 0.1;
  DspHost Host;
};

// Frequencies wrap at the sample rate: 1000 - 5 * 192000 is -959000 Hz, which samples just like
// 1000 Hz. The rows that leave the tone alone have the mirror frequency, a switch of 2, a first
// field of 1, a width of 38400 Hz or a negative width.
TEST_F(FrontEndCommands, NotchRemovesOnlyWhatItIsSetTo) {
  const struct {
    uint32_t Code;
    NotchRecord Record;
    bool Removed;
  } Cases[] = {{DspCmdSetNotch1, {0, 1, 1000, 100}, true},
               {DspCmdSetNotch2, {0, 1, 1000, 100}, true},
               {DspCmdSetNotch1, {0, 1, 1000 - 5 * Rate, 100}, true},
               {DspCmdSetNotch1, {0, 1, -1000, 100}, false},
               {DspCmdSetNotch1, {0, 2, 1000, 100}, false},
               {DspCmdSetNotch1, {1, 1, 1000, 100}, false},
               {DspCmdSetNotch1, {0, 1, 1000, Rate / 5}, false},
               {DspCmdSetNotch2, {0, 1, 1000, -100}, false}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(&Case - Cases);
    StartAfresh();
    // Records without effect are answered with 0 as well.
    EXPECT_EQ(Host.Send(Case.Code, Case.Record).Result, 0);
    // The other notch is a filter of its own.
    Host.Send(DspCmdSetNotch1 + DspCmdSetNotch2 - Case.Code, NotchRecord{0, 0, 0, 100});
    if (Case.Removed) {
      EXPECT_LT(HeardDb(Carrier(3)), -70);
    } else {
      EXPECT_NEAR(HeardDb(Carrier(3)), 0, 0.2);
    }
  }
}

// From 0, the mean magnitude of a steady carrier rises as 1 - exp(-n / 100000), and the carrier is
// blanked until the threshold times that reaches 1.
TEST_F(FrontEndCommands, BlankerThresholdFollowsTheStrength) {
  // Threshold 10 opens after -100000 * ln(0.9), about 10536 input samples, and 2.596 after about
  // 48650, hence the six blocks. A switch of 7 counts as on.
  const struct {
    NoiseBlankerRecord Record;
    double Threshold;
  } Cases[] = {{{0, 1, 0}, 10}, {{0, 7, 500}, 2.596}};
  for (const auto& Case : Cases) {
    StartAfresh();
    Host.Send(DspCmdSetNoiseBlanker, Case.Record);
    const std::vector<float> Audio = Left(Host.Listen(Carrier(6)));
    // 0.07 is about half the full level of 0.141. A symmetrical filter's step response reaches
    // half at its delay, so this crossing marks the onset plus FilterDelay.
    const auto Onset = std::ranges::find_if(Audio, [](float Value) { return Value > 0.07f; });

    constexpr double FilterDelay = 64 + 512 + 512;  // audio samples
    const double Blanked = -1e5 * std::log(1 - 1 / Case.Threshold) * AudioRate / Rate;
    EXPECT_NEAR(double(Onset - Audio.begin()), Blanked + FilterDelay, 60);
  }

  // Goes on from the last case without reopening, so the new settings must take effect in a
  // running receiver.
  Host.Send(DspCmdSetNoiseBlanker, NoiseBlankerRecord{0, 1, 1000});
  EXPECT_LT(HeardDb(Carrier(3)), -60);
  Host.Send(DspCmdSetNoiseBlanker, NoiseBlankerRecord{0, 0, 1000});
  EXPECT_NEAR(HeardDb(Carrier(3)), 0, 0.2);
}

TEST_F(FrontEndCommands, WildSamplesLeaveNoTrace) {
  using Limits = std::numeric_limits<float>;
  StartAfresh();
  Host.Send(DspCmdSetNoiseBlanker, NoiseBlankerRecord{0, 1, 0});
  // So narrow a notch forgets slowly: a NaN or infinity in its state would still spoil the carrier
  // when it is measured.
  Host.Send(DspCmdSetNotch1, NotchRecord{0, 1, 50000, 1});

  // Unblanked, these impulses would cancel the carrier.
  Signal Band = Carrier(3);
  // Of 256 samples, 255 of the carrier and one of -255 times its size add up to nothing at its
  // frequency. The expected 251 / 256, about -0.17 dB, means five samples blanked per impulse.
  for (size_t N = 0; N < Band.size(); N += 256) Band[N] *= -255.0f;
  for (int Round = 0; Round < 4; ++Round) Host.Feed(Band);

  for (const float Wild : {Limits::quiet_NaN(), Limits::infinity(), Limits::max(), 1e15f}) {
    Host.Feed(Signal(Block, {Wild, -Wild}));
    EXPECT_NEAR(HeardDb(Band), Db(251 / 256.0), 0.2) << Wild;
  }
}

}  // namespace
}  // namespace noxa::test
