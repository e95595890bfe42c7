// The library's audio against the model's, sample for sample, while commands change the settings.
#include <gtest/gtest.h>

#include "tests/engine/receiver_model.h"
#include "tests/support/dsp_host.h"
#include "tests/support/signals.h"

namespace noxa::test {
namespace {

// Runs the library and the model side by side. Set gives a command to both, Agree gives both the
// same signal and compares what they play. Neither is restarted within a test, so state that went
// wrong in one step can still show in a later one.
class AudioChain : public testing::Test {
 protected:
  static constexpr int Rate = 192000;
  static constexpr int Station = 31250;  // Hz

  void SetUp() override {
    Host.StartReceiving(Rate);
    // This goes to the library alone; Set would pass it to the model as well.
    Host.Send(DspCmdSetPll, Rx0, 0, 0, 0);  // a carrier filter without width stops the tracking
    Set(DspCmdSetTuningFrequency, Station);
  }

  template <class... Fields>
  void Set(uint32_t Code, const Fields&... Values) {
    // The model gets the same fields packed into a record, so one call keeps both in step. A
    // command sent with Host.Send alone leaves the model as it was.
    EXPECT_EQ(Host.Send(Code, Rx0, Values...).Result, 0);
    Model.Send(Code, Pack(Rx0, Values...));
  }

  // The parameter type makes a literal 1 go out as a single byte and not as an int.
  void Switch(uint32_t Code, uint8_t Value) { Set(Code, Value); }

  /// Gives both a carrier with unlike sidebands and noise.
  testing::AssertionResult Agree(size_t Blocks = 1, float Level = 1) {
    const size_t Count = Blocks * InputBlockSamples;
    // The sidebands differ in offset and strength, so audio taken from the wrong side does not
    // match. Seed grows with each call: the noise is new every time, yet the same in every run of
    // a test.
    const Signal Input = Tone(Count, Station, Rate, 0.2 * Level) +
                         Tone(Count, Station + 843.75, Rate, 0.06 * Level) +
                         Tone(Count, Station - 687.5, Rate, 0.04 * Level) +
                         Noise(Count, 0.05 * Level, ++Seed);
    const Signal Heard = Host.Listen(Input);
    const std::vector<double> Expected = Model.Listen(Input);
    // The loop below indexes Expected by the length of Heard, so unequal lengths have to end here.
    if (Heard.size() != Expected.size()) return testing::AssertionFailure() << "length differs";

    double Peak = 0, Error = 0;  // in steps of the 16-bit audio
    for (size_t N = 0; N < Heard.size(); ++N) {
      // The model may exceed full scale where the 16-bit audio cannot, so its value is limited
      // before the comparison.
      const double Wanted = std::clamp(Expected[N], -1.0, 1.0);
      Peak = std::max(Peak, 32768 * std::abs(Wanted));
      // The model gives one value for each frame, and both the left and the right channel must
      // match it.
      Error = std::max({Error, 32768 * std::abs(Heard[N].real() - Wanted),
                        32768 * std::abs(Heard[N].imag() - Wanted)});
    }
    // The peak condition keeps two silent outputs from counting as agreement. An error of 1.5
    // steps is about 0.00005 of full scale.
    return testing::AssertionResult(Error < 1.5 && Peak > 100)
           << "off by " << Error << " at a peak of " << Peak;
  }

