// The shipped libraries together, on the simulated bus.
#include <gtest/gtest.h>

#include <cstdlib>

#include "noxa/fx3basic.h"
#include "tests/support/dsp_host.h"
#include "tests/support/signals.h"
#include "tests/system/live_receiver.h"

namespace noxa::test {
namespace {

// Differs from the record the boot loader test starts with only in its first field, 0 instead of
// 1.
constexpr StartRecord WithoutSound = {0, 0, 0, 1, AudioStreamOff};

/// The frames of a stereo file from Offset on, but for silence, in which a sound card may idle.
template <class Sample>
Signal SoundIn(const std::filesystem::path& Path, size_t Offset) {
  const std::string File = ReadFile(Path);
  Signal Frames;
  // The bound lets through whole frames only, so a torn tail is dropped: with int16_t samples, 322
  // bytes read from 316 give one frame, as 320 fits and 324 does not. An Offset past the end gives
  // an empty Signal.
  for (; Offset + 2 * sizeof(Sample) <= File.size(); Offset += 2 * sizeof(Sample)) {
    const auto [Left, Right] = Unpack<std::array<Sample, 2>>(File, Offset);
    // One channel at zero is still sound; a frame goes only when both are. Values keep the file's
    // integer scale, so callers should compare ratios, not levels.
    if (Left != 0 || Right != 0) Frames.emplace_back(float(Left), float(Right));
  }
  return Frames;
}

/// The file in which the run's sound card keeps what it plays.
Signal PlayedSound() {
  if (!OnWindows) return SoundIn<int32_t>("card0-0.wav", 44);
  // WAVE_OUT_RAW must be set, as a null from getenv cannot be appended to a string.
  return SoundIn<int32_t>(std::string("Z:") + std::getenv("WAVE_OUT_RAW"), 0);
}

// Judges only the last 6000 frames, so what was heard while the receiver settled does not count.
// Each tone must be ten times (20 dB) stronger in its own channel than in the other, so mono or
// swapped channels fail. The ratios work for 16-bit and 32-bit sound alike.
void ExpectTheFmStation(const Signal& Sound) {
  ASSERT_GT(Sound.size(), 12000u);
  const auto End = std::span(Sound).last(6000);
  EXPECT_GT(ToneAmplitude(Left(End), sim::FmLeftTone),
            10 * ToneAmplitude(Right(End), sim::FmLeftTone));
  EXPECT_GT(ToneAmplitude(Right(End), sim::FmRightTone),
            10 * ToneAmplitude(Left(End), sim::FmRightTone));
  EXPECT_GT(SinadDb(Left(End), sim::FmLeftTone), 20);
}

TEST(System, BringsAReceiverFromTheBootLoaderToTheSoundCard) {
  sim::Bus& Bus = EmptyBus();
  Bus.Add({.Serial = "BOOTS-01", .StartsInBootLoader = true}).SetStream({.Paced = !OnWindows});

  platform::SharedLibrary Usb = LoadOnBus("NOXA_basic_USB_FX3.dll");
  decltype(&FindDeviceInfo_fx3) FindDeviceInfo = nullptr;
  decltype(&ReadSN_fx3) ReadSN = nullptr;
  ASSERT_TRUE(Usb.Bind(FindDeviceInfo, "FindDeviceInfo_fx3") && Usb.Bind(ReadSN, "ReadSN_fx3"));
  uint16_t Vendor = 0, Product = 0;
  char Serial[Fx3SerialReplyBytes];
  ASSERT_EQ(FindDeviceInfo(0, &Vendor, &Product), 0);
  ASSERT_EQ(ReadSN(0, reinterpret_cast<uint8_t*>(Serial)), 0);
  EXPECT_EQ(Product, ProductIdMirux);
  // Serial outlives the library and picks the receiver that Dsp opens below.
  Usb.Unload();

#ifndef _WIN32
  setenv("NOXA_SOUND_CARD_FOLDER", ".", 1);
#endif
  // Declared before Dsp, so it is destroyed after it.
  const ScratchFolder Folder;
  LiveReceiver Dsp;
  ASSERT_EQ(Dsp.Open(Serial), 0u);
  Dsp.Configure(1, 98'450'000);
  Dsp.TuneFm(Rx0, 50'000);
  const Reply Devices = Dsp.Send(DspCmdGetAudioOutDevices);
  EXPECT_GE(Devices.As<uint8_t>(), 1);
  EXPECT_NE(Devices.As<char>(1), '\0');
  const Reply Started = Dsp.Send(DspCmdStart, StartRecord{1, 0, 0, 1, AudioStreamOff});
  ASSERT_EQ(Started.Result, 0);
  EXPECT_EQ(Started.Bytes, Pack(StartReply{"MIRUX", "1.2"}));
  Dsp.Send(DspCmdSetRxOutVolume, RxOutVolumeRecord{Rx0, 0, 1, 1});

  RecHeaderRecord Header{};
  Header.Type = RecTypeAudio;
  ASSERT_EQ(Dsp.Send(DspCmdStartRecording, Header, u"heard000.wav").Result, 0);
  EXPECT_TRUE(Eventually([&] { return Dsp.StationName(Rx0) == sim::FmRdsName; }));
  // These waits gather enough sound before the stop: ExpectTheFmStation needs over 12000 frames
  // from the recording as well as from the card.
  EXPECT_TRUE(Eventually([&] { return Dsp.Send(DspCmdGetPlayRecTime).As<uint32_t>() > 1500; }));
  EXPECT_TRUE(Eventually([&] { return PlayedSound().size() > 60000; }));
  EXPECT_EQ(Dsp.Send(DspCmdGetWBFmStereo, Rx0).As<uint8_t>(), 1);
  EXPECT_EQ(Dsp.Send(DspCmdGetHwCallbackStatus).As<uint32_t>(), 0u);
  EXPECT_EQ(Dsp.Send(DspCmdStopRecording).As<uint32_t>(), 0u);
  Dsp.Send(DspCmdStop);
  Dsp.Send(DspCmdShutdown);

  // The recording is read only after it has been stopped and the library shut down.
  ExpectTheFmStation(SoundIn<int16_t>("heard000.wav", 316));
  ExpectTheFmStation(PlayedSound());
  // Dsp is still in scope, so the handles must be gone through the shutdown command, not through
  // its destructor.
  EXPECT_EQ(Bus.OpenHandles(), 0u);
  EXPECT_EQ(Bus.Violations(), std::vector<std::string>());
}

TEST(System, FindsAStationAtItsOffsetInEachConfigurationAndOnEitherClock) {
  // Indexed by configuration number.
  constexpr float Rates[] = {192000, 384000, 1536000, 3072000, 6144000, 12288000, 24576000};
  sim::Device& Device = EmptyBus().Add();
  // The tones lie 50 kHz above 7.1 MHz and 40 kHz below 60 MHz. Both offsets fit the narrowest
  // rate, 192 kHz, and their different signs and sizes expose a mirrored spectrum or a peak left
  // from before the retune.
  Device.SetStream({sim::Signal::Tones, {{7'150'000, 0.1f}, {59'960'000, 0.1f}}});
  LiveReceiver Dsp;
  ASSERT_EQ(Dsp.Open(), 0u);
  EXPECT_EQ(Dsp.Send(DspCmdGetHwConfCount).Result, 7);

  for (uint32_t Conf = 0; Conf < (OnWindows ? 1 : 7); ++Conf) {
    SCOPED_TRACE(Conf);
    const auto PeakComesTo = [&](double Offset) {
      // The tolerance grows with the rate: about 12 Hz at 192000, 1500 Hz at 24576000.
      return Eventually([&] { return std::abs(Dsp.PeakOffset() - Offset) < Rates[Conf] / 16384; });
    };
    Dsp.Configure(Conf, 7'100'000);
    EXPECT_EQ(Dsp.Send(DspCmdGetInputSampleRate, 0).As<float>(), Rates[Conf]);
    ASSERT_EQ(Dsp.Send(DspCmdStart, WithoutSound).Result, 0);
    EXPECT_TRUE(PeakComesTo(50'000));
    // Sent while the stream runs, so the retune has to work without a restart.
    Dsp.Send(DspCmdSetHwLo, HwLoRecord{0, 60'000'000});
    EXPECT_TRUE(PeakComesTo(-40'000));
    EXPECT_EQ(Dsp.Send(DspCmdGetHwAdcFs).As<uint32_t>(), Conf < 5 ? 98'304'000u : 122'880'000u);
    Dsp.Send(DspCmdStop);
  }
}

TEST(System, ReachesTheFrontEndTheEepromAndTheAccessory) {
  sim::Device& Device = EmptyBus().Add();
  const ScratchFolder Folder;
  LiveReceiver Dsp;
  EXPECT_EQ(Dsp.Open("another"), uint32_t{HwStatusOpenFailed | HwStatusWrongSerial});
  // The same object must open normally after the refused serial.
  ASSERT_EQ(Dsp.Open(), 0u);
  Dsp.Configure(0, 12'288'000);

  Dsp.Send(DspCmdSetHwAttenuator, 3);
  Dsp.Send(DspCmdSetHwAutoBand, true);
  EXPECT_EQ(Device.State().ControlWord, 0x0E00u);
  EXPECT_EQ(Dsp.Send(DspCmdSetHwFreqOffset, 1000).Result, 0);
  EXPECT_EQ(Dsp.Send(DspCmdWriteHwOffsetValue0, -1.5f).Result, 0);
  // The 12 bytes are three four-byte values. The outer two were just written; 10000 is sent by no
  // command here, yet must stand between them.
  EXPECT_EQ(Pack(Device.ReadEeprom(0x4020, 12)), Pack(1000, 10000, -1.5f));

  // The program's folder only has to list the file: the one in the current folder is read.
  WriteFile(TestFolder() / "ztrv1_config.txt", "");
  WriteFile("ztrv1_config.txt", "st name\nui 0\nsi 0\nub 0\nsi 0\n");
  EXPECT_EQ(Dsp.Send(DspCmdGetZtrInfo).Bytes,
            Pack(std::string(sim::AccessoryId), sim::AccessoryFrequency, sim::AccessorySwap));
}

}  // namespace
}  // namespace noxa::test
