// What a listener gets, through commands and the IQ callback.
#include <gtest/gtest.h>

#include <numbers>

#include "tests/support/dsp_host.h"
#include "tests/support/signals.h"

namespace noxa::test {
namespace {

constexpr int Station = 25000;  // Hz from the channel's centre
constexpr size_t StepsPerSecond = 15;

// Plays a station 25 kHz off the channel's centre to a host and hears it back step by step, where
// a step is the input for one audio block. Rate has to be right before a signal is made, since
// Carrier, Am and Fm build on it.
class Reception : public testing::Test {
 protected:
  Reception() { Host.StartReceiving(Rate); }

  /// A new receiver on a new channel.
  void Tune(DemodMode Mode, int BandWidth, int ChannelRate = BaseChannelRate) {
    // Reopening first gives the settings below a new receiver, so nothing from an earlier Tune
    // carries over.
    Host.Reopen(Rate = ChannelRate);
    Set(DspCmdSetTuningFrequency, Station);
    Set(DspCmdSetDemodMode, Mode);
    Set(DspCmdSetBandWidth, BandWidth);
  }

  template <class... Fields>
  void Set(uint32_t Code, const Fields&... Values) {
    // The C++ type of each value fixes its size in the record: uint8_t{1} sends one byte, a plain
    // 1 sends four.
    Host.Send(Code, Rx0, Values...);
  }

  int Tuning() { return Host.Send(DspCmdGetTuningFrequency, Rx0).As<int32_t>(); }

  size_t StepSamples() const { return InputBlockSamples * (Rate / BaseChannelRate); }

  // Each signal lasts one step, and repeats without a seam when its frequencies are multiples of
  // 15.625 Hz.
  Signal Carrier(double Offset, double Amplitude = 0.3) const {
    return Tone(StepSamples(), Station + Offset, Rate, Amplitude);
  }

  Signal Am(double Depth, double Offset = 0) const {
    // At depth 1 the two sidebands add up to the carrier's 0.3; at 0.8 they are 0.12 each.
    return Carrier(Offset) + Carrier(Offset + 1000, 0.15 * Depth) +
           Carrier(Offset - 1000, 0.15 * Depth);
  }

  Signal Fm(float Deviation) const {
    // One cycle of the 1 kHz tone, 1 ms long, whose amplitude in radians is the deviation over the
    // tone's frequency: 3000 / 1000 = 3. A 64 ms step holds exactly 64 cycles, so the modulo below
    // leaves no seam.
    const Signal Sound = Tone(size_t(Rate / 1000), 1000, Rate, Deviation / 1000);
    Signal Turn;
    for (const Complex Phase : Sound) Turn.push_back(std::polar(1.0f, Phase.imag()));
    Signal Samples = Carrier(0);
    for (size_t N = 0; N < Samples.size(); ++N) Samples[N] *= Turn[N % Turn.size()];
    return Samples;
  }

  void Play(const Signal& Step, size_t Steps) {
    while (Steps--) Host.Feed(Step);
  }

  /// The audio of the last of so many steps.
  std::vector<float> Hear(const Signal& Step, size_t Steps = 2) {
    // The earlier steps fill the filters and are not kept. Steps must be at least 1: at 0 the
    // unsigned subtraction wraps round.
    Play(Step, Steps - 1);
    return Left(Host.Listen(Step));
  }

  static double Loudest(const std::vector<float>& Audio) {
    // Without this, a step that gave no audio at all would pass for silence.
    EXPECT_EQ(Audio.size(), AudioBlockFrames);
    double Peak = 0;
    for (const float Value : Audio) Peak = std::max<double>(Peak, std::abs(Value));
    return Peak;
  }

  /// Puts the figure in the test's report.
  static double Figure(const std::string& Name, double Value) {
    RecordProperty(Name, std::to_string(Value));
    return Value;
  }

