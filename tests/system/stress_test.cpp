// Every command, with sane and wild values, while samples flow. --gtest_random_seed=N gives another
// sequence.
#include <gtest/gtest.h>

#include <numeric>

#include "tests/support/dsp_host.h"
#include "tests/support/signals.h"
#include "tests/system/live_receiver.h"
#include "tests/system/wild_records.h"

namespace noxa::test {
namespace {

constexpr uint32_t Conf384k = 1;
constexpr uint64_t CallbackSamples = 24576;  // one filter step of 64 ms
constexpr uint8_t On = 1, Off = 0;

/// Those that end the stream or take the receivers away.
const std::vector<uint32_t> Destructive = {DspCmdStop, DspCmdShutdown, DspCmdSelectHwConf,
                                           DspCmdCloseChannel, DspCmdCloseRx};

class Stress : public testing::Test {
 protected:
  Stress() {
    Device.SetStream({.Paced = false});
    std::iota(Others.begin(), Others.end(), 0);
    for (const uint32_t Code : Destructive) std::erase(Others, Code);
  }

  /// From any state: four receivers on the air, and an IQ recording.
  void StartLive() {
    Dsp.Send(DspCmdShutdown);
    // Opened for writing its EEPROM, the receiver may have any serial number.
    Dsp.InitDspLib(nullptr, MakerVendorId, ProductIdMirux, "", Off, On, 0);
    RestoreCalibration();
    Dsp.Configure(Conf384k, uint32_t(sim::FmCarrier.Frequency));
    Start({On, 0, Off, 1, AudioStreamOff});
    ASSERT_EQ(Dsp.Send(DspCmdSetRecFileLimits, RecFileLimitsRecord{0, 3, 1}).Result, 0);
    ASSERT_EQ(Dsp.Send(DspCmdStartRecording, RecHeaderRecord{}, u"iq000.wav").Result, 0);
    AwaitSteps(16);
  }

  void StartPlayback() {
    Dsp.Send(DspCmdStop);
    Dsp.Send(DspCmdStopRecording);
    Start({Off, 0, On, 2, 0});
    ASSERT_EQ(Dsp.Send(DspCmdGetWavFileInfo, u"iq000.wav").As<uint8_t>(), FileCheckOwn);
    ASSERT_EQ(Dsp.Send(DspCmdStartPlayback, u"iq000.wav").Result, 0);
  }

  void Start(const StartRecord& Record) {
    for (uint32_t RxIdx = 0; RxIdx < DspMaxReceivers; ++RxIdx) {
      Dsp.Send(DspCmdOpenRx, OpenRxRecord{{0, RxIdx}, Off, 0, 0});
    }
    ASSERT_EQ(Dsp.Send(DspCmdStart, Record).Result, 0);
  }

  /// Sends each of the codes once, in any order.
  void Barrage(std::vector<uint32_t> Codes) {
    std::ranges::shuffle(Codes, Wild.Random);
    for (const uint32_t Code : Codes) Dsp.Send(Code, Wild.For(Code));
  }

  void AwaitSteps(uint64_t Steps) {
    const uint64_t Until = Device.State().SamplesSent + Steps * CallbackSamples;
    ASSERT_TRUE(Eventually([&] { return Device.State().SamplesSent >= Until; }));
  }

  /// It outlasts a shutdown, in the EEPROM.
  void RestoreCalibration() {
    for (const uint32_t Code :
         {DspCmdWriteHwOffsetValue0, DspCmdWriteHwOffsetValue1, DspCmdWriteHwOffsetValue2,
          DspCmdWriteHwOffsetValue3, DspCmdWriteHwOffsetValue4, DspCmdWriteHwOffsetValue5,
          DspCmdWriteHwOffsetValue6, DspCmdWriteHwOffsetValue7, DspCmdWriteHwOffsetValue8,
          DspCmdSetHwFreqOffset, DspCmdSetHwFreqCorrectionOn, DspCmdSetHwIqSwap}) {
      Dsp.Send(Code, 0);
    }
    Dsp.Send(DspCmdSetHwOffsetValue0, 0.0f);  // only now is the gain computed again
  }

