/*
 * A hardware module that does nothing itself: it answers from the ScriptedHardware that
 * AttachHardware handed over and notes the calls that act in its Calls. The callback that the
 * library registers goes into the same script, where the test finds it to deliver samples.
 */
#include <algorithm>
#include <cstring>

#include "tests/support/scripted_hardware.h"

namespace {

// Null until AttachHardware, which must therefore come before any other export that uses it. The
// test owns the script and must keep it alive.
noxa::test::ScriptedHardware* Script;

void Log(const std::string& Name, auto... Numbers) {
  // Appends each number after a space, cut to an integer: 7100000.0 after "StartHW" gives "StartHW
  // 7100000".
  Script->Calls.push_back((Name + ... + (" " + std::to_string(int64_t(Numbers)))));
}

}  // namespace

void AttachHardware(noxa::test::ScriptedHardware* Hardware) { Script = Hardware; }

bool NOXA_API InitHW(char* Name, char* Model, int32_t* Type) {
  Log("InitHW");
  std::strcpy(Name, "SCRIPTED");
  std::strcpy(Model, "1");
  *Type = Script->SampleType;
  return Script->InitResult;
}

int32_t NOXA_API SetCallbackNoxa(IqCallback Callback) {
  Script->Callback = Callback;
  return 0;
}

bool NOXA_API OpenHW() {
  Log("OpenHW");
  return Script->OpenResult;
}

int32_t NOXA_API GetHwConfNum() { return int32_t(Script->Confs.size()); }

bool NOXA_API GetHwConfInfo(int32_t Conf, int32_t* NumChannels, int32_t* Rates,
                            int32_t* ChannelSamples, char* Description) {
  if (Conf >= GetHwConfNum()) return false;
  *NumChannels = int32_t(Script->Confs[Conf].size());
  // All channels share the one scripted rate; the caller's arrays must have room for every channel
  // of the configuration.
  std::fill_n(Rates, *NumChannels, Script->Rate);
  std::ranges::copy(Script->Confs[Conf], ChannelSamples);
  std::strcpy(Description, "scripted");
  return true;
}

bool NOXA_API SetHwConf(int32_t Conf) {
  Log("SetHwConf", Conf);
  return Script->SetConfResult;
}

bool NOXA_API StartHW(double* LoFrequencies) {
  // Only the first channel's frequency is noted, even if there are more.
  Log("StartHW", LoFrequencies[0]);
  return Script->StartResult;
}

int32_t NOXA_API SetHWLO(int32_t Channel, double Hz) {
  Log("SetHWLO", Channel, Hz);
  return 0;
}

bool NOXA_API Cmd_ExtIO(int32_t Command, void* Data, int32_t* Length) {
  Log("Cmd_ExtIO", Command);
  // The handler gets the caller's length by reference, so what it writes there goes straight back;
  // Length must not be null.
  return Script->OnCommand(Command, static_cast<uint8_t*>(Data), *Length);
}

void NOXA_API StopHW() { Log("StopHW"); }
void NOXA_API CloseHW() { Log("CloseHW"); }
// The queries from here on leave no note, so asking them does not change Calls.
int32_t NOXA_API GetHWSR(int32_t) { return Script->Rate; }
int32_t NOXA_API GetHwConf() { return 0; }
double NOXA_API GetHWLO(int32_t) { return 0; }
