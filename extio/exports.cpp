#include <algorithm>
#include <cstring>
#include <mutex>

#include "extio/commands.h"
#include "extio/hardware_module.h"
#include "noxa/extio.h"
#include "platform/module_reference.h"

using namespace noxa::extio;

namespace {

noxa::platform::ProcessWide<HardwareModule> Module;

/// Runs the body of an export under the module's lock. An exception gives zero, or false.
template <class Body>
auto Locked(const Body& Run) noexcept -> decltype(Run()) {
  try {
    const std::lock_guard Lock(Module->ExportLock);
    return Run();
  } catch (...) {
    return decltype(Run())();
  }
}

int32_t Register(IqCallback Callback, CallbackMode Mode) {
  Locked([&] { Module->RegisterCallback(Callback, Mode); });
  return 0;
}

}  // namespace

bool NOXA_API InitHW(char* Name, char* Model, int32_t* Type) {
  if (Name) std::strcpy(Name, "MIRUX");
  if (Model) std::strcpy(Model, "1");
  if (Type) *Type = ExtIoSampleTypeFloat32;
  Locked([] { Module->Init(); });
  return true;
}

int32_t NOXA_API SetCallback(IqCallback Callback) {
  return Register(Callback, CallbackMode::Plain);
}

int32_t NOXA_API SetCallbackNoxa(IqCallback Callback) {
  return Register(Callback, CallbackMode::Noxa);
}

int32_t NOXA_API SetCallbackNoGui(IqCallback Callback) {
  return Register(Callback, CallbackMode::NoGui);
}

bool NOXA_API OpenHW() {
  return Locked([] { return Module->Open(); });
}

void NOXA_API CloseHW() {
  Locked([] { Module->Close(); });
}

int32_t NOXA_API GetHwConfNum() { return HwConfTable.size(); }

bool NOXA_API GetHwConfInfo(int32_t Conf, int32_t* NumChannels, int32_t* Rates,
                            int32_t* ChannelSamples, char* Description) {
  if (NumChannels) *NumChannels = 0;
  if (!NumChannels || !Rates || !ChannelSamples || !Description) {
    return Module->Error.Fail(ExtIoErrorNullPointer);
  }
  const HwConfRecord* Record = FindHwConf(Conf);
  if (!Record) return Module->Error.Fail(ExtIoErrorBadHwConf);

  *NumChannels = 1;
  *Rates = Record->SampleRate;
  *ChannelSamples = Record->BlockSamples;
  std::fill_n(Description, ExtIoTextBytes, '\0');
  std::ranges::copy(Record->Desc, Description);
  return true;
}

bool NOXA_API SetHwConf(int32_t Conf) {
  return Locked([&] { return Module->SetConf(Conf); });
}

int32_t NOXA_API GetHwConf() {
  return Locked([] { return Module->Design.CurrentHwConf(); });
}

int32_t NOXA_API GetHWSR(int32_t Channel) {
  return Locked([&] { return Module->SampleRate(Channel); });
}

bool NOXA_API StartHW(double* LoFrequencies) {
  return Locked([&] { return Module->Start(LoFrequencies); });
}

void NOXA_API StopHW() {
  Locked([] { Module->Stream.Stop(); });
}

int32_t NOXA_API SetHWLO(int32_t Channel, double Hz) {
  return Locked([&] { return Module->SetLo(Channel, Hz); }) ? 0 : 1;
}

double NOXA_API GetHWLO(int32_t Channel) {
  return Locked([&] { return Module->GetLo(Channel); });
}

bool NOXA_API Cmd_ExtIO(int32_t Command, void* Data, int32_t* Length) {
  const CommandReply Reply =
      Locked([&] { return RunCommand(*Module, Command, Data, Length ? *Length : 0); });
  if (Length) *Length = Reply.Length;
  return Reply.Ok;
}
