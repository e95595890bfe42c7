#include <atomic>

#include "standins/drm/drm_script.h"

namespace noxa {
namespace {

std::atomic<DrmScript*> CurrentScript;

}  // namespace

void NOXA_CDECL SetDrmScript(DrmScript* Script) { CurrentScript = Script; }

int32_t NOXA_CDECL DrmCdLibInit(DrmInitRecord*, uint32_t Value) {
  if (DrmScript* Script = CurrentScript) Script->OnInit(Value);
  return 0;
}

void NOXA_CDECL DrmCdLibClearControl(DrmControlRecord* Control) { *Control = {}; }

int32_t NOXA_CDECL DrmCdLibProcess(DrmControlRecord* Control, int16_t* In, int32_t InCount,
                                   DrmAudioPair* Out, int32_t* OutCount, DrmResultRecord* Result) {
  const DrmCall Call{*Control, std::span(In, InCount),
                     std::span<DrmAudioPair, DrmFramePairs>(Out, DrmFramePairs), *OutCount,
                     *Result};
  Control->ResetRequest = 0;
  *OutCount = 0;
  Result->Valid = 0;
  DrmScript* Script = CurrentScript;
  return Script ? Script->OnProcess(Call) : 0;
}

int32_t NOXA_CDECL DrmCdLibDone() {
  if (DrmScript* Script = CurrentScript) Script->OnDone();
  return 0;
}

}  // namespace noxa
