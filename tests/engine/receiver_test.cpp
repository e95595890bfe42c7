// What the receiver gives besides its audio: other outputs, meters and display histories.
#include "dsplib/engine/receiver.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/signals.h"

namespace noxa::test {
namespace {

// Drives one Receiver directly, without commands: Open builds it, Feed hands it blocks, and the
// other helpers read what that left behind. Carrier makes its samples at Rate, so a test that
// changes the receiver's rate and then feeds a tone must change Rate too.
class ReceiverOnItsOwn : public testing::Test {
 protected:
  void Open(DemodMode Mode, int ChannelRate = BaseChannelRate, bool PlaysAudio = false) {
    Rate = ChannelRate;
    Rx = std::make_unique<Receiver>(float(Rate), false, PlaysAudio);
    Rx->SetDemodMode(Mode);
  }

  Signal Carrier(size_t Blocks, double Frequency, double Amplitude) const {
    return Tone(Blocks * InputBlockSamples, Frequency, Rate, Amplitude);
  }

  /// A character for each block: '#' when it completed the outputs.
  std::string Feed(std::span<const Complex> Input) {
    // Input must be whole blocks; a shorter rest would be out of range for first and subspan.
    std::string Completed;
    StripedBlock Block;
    for (; !Input.empty(); Input = Input.subspan(InputBlockSamples)) {
      Block.Assign(Input.first<InputBlockSamples>());
      Completed += Rx->ProcessBlock(Block) ? '#' : '.';
    }
    return Completed;
  }

  Signal Output(RxOutKind Kind) {
    Signal Frames;
    for (const auto [L, R] : Rx->GetOutput(Kind)) {
      // Full scale is 2^31, so 536870912 becomes 0.25.
      Frames.push_back(Complex(float(L), float(R)) / 2147483648.0f);
    }
    return Frames;
  }

  Signal Baseband(int ExpectedMode = 0) {
    Signal History(SpectrumBins);
    EXPECT_EQ(Rx->GetSpectrumB(std::span(History).first<SpectrumBins>()), ExpectedMode);
    return History;
  }