  DspHost Host;
  ReceiverModel Model;
  unsigned Seed = 0;
};

TEST_F(AudioChain, EveryStageAtOnce) {
  Set(DspCmdSetAgc, uint8_t{1}, AgcFast);
  Set(DspCmdSetAgcAutoThreshold, 100.0f);
  Switch(DspCmdSetNrOn, 1);
  Switch(DspCmdSetAutoNotchOn, 1);
  Set(DspCmdSetEqualizer, uint8_t{2},
      std::array{6.f, -3.f, 0.f, 2.f, -9.f, 4.f, 1.f, -2.f, 3.f, 5.f});
  EXPECT_TRUE(Agree(2));
  Set(DspCmdSetDemodMode, DemodModeUsb);
  EXPECT_TRUE(Agree());
  Set(DspCmdSetDemodMode, DemodModeNfm);
  EXPECT_TRUE(Agree());
}

/// The model is too slow under emulation for more than the test above.
class AudioChainInDetail : public AudioChain {
 protected:
  void SetUp() override {
    // A skip in SetUp returns at once and keeps the test body from running, so the host is not
    // even started.
    if (OnWindows) GTEST_SKIP();
    AudioChain::SetUp();
  }
};

TEST_F(AudioChainInDetail, ModesFollowEachOtherWithoutLosingState) {
  Set(DspCmdSetAgc, uint8_t{1}, AgcMedium);
  Set(DspCmdSetAgcAutoThreshold, 120.0f);
  Set(DspCmdSetCwResonator, uint8_t{1}, 0);
  for (const DemodMode Mode : {DemodModeAm, DemodModeCw, DemodModeCwUpper, DemodModeCwLower,
                               DemodModeUsb, DemodModeLsb, DemodModeSam, DemodModeNfm,
                               DemodModeAmDcFirst, DemodModeRtty, DemodModeEcss, DemodModeCw}) {
    Set(DspCmdSetDemodMode, Mode);
    EXPECT_TRUE(Agree()) << "mode " << Mode;
  }
  // The model is not told of these. It stays in DemodModeCw, the last of the loop, and agreement
  // afterwards shows that the library stayed there too.
  for (const int Refused : {12, 15, -1}) Host.Send(DspCmdSetDemodMode, Rx0, Refused);
  EXPECT_TRUE(Agree());
}

TEST_F(AudioChainInDetail, FiltersFollowTheirSettings) {
  Set(DspCmdSetInputSignalAmplification, 1.7f);
  Set(DspCmdSetBandWidth, 2700);
  Set(DspCmdSetSsbStartFrequency, 300);
  Set(DspCmdSetFilterFreq, 301, 2200);
  Set(DspCmdSetRttyBfo, 1275);
  for (const DemodMode Mode : {DemodModeLsb, DemodModeAmDcFirst, DemodModeRtty}) {
    Set(DspCmdSetDemodMode, Mode);
    // None of the three modes is ECSS, so this checks that its widths do not disturb the filter in
    // use.
    Set(DspCmdSetEcssBandWidths, 100, 100);
    EXPECT_TRUE(Agree()) << "mode " << Mode;
  }
  // The receiver is still in RTTY from the end of the loop, so the new value has to reach a
  // running mode; the first one was set before the mode was entered.
  Set(DspCmdSetRttyBfo, 2125);
  EXPECT_TRUE(Agree());
  // This is 31250 + 500 + 576000 = 607750 Hz. Three whole sample rates make no difference to a
  // sampled signal, so it is the same tuning as 31750 Hz.
  Set(DspCmdSetTuningFrequency, Station + 500 + 3 * Rate);
  EXPECT_TRUE(Agree()) << "beyond the channel";
}

TEST_F(AudioChainInDetail, EcssSidesKeepTheirWidthsUntilTheNextDesign) {
  Set(DspCmdSetDemodMode, DemodModeEcss);
  Set(DspCmdSetEcssBandWidths, 2000, 700);
  EXPECT_TRUE(Agree());
  // Only the library gets this command, so the model goes on with the side and widths it had.
  Host.Send(DspCmdSetEcssMode, Rx0, EcssBoth);
  EXPECT_TRUE(Agree()) << "the same side again";
  for (const EcssMode Side : {EcssLsb, EcssUsb}) {
    Set(DspCmdSetEcssMode, Side);
    EXPECT_TRUE(Agree()) << "side " << Side;
  }
}

TEST_F(AudioChainInDetail, CwPeakFilterTakesThePitchOnlyWithItsOwnCommand) {
  Set(DspCmdSetDemodMode, DemodModeCw);
  Set(DspCmdSetBandWidth, 500);
  Set(DspCmdSetCwResonator, uint8_t{1}, 50);
  // The new CW values come after the resonator command, so the first comparison runs with a peak
  // filter set before them and the second with one set after them.
  Set(DspCmdSetCw, 600, 700, uint8_t{2});
  EXPECT_TRUE(Agree());
  Set(DspCmdSetCwResonator, uint8_t{1}, -5);
  EXPECT_TRUE(Agree());
  Set(DspCmdSetDemodMode, DemodModeCwLower);
  Set(DspCmdSetCwResonator, uint8_t{1}, 150);
  EXPECT_TRUE(Agree());
}

TEST_F(AudioChainInDetail, NarrowCwKeepsTheShareOfTheRateAsItsWidth) {
  Set(DspCmdSetDemodMode, DemodModeCwNarrow);
  Set(DspCmdSetCwResonator, uint8_t{1}, 20);
  EXPECT_TRUE(Agree(8));
  Set(DspCmdSetCwResonator, uint8_t{0}, 20);
  Set(DspCmdSetBandWidth, 100);
  Set(DspCmdSetCw, 800, 800, uint8_t{1});
  EXPECT_TRUE(Agree(7));
}

TEST_F(AudioChainInDetail, AgcFollowsItsSettings) {
  Set(DspCmdSetDemodMode, DemodModeUsb);
  Set(DspCmdSetAgc, uint8_t{1}, AgcMedium);
  EXPECT_TRUE(Agree()) << "held by the first threshold";
  Set(DspCmdSetAgcAutoThreshold, 0.0f);
  Set(DspCmdSetAgcTimeConstants, std::array{25, 400, 75, 150, 125, 900});
  EXPECT_TRUE(Agree(2, 0.1f));
  // The value 2 is neither the 0 nor the 1 used elsewhere, and the check after it runs on the
  // manual gain.
  Set(DspCmdSetAgc, uint8_t{2}, AgcFast);
  Set(DspCmdSetAgcManualGain, 34.0f);
  EXPECT_TRUE(Agree()) << "manual, and clipping";
  Set(DspCmdSetAgc, uint8_t{1}, AgcKeepType);
  EXPECT_TRUE(Agree(2, 0.1f));
  Set(DspCmdSetAgc, uint8_t{1}, 7);
  EXPECT_TRUE(Agree(1, 0.01f));
  Set(DspCmdResetAgc);
  EXPECT_TRUE(Agree(1, 0.01f));
}

TEST_F(AudioChainInDetail, NoiseReductionFollowsItsSettings) {
  Set(DspCmdSetDemodMode, DemodModeCw);
  Switch(DspCmdSetNrOn, 1);
  Set(DspCmdSetNrLeak, 0.999f);
  Set(DspCmdSetNrStep, 0.002f);
  EXPECT_TRUE(Agree(2));
  Switch(DspCmdSetNrOn, 0);
  EXPECT_TRUE(Agree());
  Switch(DspCmdSetNrOn, 1);
  Set(DspCmdResetAgc);
  Set(DspCmdSetAgc, uint8_t{0}, AgcFast);
  EXPECT_TRUE(Agree());
}

TEST_F(AudioChainInDetail, AutoNotchTakesAnyLength) {
  Set(DspCmdSetDemodMode, DemodModeUsb);
  Switch(DspCmdSetAutoNotchOn, 1);
  Set(DspCmdSetAutoNotchLeak, 0.999f);
  Set(DspCmdSetAutoNotchStep, 0.02f);
  // The rows include zero, negative lengths and delays, and both ends of int32_t, which library
  // and model must bring to the same filter. Nothing is reset between rows, so each starts with
  // what the one before left.
  const int32_t Lengths[][2] = {{100, 37},    {1, 0},     {0, 1024},      {33, INT32_MAX},
                                {16385, 100}, {7, -1000}, {INT32_MIN, 10}};
  for (const auto& [Taps, Delay] : Lengths) {
    Set(DspCmdSetAutoNotchLength, Taps, Delay);
    EXPECT_TRUE(Agree(2)) << Taps << " taps, delay " << Delay;
  }
}

}  // namespace
}  // namespace noxa::test