  int Rate = BaseChannelRate;
  DspHost Host;
};

TEST_F(Reception, AudioIsClean) {
  Tune(DemodModeUsb, 2700);
  EXPECT_GE(Figure("UsbSinad", SinadDb(Hear(Carrier(1000)), 1000)), 85);
  Tune(DemodModeAm, 5000);
  EXPECT_GE(Figure("AmSinad", SinadDb(Hear(Am(0.8), 6), 1000)), 80);
  Tune(DemodModeNfm, 16000);
  EXPECT_GE(Figure("NfmSinad", SinadDb(Hear(Fm(3000)), 1000)), 70);
}

TEST_F(Reception, OppositeSidebandAndAliasesAreInaudible) {
  // Whatever leaks through lands at 1000 Hz, so both signals are measured there; the first step in
  // Hear clears away the signal before.
  const auto RejectionDb = [&](const Signal& Unwanted) {
    return Db(ToneAmplitude(Hear(Carrier(1000)), 1000) / ToneAmplitude(Hear(Unwanted), 1000));
  };
  Tune(DemodModeUsb, 2700);
  EXPECT_GE(Figure("Sideband", RejectionDb(Carrier(-1000))), 85);

  // Each halving of the rate would fold one of these onto the wanted tone.
  Tune(DemodModeUsb, 2700, 3072000);
  // At a rate of Fold, an offset of 1000 - Fold looks the same as 1000: -47000 Hz at 48000, for
  // example. The folds go no further than half the channel rate, 1536000 Hz.
  for (int Fold = AudioRate; Fold <= (OnWindows ? 96000 : Rate / 2); Fold *= 2) {
    EXPECT_GE(Figure("Alias" + std::to_string(Fold), RejectionDb(Carrier(1000 - Fold))), 85);
  }
}

TEST_F(Reception, AutoNotchRemovesASteadyTone) {
  Tune(DemodModeUsb, 2700);
  const double Before = ToneAmplitude(Hear(Carrier(1000)), 1000);
  Set(DspCmdSetAutoNotchOn, uint8_t{1});
  EXPECT_GE(Figure("Depth", Db(Before / ToneAmplitude(Hear(Carrier(1000), 3), 1000))), 40);
}

TEST_F(Reception, EveryModeWorksAtEveryChannelRate) {
  // One sideband of amplitude 0.3 comes out as 0.3 times the root of 2, about 0.424.
  constexpr double Sideband = 0.3 * std::numbers::sqrt2;
  for (int ChannelRate = BaseChannelRate; ChannelRate <= (OnWindows ? 384000 : 24576000);
       ChannelRate *= 2) {
    // The signals below are made before Tune, so the rate must already be set here.
    Rate = ChannelRate;
    const Signal OnTune = Carrier(0), Above = Carrier(1000), Below = Carrier(-1000);
    const Signal Modulated = Am(0.5), Narrow = Fm(2500), Wide = Fm(37500);
    const Signal OneSided = OnTune + Carrier(-1000, 0.1);
    // AM at depth 0.5 swings the envelope of 0.3 by 0.15. The ECSS sideband of 0.1 is a third of
    // 0.3, hence Sideband / 3.
    const struct {
      DemodMode Mode;
      int BandWidth;
      // A reference, so each row has to name a signal that outlives the table, not a temporary.
      const Signal& Input;
      double Amplitude;
      size_t Steps = 2;
    } Cases[] = {
        {DemodModeCw, 500, OnTune, Sideband},
        {DemodModeCwUpper, 500, Above, Sideband},
        {DemodModeCwLower, 500, Below, Sideband},
        {DemodModeUsb, 2700, Above, Sideband},
        {DemodModeLsb, 2700, Below, Sideband},
        {DemodModeAm, 5000, Modulated, 0.15},
        {DemodModeNfm, 16000, Narrow, 0.35},
        {DemodModeWbfm, 180000, Wide, 0.35 * 0.955},  // less the de-emphasis
        {DemodModeSam, 5000, Modulated, 0.15},
        {DemodModeAmDcFirst, 5000, Modulated, 0.15},
        {DemodModeRtty, 500, OnTune, Sideband},
        // Its interpolation gains 2, not 8, and its last half-band stages droop.
        {DemodModeCwNarrow, 500, OnTune, Sideband / 4 * 0.923, 7},
        {DemodModeEcss, 2700, OneSided, Sideband / 3, 6},
    };
    for (const auto& Case : Cases) {
      Tune(Case.Mode, Case.BandWidth, ChannelRate);
      Set(DspCmdSetCw, 1000, 1000, uint8_t{0});
      Set(DspCmdSetRttyBfo, 1000);
      EXPECT_NEAR(ToneAmplitude(Hear(Case.Input, Case.Steps), 1000) / Case.Amplitude, 1, 0.01)
          << "mode " << Case.Mode << " at " << Rate;
    }
  }
}

TEST_F(Reception, TrackingPullsInACarrierWithinHalfASecond) {
  for (const DemodMode Mode : {DemodModeSam, DemodModeEcss}) {
    for (const int Offset : {300, -300, 30}) {
      Tune(Mode, 5000);
      // These offsets are no multiples of 15.625 Hz, so repeated steps would jump in phase. One
      // unbroken tone of 7 steps, 0.448 s, is fed instead.
      Host.Feed(Tone(7 * StepSamples(), Station + Offset, Rate, 0.3));
      EXPECT_NEAR(Tuning(), Station + Offset, 1) << "mode " << Mode;

      const int Reached = Tuning();
      Set(DspCmdSetDemodMode, DemodModeAm);
      Play(Carrier(0), 2);
      EXPECT_EQ(Tuning(), Reached) << "other modes keep it";
    }
  }
}

TEST_F(Reception, FixedTrackingClosesAShareOfTheErrorEachStep) {
  // After eight steps a share of 0.1 leaves 0.9^8 = 0.43 of the error and 0.05 leaves 0.66, so the
  // tolerance of 0.04 tells them apart. Speed 9 closes the same share as 2.
  const struct {
    uint32_t Speed;
    int NarrowWidth;
    double Offset, Share;
  } Cases[] = {{1, 200, 62.5, 0.1}, {2, 200, 62.5, 0.05}, {9, 2000, 500, 0.05}};
  for (const auto& Case : Cases) {
    Tune(DemodModeSam, 5000);
    Set(DspCmdSetPll, 0, Case.NarrowWidth, Case.Speed);
    // The wide filter would follow the stronger neighbour.
    const Signal Input = Carrier(Case.Offset, 0.1) + Carrier(-1875);
    const auto Remaining = [&](size_t Steps) {
      Play(Input, Steps);
      return Station + Case.Offset - Tuning();
    };
    // Each call plays steps, so this one has to finish before the next. Dividing by its result
    // removes whatever happened while the filters filled.
    const double Early = Remaining(3);
    EXPECT_NEAR(Remaining(8) / Early, std::pow(1 - Case.Share, 8), 0.04) << "speed " << Case.Speed;
  }
}

TEST_F(Reception, SquelchMutesAtItsThreshold) {
  Tune(DemodModeCw, 500);
  // 0.001 is -60 dB; the two thresholds lie half a decibel on either side of it.
  const Signal Weak = Carrier(0, 0.001);
  Set(DspCmdSetSquelchThresholdLevel, -59.5f);
  EXPECT_GT(Loudest(Hear(Weak)), 0.001) << "while it is off";
  Set(DspCmdSetSquelchOn, uint8_t{1});
  EXPECT_EQ(Loudest(Hear(Weak)), 0);
  Set(DspCmdSetSquelchThresholdLevel, -60.5f);
  EXPECT_GT(Loudest(Hear(Weak)), 0.001);
}

TEST_F(Reception, ANonZeroSquelchByteSwitchesTheSquelchOn) {
  Tune(DemodModeCw, 500);
  // Reads the first slot's flag from the channel's reply. It is 1 while the squelch is off, and 0
  // while it is on and passes the signal.
  const auto SquelchFlag = [&] {
    return Host.Send(DspCmdGetChannelSpectrum, 0)
        .As<uint8_t>(offsetof(ChannelSpectrumReply, SquelchFlag));
  };
  for (const int SquelchOn : {0, 1, 2, 255}) {
    Set(DspCmdSetSquelchOn, uint8_t(SquelchOn));
    EXPECT_GT(Loudest(Hear(Carrier(0))), 0.1) << SquelchOn;
    EXPECT_EQ(SquelchFlag(), SquelchOn == 0) << "open while on: " << SquelchOn;
  }
}

// Each switch byte acts either as 0 or as 1; which one, its command says.
TEST_F(Reception, SwitchBytesActAsOffOrOn) {
  const struct {
    uint32_t Code;
    DemodMode Mode;
    std::string Rest;  // of the record, after the switch
    // The AGC is the exception in the table: there 2 and 255 act like 0.
    bool AnyNonZeroIsOn;
  } Switches[] = {
      {DspCmdSetNrOn, DemodModeUsb, "", true},
      {DspCmdSetAutoNotchOn, DemodModeUsb, "", true},
      {DspCmdSetCwResonator, DemodModeCw, Pack(50), true},
      {DspCmdSetAgc, DemodModeUsb, Pack(uint32_t{AgcFast}), false},
      {DspCmdSetEqualizer, DemodModeUsb, Pack(std::array<float, EqualizerBands>{9, 9, 9}), true},
  };
  const Signal Input = Carrier(0) + Carrier(1000, 0.1) + Noise(StepSamples(), 0.01);
  for (const auto& Switch : Switches) {
    SCOPED_TRACE(testing::Message() << "command " << Switch.Code);
    const auto Heard = [&](uint8_t Value) {
      // Each run gets a new receiver and the same input, so equal switches give equal samples and
      // an exact comparison works.
      Tune(Switch.Mode, 2700);
      Host.Send(Switch.Code, Pack(Rx0, Value) + Switch.Rest);
      return Hear(Input, 3);
    };
    const std::vector<float> Off = Heard(0), On = Heard(1);
    // If the switch changed nothing, the comparisons below would hold for both answers.
    ASSERT_NE(Off, On);
    for (const uint8_t Value : {uint8_t{2}, uint8_t{255}}) {
      EXPECT_TRUE(Heard(Value) == (Switch.AnyNonZeroIsOn ? On : Off)) << "byte " << int(Value);
    }
  }
}

TEST_F(Reception, EcssHearsTheNewSideFromTheFirstStepAfterTheSwitch) {
  Tune(DemodModeEcss, 2700);
  const Signal Below = Carrier(0) + Carrier(-1000, 0.1);
  const auto ToneInLaterHalf = [&](const std::vector<float>& Audio) {
    return ToneAmplitude(std::span(Audio).last(AudioBlockFrames / 2), 1000);
  };
  Set(DspCmdSetEcssMode, EcssUsb);
  const double Before = ToneInLaterHalf(Hear(Below, 6));
  Set(DspCmdSetEcssMode, EcssLsb);
  // Listens to the very first step after the switch, which Hear would throw away. Its earlier half
  // may still carry the change, so the later half is judged.
  const double After = ToneInLaterHalf(Left(Host.Listen(Below)));
  EXPECT_GT(After, 0.05);
  EXPECT_LT(Before, After / 100);
}

TEST_F(Reception, AnUnknownEcssSideIsSilent) {
  Tune(DemodModeEcss, 2700);
  EXPECT_GT(Loudest(Hear(Am(0.5))), 0.1);
  Set(DspCmdSetEcssMode, 3);
  EXPECT_EQ(Loudest(Hear(Am(0.5))), 0);
}

TEST_F(Reception, CommandsForAnAbsentReceiverTouchNoOther) {
  Tune(DemodModeUsb, 2700);
  for (const RxTarget Absent : {RxTarget{0, 2}, {1, 0}, {0, 4}, {UINT32_MAX, 0}}) {
    // With no receiver there, setting replies nothing, asking gives 0, and the equalizer's record
    // comes back as sent.
    EXPECT_EQ(Host.Send(DspCmdSetTuningFrequency, Absent, 7).Bytes, "");
    EXPECT_EQ(Host.Send(DspCmdGetTuningFrequency, Absent).Bytes, Pack(0));
    const std::string Record = Pack(Absent, uint8_t{1}, std::array<float, EqualizerBands>{3});
    EXPECT_EQ(Host.Send(DspCmdSetEqualizer, Record).Bytes, Record);
  }
  EXPECT_EQ(Tuning(), Station);
}

// Harms the receiver, sends plain settings again and expects the tone back as it was. Since the
// receiver is not reopened between values, damage that settles in a recursive stage shows in what
// follows.
class Recovery : public Reception {
 protected:
  /// Settings that put every recursive stage to work, and leave the tone audible.
  void SendSaneSettings() {
    // What a test spoils must be restored here or by the test itself, as with the tuning. The
    // manual gain is left alone, since the AGC is switched on below.
    Set(DspCmdSetBandWidth, 5000);
    Set(DspCmdSetInputSignalAmplification, 1.0f);
    Set(DspCmdSetFilterFreq, 0, 2500);
    Set(DspCmdSetSsbStartFrequency, 100);
    Set(DspCmdSetCw, 1000, 1000, uint8_t{0});
    Set(DspCmdSetCwResonator, uint8_t{1}, 50);
    Set(DspCmdSetRttyBfo, 1000);
    Set(DspCmdSetPll, 1, 200, 0);
    Set(DspCmdSetAgc, uint8_t{1}, AgcFast);
    Set(DspCmdSetAgcTimeConstants, std::array{25, 100, 25, 100, 25, 100});
    Set(DspCmdSetAgcAutoThreshold, 0.0f);
    Set(DspCmdSetSquelchOn, uint8_t{1});
    Set(DspCmdSetSquelchThresholdLevel, -110.0f);
    Set(DspCmdSetNrOn, uint8_t{1});
    Set(DspCmdSetNrLeak, 0.999f);
    Set(DspCmdSetNrStep, 0.001f);
    Set(DspCmdSetAutoNotchOn, uint8_t{1});
    Set(DspCmdSetAutoNotchLength, 16, 1024);
    Set(DspCmdSetAutoNotchLeak, 0.99f);
    Set(DspCmdSetAutoNotchStep, 0.001f);
    Set(DspCmdSetEqualizer, uint8_t{1}, std::array<float, EqualizerBands>{});
  }