  /// Stages stay switched on where they can, so that a spoilt state is heard.
  void RestoreSaneSettings() {
    Dsp.Send(DspCmdStopRecording);
    Dsp.Send(DspCmdStopRecording);
    Dsp.Send(DspCmdSetRecFileLimits, RecFileLimitsRecord{0, 1, 512});
    RestoreCalibration();
    Dsp.Send(DspCmdSetNoiseBlanker, NoiseBlankerRecord{0, On, 0});
    Dsp.Send(DspCmdSetNotch1, NotchRecord{0, On, 170000, 100});
    Dsp.Send(DspCmdSetNotch2, NotchRecord{0, On, -170000, 100});
    Dsp.Send(DspCmdSetInputSignalAmplification, Rx0, 1.0f);
    Dsp.Send(DspCmdSetSsbStartFrequency, Rx0, 100);
    Dsp.Send(DspCmdSetFilterFreq, Rx0, 0, 2500);
    Dsp.Send(DspCmdSetPll, Rx0, 1, 200, 0);
    Dsp.Send(DspCmdSetAgcTimeConstants, Rx0, 5, 500, 5, 500, 5, 500);
    Dsp.Send(DspCmdSetAgcAutoThreshold, Rx0, 0.0f);
    Dsp.Send(DspCmdSetAgc, Rx0, On, AgcFast);
    Dsp.Send(DspCmdSetSquelchOn, Rx0, Off);
    Dsp.Send(DspCmdSetNrOn, Rx0, On);
    Dsp.Send(DspCmdSetNrLeak, Rx0, 0.9999f);
    Dsp.Send(DspCmdSetNrStep, Rx0, 0.0001f);
    Dsp.Send(DspCmdSetAutoNotchOn, Rx0, Off);  // it would remove the tone
    Dsp.Send(DspCmdSetEqualizer, EqualizerRecord{Rx0, On, {}});
    Dsp.Send(DspCmdSetWBFmMono, Rx0, Off);
  }

  /// Whether, within a few seconds of signal, the left channel is that tone and little else.
  testing::AssertionResult Hears(double Tone) {
    AwaitSteps(16);
    Dsp.Send(DspCmdResetAgc);
    RecHeaderRecord Header{};
    Header.Type = RecTypeAudio;
    Dsp.Send(DspCmdStartRecording, Header, u"heard000.wav");
    AwaitSteps(32);
    Dsp.Send(DspCmdStopRecording);
    const Signal Heard = ReadAudioRecording("heard000.wav");
    const std::vector<float> End =
        Left(std::span(Heard).last(std::min<size_t>(Heard.size(), 9600)));
    const double Level = ToneAmplitude(End, Tone), Sinad = SinadDb(End, Tone);
    if (Level > 0.01 && Sinad > 20) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "level " << Level << ", SINAD " << Sinad << " dB";
  }

  void ExpectTheStations() {
    RestoreSaneSettings();
    Dsp.Send(DspCmdSetHwLo, HwLoRecord{0, uint32_t(sim::FmCarrier.Frequency)});
    Dsp.TuneFm(Rx0, 0);
    EXPECT_TRUE(Hears(sim::FmLeftTone));
    EXPECT_TRUE(Eventually([&] { return Dsp.StationName(Rx0) == sim::FmRdsName; }));

    Dsp.Send(DspCmdSetHwLo, HwLoRecord{0, uint32_t(sim::AmCarrier.Frequency)});
    Dsp.Send(DspCmdSetDemodMode, Rx0, DemodModeSam);
    Dsp.Send(DspCmdSetBandWidth, Rx0, 5000);
    EXPECT_TRUE(Hears(sim::AmTone));
  }

  sim::Device& Device = EmptyBus().Add();
  ScratchFolder Folder;
  LiveReceiver Dsp;
  WildRecords Wild{uint32_t(GTEST_FLAG_GET(random_seed))};
  std::vector<uint32_t> Others = std::vector<uint32_t>(170);  // with some that are no commands
};

TEST_F(Stress, EveryCommandWithWildValuesAndThenTheStationsAgain) {
  for (const uint32_t Code : Destructive) {
    SCOPED_TRACE(Code);
    StartLive();
    Barrage(Others);
    Barrage({Code, Code, Code});
    Barrage(Others);

    StartLive();
    StartPlayback();
    Barrage(Others);
    Barrage({Code, Code, Code});
    Barrage(Others);
  }

  // These receivers live through all of it, and are then heard.
  StartLive();
  for (int Round = 0; Round < 4 && !HasFailure(); ++Round) {
    for (int Volley = 0; Volley < 10; ++Volley) {
      Barrage(Others);
      AwaitSteps(2);
    }
    ExpectTheStations();
  }
  Dsp.Send(DspCmdShutdown);
  EXPECT_EQ(SimulatedBus().OpenHandles(), 0u);
  EXPECT_EQ(SimulatedBus().Violations(), std::vector<std::string>());
}

}  // namespace
}  // namespace noxa::test
