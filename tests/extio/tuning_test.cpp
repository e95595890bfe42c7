/*
 * Checks how the module turns frequencies and front-end settings into requests to a simulated
 * receiver. Prepare() brings the module up, SetHWLO(), Start() or a command acts on it, and the
 * test compares the request lines from Sent(), the receiver's State() or recorded samples. Sent()
 * returns the lines since the previous call, so some calls serve just to drop earlier ones. Steps
 * within a test build on the state left by those before them, so their order matters.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "tests/extio/extio_host.h"

namespace noxa::test {
namespace {

constexpr int32_t HighClock = 122'880'000, LowClock = 98'304'000;

class ExtIoTuning : public ExtIoHost {
 protected:
  /// What the module adds to a quarter of full scale.
  double GainDb(double LoHz = 7e6) {
    // 2^29 is a quarter of 2^31, so a module that adds nothing gives 0.25; times 4 that is 1, or 0
    // dB.
    Receiver->SetStream({.Content = sim::Signal::Words, .Words = {1 << 29, 0}, .Paced = false});
    return 20 * std::log10(Record(1, LoHz).at(0).Samples.at(0).real() * 4);
  }
};

Lines ClockSwitch(const std::string& Index, const std::string& Low, const std::string& High) {
  return {"out E8 0001 " + Index, "out BA 0035 0070 " + Low, "out BA 0036 0070 " + High,
          "out BA 00FF 0070 01",  "out BA 0035 0070 31",     "out BA 0036 0070 00",
          "out BA 00FF 0070 00",  "in BB 00DA 0070 1",       "in BB 00DA 0070 1",
          "out E8 0000 " + Index};
}

TEST_F(ExtIoTuning, SendsTheOscillatorWordAndTheClockSwitch) {
  Prepare(0);
  const struct {
    int32_t Channel;
    double Hz;
    Lines Expected;
  } Steps[] = {
      {0, 7'100'000, {"out BC 0001 0004 ABAACA0E"}},
      {1, 30'720'000, {"out BC 0002 0004 00000040"}},
      {3, 30'720'000, {"out BC 0004 0004 00000040"}},
      {0, 60e6, ClockSwitch("0001", "80", "0A") + Lines{"out BC 0001 0004 0000409C"}},
      {0, 61'440'000, {"out BC 0001 0004 000000A0"}},
      {0, 153'600'000, ClockSwitch("0000", "00", "08") + Lines{"out BC 0001 0004 00000040"}}};
  // The word is the frequency over the clock, times 2^32, sent low byte first: 7.1 MHz over 122.88
  // MHz gives 0x0ECAAAAB, and 60 MHz over 98.304 MHz gives 0x9C400000. Above the clock the
  // remainder counts: 153.6 MHz leaves 30.72 MHz, a quarter of the clock, so 0x40000000.
  for (const auto& Step : Steps) {
    EXPECT_EQ(SetHWLO(Step.Channel, Step.Hz), 0);
    EXPECT_EQ(Sent(), Step.Expected) << Step.Hz;
  }
  for (const int32_t Channel : {-1, 16}) EXPECT_EQ(SetHWLO(Channel, 7e6), 1);
  EXPECT_EQ(Sent(), Lines());
}

TEST_F(ExtIoTuning, EachBandEdgeHasItsClockAndItsBitsAndReadsBack) {
  Prepare(0);
  Command(6, {1});
  const struct {
    double Hz;
    int32_t Clock;
    uint32_t BandBits;
  } Cases[] = {{0, HighClock, 0x200},
               {53'999'999, HighClock, 0x200},
               {54'000'000, HighClock, 0},
               {54'000'001, LowClock, 0},
               {68'880'000, LowClock, 0},
               {68'880'001, HighClock, 0},
               {73'999'999, HighClock, 0},
               {74'000'000, HighClock, 0x4000},
               {107'999'999, HighClock, 0x4000},
               {108'000'000, LowClock, 0},
               {136'975'000, LowClock, 0},
               {136'975'001, HighClock, 0},
               {144'000'000, HighClock, 0},
               {245'759'999.999, HighClock, 0},
               {499'999'999, HighClock, 0}};
  // One step of the word is at most 122.88 MHz / 2^32, about 0.0286 Hz, so rounding costs up to
  // 0.0143 Hz. The word lacks the whole clocks, which the readback has to restore: 499,999,999 Hz
  // is four clocks and 8,479,999 Hz. 245,759,999.999 Hz rounds up to a full 2^32, which wraps to 0
  // and must still read back as two clocks.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Hz);
    ASSERT_EQ(SetHWLO(0, Case.Hz), 0);
    EXPECT_EQ(Receiver->State().ClockHz, Case.Clock);
    EXPECT_EQ(Receiver->State().ControlWord, 0x2800 | Case.BandBits);
    Sent();
    EXPECT_NEAR(GetHWLO(0), Case.Hz, 0.015);
    EXPECT_EQ(Sent(), Lines{"in BC 8001 0004 4"});
  }
  for (const double Hz : {-1.0, 500e6, HUGE_VAL, std::nan("")}) {
    EXPECT_EQ(SetHWLO(0, Hz), 1) << Hz;
    EXPECT_FALSE(Start(Hz)) << Hz;
  }
  EXPECT_EQ(LastError(), 11);
}

TEST_F(ExtIoTuning, FindsAStationAcrossClockSwitchesWhileStreaming) {
  Prepare(1);
  Receiver->SetStream({.Content = sim::Signal::Tones,
                       .Tones = {{7'010'000, 0.1f}, {59'980'000, 0.2f}, {144'030'000, 0.3f}}});
  ASSERT_TRUE(Start(7e6));
  EXPECT_NEAR(AmplitudeAt(NextBlock(), 10'000, 384'000), 0.1, 0.001);
  for (const auto& [LoHz, OffsetHz, Level] : {std::array{60e6, -20e3, 0.2}, {144e6, 30e3, 0.3}}) {
    Sent();
    ASSERT_EQ(SetHWLO(0, LoHz), 0);
    ASSERT_TRUE(BlocksArrive());
    EXPECT_NEAR(AmplitudeAt(NextBlock(), OffsetHz, 384'000), Level, 0.001);
    const Lines Log = Sent();
    EXPECT_EQ(std::ranges::count(Log, "abort 86"), 1);
    EXPECT_EQ(std::ranges::count(Log, "reset 86"), 1);
  }
}

TEST_F(ExtIoTuning, AFixedClockDesignNeverRunsOnTheOtherClock) {
  for (const bool ByStart : {false, true}) {
    Prepare(4);
    ASSERT_EQ(SetHWLO(0, 60e6), 0);
    ASSERT_TRUE(SetHwConf(5));
    EXPECT_TRUE(ByStart ? Start(60e6) : SetHWLO(0, 60e6) == 0);
    EXPECT_EQ(Receiver->State().ClockHz, HighClock);
    EXPECT_EQ(Receiver->State().FpgaRegisters.at(1), 0x7D000000u);
  }
}

TEST_F(ExtIoTuning, AClockSwitchThatFailsIsTriedAgain) {
  Prepare(0);
  // A switch takes ten requests and the oscillator word one more, so skipping 0 to 10 makes each
  // of them fail once. A module that took the clock as already switched would leave out requests
  // on the second try, which goes through Start() in odd rounds.
  for (int Request = 0; Request < 11; ++Request) {
    SCOPED_TRACE(Request);
    ASSERT_EQ(SetHWLO(0, 7e6), 0);
    Receiver->Inject({.Skip = Request});
    EXPECT_EQ(SetHWLO(0, 60e6), 1);
    EXPECT_TRUE(Request % 2 ? Start(60e6) : SetHWLO(0, 60e6) == 0);
    StopHW();
    EXPECT_EQ(Receiver->State().ClockHz, LowClock);
    EXPECT_EQ(Receiver->State().FpgaRegisters.at(1), 0x9C400000u);
  }
}

TEST_F(ExtIoTuning, TheStoredCorrectionPutsAStationBackInItsPlace) {
  Receiver->SetConditions({.ClockErrorHz = 10'000});
  Receiver->SetStream(
      {.Content = sim::Signal::Tones, .Tones = {{12'300'000, 0.1f}}, .Paced = false});
  Prepare(0);
  const auto LevelAt = [&](double Hz) {
    return AmplitudeAt(Record(1, 12'288'000).at(0), Hz, 192e3);
  };
  // A clock 10 kHz too fast puts the oscillator at 12.289 MHz instead of 12.288, so the station
  // shows up at 11 kHz, not 12. The 1000 Hz sent below apply at a tenth of the clock and so make
  // 10,000 Hz at the clock itself.
  EXPECT_NEAR(LevelAt(11'000), 0.1, 0.005);
  ASSERT_TRUE(Command(26, BytesOf(int32_t{1000})).Ok);
  EXPECT_NEAR(LevelAt(12'000), 0.1, 0.005);

  Prepare(0);
  EXPECT_EQ(Query<int32_t>(56), HighClock + 10'000);
  EXPECT_NEAR(LevelAt(12'000), 0.1, 0.005);
  Sent();
  Command(28, {2});
  EXPECT_EQ(Sent(), Lines{"out BC 0001 0004 9A999919"});

  // Minus the nominal clock corrects the clock to zero, and tuning has to refuse that rather than
  // divide by it.
  Receiver->WriteEeprom(0x4024, BytesOf(-HighClock));
  Prepare(0);
  EXPECT_EQ(SetHWLO(0, 7e6), 1);
}

TEST_F(ExtIoTuning, FrontEndCommandsSendTheWordWhenItChanges) {
  ASSERT_TRUE(OpenHW());
  Sent();
  for (const int32_t Code : {6, 7, 48, 70}) EXPECT_TRUE(Command(Code, {1, 0}).Ok);
  EXPECT_FALSE(Command(51).Ok);
  EXPECT_EQ(Sent(), Lines());

  Prepare(0);
  // Each byte goes out with its bits in reverse order: 0x2801 is sent as 14 80. Bit 16 of the word
  // travels in the second request.
  const auto Word = [](const std::string& Low, const std::string& High = "0000") {
    return Lines{"out BC 0010 0002 " + Low, "out EA " + High + " 0000"};
  };
  const struct {
    int32_t Code;
    sim::Bytes Data;
    Lines Expected;
  } Steps[] = {{84, {1}, Word("1400", "0001")},
               {48, {0x01, 0}, Word("1480", "0001")},
               {48, {0x01, 0}, {}},
               {48, {0xC0, 0}, Word("9402", "0001")},
               {48, {0x5A, 1}, {"out BC 0040 0003 5A0000"}},
               {48, {0x00, 0}, Word("1400", "0001")},
               {7, {9}, Word("1000", "0001")},
               {7, {1}, {}},
               {84, {1}, Word("1000")},
               {7, {0}, Word("1400")},
               {70, {1}, Word("3400")},
               {84, {1}, {}},
               {85, {2}, Word("2C00")},
               {85, {3}, Word("2400")},
               {6, {1}, Word("6400")},
               {6, {0}, Word("2400")},
               {86, {7}, {"out BC 0020 0001 06"}},
               {87, {1}, {"out BC 0020 0001 0E"}},
               {86, {0}, {"out BC 0020 0001 0C"}},
               {51, {}, {"out BC 0020 0001 04"}}};
  // An empty expectation means that the word didn't change: 7 {9} already counts as on, so 7 {1}
  // sends nothing. 84 {1} sets bit 16 in the first step but clears it once 7 is on, so its effect
  // depends on the settings in force.
  for (const auto& Step : Steps) {
    const Reply Answer = Command(Step.Code, Step.Data);
    EXPECT_EQ(std::tuple(Answer.Ok, Answer.Length, Sent()), std::tuple(true, 1, Step.Expected))
        << "step " << &Step - Steps;
  }
}

TEST_F(ExtIoTuning, OneBoardHasAttenuator2TheOtherWayRound) {
  Replace({.HardwareId = {2, 1}});
  Prepare(0);
  Command(70, {0});
  Command(84, {1});
  EXPECT_EQ(Receiver->State().ControlWord, 0x12C00u);
}

TEST_F(ExtIoTuning, AControlWordThatFailsIsSentAgain) {
  Prepare(0);
  const struct {
    int32_t Code, Error;
    uint32_t Word;
  } Cases[] = {{7, 17, 0x0800}, {48, 47, 0x0801}, {6, 47, 0x0A01}};
  // The failed word must not be remembered as sent, or the repeated command would find nothing
  // changed and send nothing. The words add up from case to case.
  for (const auto& Case : Cases) {
    Receiver->Inject({.Kind = sim::FaultKind::Shorten});
    const Reply Failed = Command(Case.Code, {1, 0});
    EXPECT_EQ(std::pair(Failed.Ok, Failed.Length), std::pair(false, 0));
    EXPECT_TRUE(Command(Case.Code, {1, 0}).Ok);
    EXPECT_EQ(Receiver->State().ControlWord, Case.Word);
    EXPECT_EQ(LastError(), Case.Error);
  }
}

TEST_F(ExtIoTuning, TheGainIsTheSumOfTheCalibrationTermsThatApply) {
  // Term n is 2^n hundredths of a dB, so a sum shows its terms as bits.
  Receiver->WriteEeprom(
      0x4028, BytesOf(std::array{.01f, .02f, .04f, .08f, .16f, .32f, .64f, 1.28f, 2.56f}));
  const struct {
    uint8_t AutoBand, Attenuator1, Attenuator2, Preamp;
    double LoHz;
    int Terms;
  } Cases[] = {{0, 0, 0, 0, 7e6, 0b0'0001'0001},  {0, 1, 0, 0, 7e6, 0b0'0101'0001},
               {1, 1, 0, 0, 7e6, 0b0'0001'0111},  {1, 0, 1, 0, 7e6, 0b0'0011'0011},
               {1, 1, 1, 0, 90e6, 0b0'1101'1001}, {1, 0, 0, 1, 70e6, 0b1'0001'0001}};
  Prepare(0);
  for (const auto& Case : Cases) {
    Command(6, {Case.AutoBand});
    Command(7, {Case.Attenuator1});
    Command(70, {Case.Attenuator2});
    Command(84, {Case.Preamp});
    EXPECT_NEAR(GainDb(Case.LoHz), Case.Terms * 0.01, 0.001);
  }

  SetCallbackNoxa(Callback);
  Command(42, BytesOf(-6.0f));
  // The preamp of the last case is still on. The -6 replaces the 0.01 of term 0, and the 0.16 of
  // term 4 drops out under this callback. It returns with the next one, where infinity makes term
  // 8 count as nothing.
  EXPECT_NEAR(GainDb(70e6), -6 + 2.56, 0.001);
  SetCallbackNoGui(Callback);
  Command(45, BytesOf(std::numeric_limits<float>::infinity()));
  EXPECT_NEAR(GainDb(70e6), -6 + 0.16, 0.001);
}

TEST_F(ExtIoTuning, ABlankEepromCalibratesNothing) {
  Receiver->WriteEeprom(0x4000, sim::Bytes(128, 0xFF));
  Prepare(0);
  EXPECT_EQ(GainDb(), 0);
}

}  // namespace
}  // namespace noxa::test