  /// Runs Harm(signal) for each value in each mode, and expects the same tone a second later.
  template <class T>
  void ExpectRecovery(std::initializer_list<T> Values, auto Harm) {
    for (const DemodMode Mode : {DemodModeSam, DemodModeCw, DemodModeAmDcFirst, DemodModeNfm}) {
      if (OnWindows && Mode != DemodModeSam) break;
      const Signal Input = Mode == DemodModeNfm ? Fm(1000) : Am(0.8);
      Tune(Mode, 5000);
      SendSaneSettings();
      const double Before = ToneAmplitude(Hear(Input, StepsPerSecond), 1000);
      ASSERT_GT(Before, 0.05);
      for (const T Value : Values) {
        SCOPED_TRACE(testing::Message() << "mode " << Mode << ", value " << Value);
        Harm(Value, Input);
        SendSaneSettings();
        const std::vector<float> Audio = Hear(Input, StepsPerSecond);
        EXPECT_NEAR(ToneAmplitude(Audio, 1000) / Before, 1, 0.01);
        // Tracking may have pulled the tuning away during the harm, so it must find Station again.
        EXPECT_NEAR(Tuning(), Station, 1);
      }
    }
  }

  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
};

TEST_F(Recovery, FromWildSamples) {
  ExpectRecovery({NaN, Infinity, 1e30f, -3e38f}, [&](float Value, Signal Input) {
    // One bad sample 1000 from the end can leave its trace in the filters when the next step
    // begins; then a whole step is bad. Squaring 1e30 already overflows a float.
    Input[Input.size() - 1000] = {Value, 0};
    Host.Feed(Input);
    std::ranges::fill(Input, Complex(Value, Value));
    Host.Feed(Input);
  });
}

TEST_F(Recovery, DoesNotWaitForTheLongFilterOfNarrowCw) {
  Tune(DemodModeCwNarrow, 500);
  Set(DspCmdSetCw, 1000, 1000, uint8_t{0});
  Host.Feed(Signal(InputBlockSamples, NaN));
  // The level is the one this mode has in the table of modes: 0.424 / 4 * 0.923 = 0.098.
  EXPECT_NEAR(ToneAmplitude(Hear(Carrier(0), 9), 1000), 0.098, 0.002);
}

TEST_F(Recovery, FromWildFactors) {
  // One at a time, and from the end of the chain, so that none hides behind another.
  ExpectRecovery({NaN, -Infinity, 1e30f, 0.0f, 2.0f}, [&](float Value, const Signal& Input) {
    Set(DspCmdSetEqualizer, uint8_t{1}, std::vector<float>(EqualizerBands, Value));
    for (const uint32_t Code :
         {DspCmdSetAutoNotchStep, DspCmdSetAutoNotchLeak, DspCmdSetNrStep, DspCmdSetNrLeak,
          DspCmdSetAgcAutoThreshold, DspCmdSetAgcManualGain, DspCmdSetSquelchThresholdLevel,
          DspCmdSetInputSignalAmplification}) {
      // The switch is 0 for the manual gain alone, which takes part only while the AGC is off.
      Set(DspCmdSetAgc, uint8_t{Code != DspCmdSetAgcManualGain}, AgcKeepType);
      Set(Code, Value);
      Host.Feed(Input);
    }
  });
}

TEST_F(Recovery, FromWildIntegers) {
  ExpectRecovery({INT32_MAX, INT32_MIN, 0, -1, 50000}, [&](int32_t Value, const Signal& Input) {
    Set(DspCmdSetAgcTimeConstants, std::vector<int32_t>(6, Value));
    Set(DspCmdSetFilterFreq, Value, INT32_MAX);
    Set(DspCmdSetSsbStartFrequency, Value);
    Host.Feed(Input);
    Set(DspCmdSetCw, Value, Value, uint8_t{1});
    Set(DspCmdSetCwResonator, uint8_t{1}, Value);
    Set(DspCmdSetPll, Value, Value, Value);
    for (const uint32_t Code : {DspCmdSetRttyBfo, DspCmdSetBandWidth, DspCmdSetTuningFrequency}) {
      Set(Code, Value);
    }
    Play(Input, 2);
    // SendSaneSettings does not touch the tuning, so it is put back here.
    Set(DspCmdSetTuningFrequency, Station);
  });
}

}  // namespace
}  // namespace noxa::test
