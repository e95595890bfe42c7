#include "extio/hardware_module.h"

#include <filesystem>

#include "extio/device_search.h"
#include "platform/folders.h"

namespace noxa::extio {
namespace {

using Phase = StreamWorker::Phase;

bool IsChannel(int32_t Channel) { return Channel >= 0 && Channel < ExtIoMaxChannels; }

/// The folders above it belong to the host application, and are not made here.
void CreateUserFolder() {
  const std::filesystem::path Documents = platform::DocumentsFolder();
  if (Documents.empty()) return;
  std::error_code Ignored;
  std::filesystem::create_directory(Documents / "Noxa" / "Kyrosta" / "ExtIO", Ignored);
}

}  // namespace

void HardwareModule::Init() {
  Close();
  Selection.reset();
  Front.SetDefaults();
  CreateUserFolder();
}

void HardwareModule::RegisterCallback(IqCallback Callback, CallbackMode NewMode) {
  Stream.Callback = Callback;
  Mode = NewMode;
  Front.GenericHost = Mode != CallbackMode::Noxa;
}

bool HardwareModule::Open() {
  Close();
  Error.Clear();
  Memory.ClearCache();
  SearchResult = FindAndOpenDevice(WantedDevice(), Device);
  if (SearchResult != OpenFound || !Clock.Load()) {
    Device.Handle.Close();
    return Error.Fail(ExtIoErrorOpen);
  }

  // The receiver is of use even when these requests fail.
  Front.ReadHardwareId();
  Memory.ReadEepromParams();
  Memory.SetEepromWriteLock(Memory.EepromWriteEnable);

  Design.Reset();
  Tuning.Reset(Memory.Cached().FreqOffsetConv);
  Stream.IqSwap = false;
  return true;
}

void HardwareModule::Close() {
  Stream.Stop();
  Device.Handle.Close();
  Configured = false;
}

bool HardwareModule::SetConf(int32_t Conf) {
  const Phase Now = Stream.Settle();
  if (!DeviceOpen()) return Error.Fail(ExtIoErrorNotOpen);
  if (Now != Phase::Idle) return Error.Fail(ExtIoErrorStreaming);
  if (!FindHwConf(Conf)) return Error.Fail(ExtIoErrorBadHwConf);

  if (Design.NeedsImage(Conf)) Tuning.CurrentChannel = 0;
  Configured = Design.Configure(Conf) && Front.WriteControlWord();
  return Configured;
}

bool HardwareModule::Start(const double* LoFrequencies) {
  const Phase Now = Stream.Settle();
  if (Now == Phase::Streaming) return true;
  if (Now == Phase::Stopping || !Configured || !LoFrequencies) return false;

  const HwConfRecord& Conf = *Design.Conf();
  if (!Tuning.SetStartLo(LoFrequencies[0], Conf.VariableClock)) return Error.Fail(ExtIoErrorTuning);
  return Stream.Start(Conf, Design.StatusPeriod());
}

bool HardwareModule::SetLo(int32_t Channel, double Hz) {
  if (!IsChannel(Channel)) return false;
  const bool VariableClock = Design.Conf() && Design.Conf()->VariableClock;
  return Tuning.SetLo(Channel, Hz, VariableClock) || Error.Fail(ExtIoErrorTuning);
}

double HardwareModule::GetLo(int32_t Channel) {
  if (!IsChannel(Channel)) return 0;
  if (Channel == 0 && Design.IsLoaded()) Tuning.ReadNcoFrequency();
  return Tuning.Lo(Channel);
}

int32_t HardwareModule::SampleRate(int32_t Channel) const {
  return Channel == 0 && Design.Conf() ? Design.Conf()->SampleRate : 0;
}

std::optional<DeviceSelection> HardwareModule::WantedDevice() const {
  if (Mode != CallbackMode::Noxa) return Selection;
  if (Memory.EepromWriteEnable) return std::nullopt;
  return Selection.value_or(DeviceSelection());  // which no device matches
}

}  // namespace noxa::extio
