/*
 * Loads, opens, configures and runs the hardware through its module, and keeps the pipeline's
 * layout in step with the chosen configuration. Load comes first, then OpenHardware. DescribeConf
 * must have filled the table entry for a configuration before SelectConf can use its layout.
 * Failures of opening and starting are returned as status bits.
 */
#include "dsplib/frame/hardware_host.h"

#include <cstdio>
#include <cstring>
#include <thread>

namespace noxa {
namespace {

constexpr uint32_t AllStatusBits = ~0u;
constexpr uint32_t TwoStreamConfs = 8;  // a GANTO's first configurations
constexpr auto ConfSettlingTime = std::chrono::milliseconds(500);

// A module is not told how large its buffers are, so it gets far more than the library keeps.
constexpr size_t RoomForModule = 1024;

}  // namespace

void HardwareHost::Load(uint16_t Model) {
  HwModel = Model;
  HwLoFrequency = {};
  // The result is not needed: entries that were not bound fail when called, and that shows up in
  // the status on opening.
  Module.LoadExtIoModule(Model);
}

uint32_t HardwareHost::OpenHardware(const WantedHardware& Wanted, IqCallback Callback) {
  // Two zero ids mean that no device is wanted, and the module is not called.
  if (Wanted.HwVendorId == 0 && Wanted.HwModel == 0) return 0;
  Module.SetCallbackNoxa(Callback);
  const uint32_t Status = InitHardware();

  Module.Send(ExtIoSetEepromWriteEnable, Wanted.EepromWriteEnable);
  // A particular device is selected only while EEPROM writing is off. With it on, the wanted ids
  // and serial number are not sent.
  if (!Wanted.EepromWriteEnable) {
    DeviceSelection Selection = {Wanted.HwVendorId, Wanted.HwModel, {}};
    std::ranges::copy(Wanted.SerialNumber, Selection.SerialNumber);
    Module.Send(ExtIoSelectDevice, Selection);
  }

  if (Module.OpenHW() != 1) return Status | HwStatusOpenFailed | ExplainOpenFailure();
  // An open device whose version cannot be read is reported with every status bit set.
  return ReadHwVersionText() ? Status : AllStatusBits;
}

uint32_t HardwareHost::InitHardware() {
  char Name[RoomForModule] = {};
  char Model[RoomForModule] = {};
  int32_t DataFormat = 0;
  const bool Initialised = Module.InitHW(Name, Model, &DataFormat) == 1;
  std::memcpy(Names.HwName, Name, sizeof Names.HwName);
  // This text stays only until the device opens; ReadHwVersionText then writes over its start.
  std::memcpy(Names.HwVersionText, Model, sizeof Names.HwVersionText);
  if (!Initialised) return HwStatusInitFailed;
  return DataFormat == ExtIoSampleTypeFloat32 ? 0 : HwStatusWrongSampleType;
}

uint32_t HardwareHost::ExplainOpenFailure() {
  // A module that gives no reason is treated as if it had reported an I/O error.
  switch (Module.Fetch(ExtIoGetOpenError).value_or(OpenIoError)) {
    case OpenIoError:
      return HwStatusOpenFailed;
    case OpenWrongIds:
      return HwStatusWrongIds;
    case OpenWrongSerial:
      return HwStatusWrongSerial;
    default:
      return HwStatusInitFailed;
  }
}

// The text is the first digit of each number, around a point.
bool HardwareHost::ReadHwVersionText() {
  char* Text = Names.HwVersionText;
  const auto Version = Module.Fetch(ExtIoReadHwVersion);
  if (Version) {
    // Versions 12 and 3 give "1.3", which keeps the text at three characters and its terminator.
    Text[0] = std::to_string((*Version)[0]).front();
    Text[1] = '.';
    Text[2] = std::to_string((*Version)[1]).front();
  }
  Text[3] = '\0';
  return Version.has_value();
}

uint32_t HardwareHost::StartHardware() {
  // The pipeline must be ready before the module starts, since callbacks may arrive at once.
  const bool CallbacksFit = Pipeline.Start(HwModel == ProductIdMirux);
  const bool Started = Module.StartHW(HwLoFrequency.data());
  return Started && CallbacksFit ? 0 : HwStatusStartFailed;
}

void HardwareHost::StopHardware() {
  // The pipeline stops before the module for the same reason: callbacks may still come until
  // StopHW returns.
  Pipeline.Stop();
  Module.StopHW();
}

std::optional<HardwareHost::ConfDescription> HardwareHost::DescribeConf(uint32_t NConfIdx) {
  if (NConfIdx >= MaxConfs) return std::nullopt;
  int32_t NumChannels = 0;
  int32_t Rates[RoomForModule] = {};
  int32_t Samples[RoomForModule] = {};
  char Text[RoomForModule] = {};
  if (!Module.GetHwConfInfo(NConfIdx, &NumChannels, Rates, Samples, Text)) return std::nullopt;
  Text[ExtIoTextBytes] = '\0';

  // Too many channels are remembered too, so that SelectConf refuses them.
  CallbackLayout& Layout = HwConfInfoTable[NConfIdx];
  // A negative count turns into a very large one and is refused by the same test.
  Layout.ChannelCount = static_cast<uint32_t>(NumChannels);
  if (Layout.ChannelCount > DspMaxChannels) return std::nullopt;
  auto& Shares = Layout.SamplesPerCallback;
  for (size_t Index = 0; Index < DspMaxChannels; ++Index) {
    Shares[Index] = std::max(Samples[Index], 0);
  }
  // Two streams of 512 samples each are described to the host as one channel of 1024.
  if (HasTwoStreams(NConfIdx) && NumChannels == 2) Layout = {1, {Shares[0] + Shares[1]}};
  return ConfDescription{uint32_t(Layout.ChannelCount), Text};
}

bool HardwareHost::SelectConf(uint32_t NConfIdx) {
  if (NConfIdx >= MaxConfs) return false;
  const CallbackLayout& Layout = HwConfInfoTable[NConfIdx];
  if (Layout.ChannelCount > DspMaxChannels) return false;

  const bool Ganto = HwModel == ProductIdGanto;
  Pipeline.SetLayout(Layout, Ganto);
  if (!Module.SetHwConf(NConfIdx)) return false;

  // To the host the two streams are one channel; the hardware delivers them as two.
  if (HasTwoStreams(NConfIdx) && Layout.ChannelCount == 1) {
    // Undoes the merging in DescribeConf: 1024 samples become two shares of 512.
    const size_t Half = Layout.SamplesPerCallback[0] / 2;
    Pipeline.SetLayout({2, {Half, Half}}, Ganto);
  }
  Pipeline.SetCombining(HasTwoStreams(NConfIdx));
  // Blocks the caller for half a second, so that the hardware can settle before the next command.
  std::this_thread::sleep_for(ConfSettlingTime);
  return true;
}

bool HardwareHost::HasTwoStreams(uint32_t NConfIdx) const {
  return HwModel == ProductIdGanto && NConfIdx < TwoStreamConfs;
}

}  // namespace noxa