  int Rate = 0;
  std::unique_ptr<Receiver> Rx;
};

// At four times the base rate, four blocks make one output. Seven leave three waiting, so the
// first block after the mode change completes a group.
TEST_F(ReceiverOnItsOwn, ANewModeKeepsTheRhythmAndANewRateRestartsIt) {
  Open(DemodModeUsb, 768000);
  EXPECT_EQ(Feed(Carrier(7, 0, 0)), "...#...");
  Rx->SetDemodMode(DemodModeWbfm);
  EXPECT_EQ(Feed(Carrier(3, 0, 0)), "#..");
  Rx->SetDemodMode(DemodModeCwNarrow);
  EXPECT_EQ(Feed(Carrier(3, 0, 0)), ".#.");
  // One block is waiting here; were it kept, two blocks per output would give '#.#.' instead.
  Rx->SetSampleRate(384000);
  EXPECT_EQ(Feed(Carrier(4, 0, 0)), ".#.#");
}

TEST_F(ReceiverOnItsOwn, ANewRateKeepsTheTuningAndRestoresTheWidthInHz) {
  Open(DemodModeAm);
  Rx->SetTuningOffset(10000);
  Rx->SetDemodMode(DemodModeWbfm);
  Feed(Carrier(2, 18000, 0.1));
  EXPECT_NEAR(Rx->GetSMeterDb(), -20, 0.1) << "20000 Hz wide";

  Rx->SetSampleRate(float(Rate = 384000));
  Feed(Carrier(2, 18000, 0.1));
  Rx->SetSampleRate(float(Rate));
  Feed(Carrier(2, 18000, 0.1));
  // A falling reading loses about 1.9 dB per 64 ms step, so getting from -20 to below -80 also
  // takes a meter that starts afresh with the rate.
  EXPECT_LT(Rx->GetSMeterDb(), -80);
  Feed(Carrier(4, 12000, 0.1));
  EXPECT_NEAR(Rx->GetSMeterDb(), -20, 0.1);
}

TEST_F(ReceiverOnItsOwn, BasebandOutputsHoldTheLastStepWhileTheNextIsGathered) {
  for (const DemodMode Mode : {DemodModeWbfm, DemodModeUsb, DemodModeCwNarrow}) {
    Open(DemodModeWbfm, 384000);
    // Wide FM runs first so that the multiplex output has something to lose when the mode changes.
    Feed(Carrier(2, 5000, 0.5));
    Rx->SetDemodMode(Mode);
    Rx->SetCwParams(0, 0, false);
    Rx->SetTuningOffset(-40000);
    Feed(Carrier(4, -33000, 0.25));
    // Half a step at 384000 Hz completes nothing, so the outputs must still hold the tone, at
    // -33000 + 40000 = 7000 Hz.
    Feed(Carrier(1, 0, 0));
    SCOPED_TRACE(Mode);
    EXPECT_NEAR(ToneAmplitude(Output(RxOutIq192k), 7000, 192000), 0.25, 0.005);
    if (Mode == DemodModeWbfm) {
      EXPECT_EQ(Output(RxOutIq48k), Signal(AudioBlockFrames));
    } else {
      EXPECT_NEAR(ToneAmplitude(Output(RxOutIq48k), 7000, 48000), 0.25, 0.02);
      EXPECT_EQ(Output(RxOutMpx192k), Signal(InputBlockSamples));
    }
  }
}

TEST_F(ReceiverOnItsOwn, DrmWithoutTheDecoderIsSilentAndMovesTheSignalUp) {
  Open(DemodModeUsb);
  Feed(Carrier(1, 1000, 0.3));
  Rx->SetDemodMode(DemodModeDrm);
  Feed(Carrier(2, 1000, 0.3));
  EXPECT_EQ(Output(RxOutAudio48k), Signal(AudioBlockFrames));
  // The shift is 12 kHz, which takes 1000 Hz to 13000 Hz.
  EXPECT_NEAR(ToneAmplitude(Output(RxOutIq48k), 13000, 48000), 0.3 * 0.853, 0.003);
  EXPECT_NEAR(Rx->GetSMeterDb(), Db(0.3 * 0.853), 0.1) << "the half-band stage droops there";
}

TEST_F(ReceiverOnItsOwn, PlayedAudioPassesUnchangedInAnyMode) {
  Open(DemodModeUsb, BaseChannelRate, true);
  EXPECT_EQ(Rx->GetDemodMode(), DemodModeAm);

  Signal Frames = {{0.25f, -0.25f}, {1, -1}, {1.5f, -1.5f}, {std::nanf(""), 0.5f}};
  // The scale is 2^31 - 1 with the fraction dropped: 0.25 gives 536870911.75 and so 536870911.
  // Values beyond the range stop at the integer limits, and NaN becomes 0 without touching the
  // other side.
  const AudioFrame Expected[] = {
      {536870911, -536870911}, {INT32_MAX, -INT32_MAX}, {INT32_MAX, INT32_MIN}, {0, 1073741823}};
  Frames.resize(AudioBlockFrames);
  Rx->ProcessAudioBlock(std::span(Frames).first<AudioBlockFrames>());
  EXPECT_TRUE(std::ranges::equal(Rx->GetOutput(RxOutAudio48k).first(4), Expected));
}

TEST_F(ReceiverOnItsOwn, SMeterRisesAtOnceAndFallsWithItsTimeConstant) {
  Open(DemodModeAm);
  Feed(Carrier(2, 0, 0.001));
  EXPECT_NEAR(Rx->GetSMeterDb(), -60, 0.01);
  Feed(Carrier(1, 0, 0));
  // Starting after the first silent step leaves out what the filters still held of the carrier.
  // Five steps of 64 ms at 0.3 s give exp(-1.067), or -9.3 dB.
  const float Start = Rx->GetSMeterDb();
  Feed(Carrier(5, 0, 0));
  EXPECT_NEAR(Rx->GetSMeterDb() - Start, Db(std::exp(-5 * 0.064 / 0.3)), 0.01);

  Feed(Carrier(1, 0, std::nan("")));
  Feed(Carrier(3, 0, 0.1));
  EXPECT_NEAR(Rx->GetSMeterDb(), -20, 0.01) << "after NaN";
}

TEST_F(ReceiverOnItsOwn, SMeterAddsTheAmplitudesOfTheEcssSidesInUse) {
  Open(DemodModeEcss);
  const Signal Input = Carrier(2, 0, 0.5) + Carrier(2, 1000, 0.03) + Carrier(2, -1500, 0.01);
  for (const auto& [Side, Amplitude] :
       {std::pair{EcssBoth, 0.04}, {EcssLsb, 0.01}, {EcssUsb, 0.03}}) {
    // Starting at 500 Hz keeps the 0.5 carrier out of the reading. These two calls must also
    // restart the meter: from 0.04 to 0.01 is 12 dB, and two steps of falling give only 3.7.
    Rx->SetSsbStartFrequency(500);
    Rx->SetEcssMode(Side);
    Feed(Input);
    EXPECT_NEAR(Rx->GetSMeterDb(), Db(Amplitude), 0.05) << "side " << Side;
  }
}

TEST_F(ReceiverOnItsOwn, FlagsTellOfClippingAndOfAnOpenSquelch) {
  Open(DemodModeAm);
  Feed(Carrier(1, 0, 1.1));
  EXPECT_TRUE(Rx->GetClipFlag());
  Feed(Carrier(2, 0, 0.9));
  EXPECT_FALSE(Rx->GetClipFlag());

  EXPECT_TRUE(Rx->GetSquelchFlag()) << "while it is off";
  Rx->Meter.SetSquelchOn(true);
  EXPECT_FALSE(Rx->GetSquelchFlag());
  // The flag is false just while the squelch is on and passes the signal. An amplitude of 0.9 is
  // -0.9 dB, below the new threshold of 3 dB, so the squelch closes and the flag turns true.
  Rx->Meter.SetSquelchThreshold(3);
  Feed(Carrier(1, 0, 0.9));
  EXPECT_TRUE(Rx->GetSquelchFlag());
}

// The commands pass 0 or 1; any other value keeps the receiver quiet.
TEST_F(ReceiverOnItsOwn, ASquelchSwitchOtherThanOffOrOnMutesWhateverTheLevel) {
  Open(DemodModeAm);
  const Signal Input = Carrier(3, 0, 0.5) + Carrier(3, 1000, 0.1);
  const struct {
    uint8_t SquelchOn;
    bool Heard, Flag;
  } Cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {255, false, true}};
  for (const auto& Case : Cases) {
    Rx->Meter.SetSquelchOn(Case.SquelchOn);
    Feed(Input);
    double Loudest = 0;
    for (const Complex Frame : Output(RxOutAudio48k))
      Loudest = std::max(Loudest, double(abs(Frame)));
    EXPECT_EQ(Loudest > 0.01, Case.Heard) << int(Case.SquelchOn);
    EXPECT_EQ(Rx->GetSquelchFlag(), Case.Flag) << int(Case.SquelchOn);
  }
}

TEST_F(ReceiverOnItsOwn, HistoriesHoldTheNewestSamplesOldestFirst) {
  Open(DemodModeUsb);
  Signal Audio, Tuned;
  // Seven steps of 3072 frames give 21504, more than the 16384 places of a history, so no place
  // still holds its initial value.
  for (unsigned Step = 0; Step < 7; ++Step) {
    Feed(Noise(InputBlockSamples, 0.1, Step));
    for (const Complex Frame : Output(RxOutAudio48k)) Audio.push_back(Frame.real());
    for (const Complex Frame : Output(RxOutIq48k)) Tuned.push_back(Frame);
  }
  const auto EndsWith = [](const Signal& Stream, const Signal& History) {
    return std::ranges::equal(std::span(Stream).last(SpectrumBins), History,
                              [](Complex A, Complex B) { return std::abs(A - B) < 1e-8; });
  };
  Signal History(SpectrumBins);
  EXPECT_EQ(Rx->GetSpectrumA(std::span(History).first<SpectrumBins>()), 0);
  EXPECT_TRUE(EndsWith(Audio, History));
  EXPECT_TRUE(EndsWith(Tuned, Baseband()));

  Rx->Display.SetIfPlotSpectType(IFPlotMultiplex);
  Feed(Carrier(1, 0, 0.5));
  // Tuned lacks the step just fed, so equality means that the history stood still.
  EXPECT_TRUE(EndsWith(Tuned, Baseband())) << "there is no multiplex";

  // Narrow CW slides only the first 2048 places.
  const Signal Before = Baseband();
  Rx->Display.SetIfPlotSpectType(IFPlotUnfiltered);
  Rx->SetDemodMode(DemodModeCwNarrow);
  Feed(Carrier(1, 0, 0.5));
  const Signal After = Baseband(1);
  // Narrow CW runs at 6000 Hz, so a 64 ms step adds 384 samples: places 384 to 2047 move down to
  // 0, and the newest sample sits at 2047.
  EXPECT_TRUE(std::equal(&Before[384], &Before[2048], After.begin()));
  EXPECT_NEAR(std::abs(After[2047]), 0.5, 0.1);
  EXPECT_EQ(Signal(After.begin() + 2048, After.end()), Signal(SpectrumBins - 2048));
}

TEST_F(ReceiverOnItsOwn, FilteredHistoryShowsTheEcssSidesInUse) {
  Open(DemodModeEcss);
  Rx->Display.SetIfPlotSpectType(IFPlotFiltered);
  Feed(Carrier(4, 0, 0.5));
  const Signal Input = Carrier(2, 0, 0.5) + Carrier(2, 1000, 0.03) + Carrier(2, -1500, 0.01);
  for (const EcssMode Side : {EcssBoth, EcssLsb, EcssUsb}) {
    Rx->SetEcssMode(Side);
    Feed(Input);
    const Signal History = Baseband();
    // Only the second of the two steps is measured, since the first still carries the change of
    // side.
    const auto Newest = std::span(History).last(AudioBlockFrames);
    EXPECT_NEAR(ToneAmplitude(Newest, 1000, AudioRate), Side == EcssLsb ? 0 : 0.03, 0.001);
    EXPECT_NEAR(ToneAmplitude(Newest, -1500, AudioRate), Side == EcssUsb ? 0 : 0.01, 0.001);
  }
}

TEST(Equalizer, KeepsLeftAndRightApart) {
  Equalizer Stage;
  Stage.Set(true, {});
  Signal Audio = Tone(AudioBlockFrames, 1000, AudioRate, 0.1);
  for (Complex& Frame : Audio) Frame.imag(0);
  Stage.Process(std::span(Audio).first<AudioBlockFrames>());
  // All gains are zero, yet the tone must come out above 0.1, which shows that the stage was at
  // work.
  EXPECT_GT(ToneAmplitude(Left(Audio), 1000), 0.1);
  EXPECT_EQ(Right(Audio), std::vector<float>(AudioBlockFrames));
}

}  // namespace
}  // namespace noxa::test
