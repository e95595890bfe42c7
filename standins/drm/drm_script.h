// The stand-in for drmdwt decodes nothing. Left alone it never reports a signal; a test can give it
// a script to play instead.
#pragma once

#include <span>

#include "dsplib/engine/drmdwt.h"

namespace noxa {

/// One call of DrmCdLibProcess, already answered as if there were no signal.
struct DrmCall {
  DrmControlRecord Control;  // as the caller passed it
  std::span<const int16_t> In;
  std::span<DrmAudioPair, DrmFramePairs> Out;
  int32_t& OutCount;
  DrmResultRecord& Result;
};

class DrmScript {
 public:
  virtual void OnInit(uint32_t Value) = 0;
  /// Returns the result of DrmCdLibProcess.
  virtual int32_t OnProcess(const DrmCall& Call) = 0;
  virtual void OnDone() = 0;

 protected:
  ~DrmScript() = default;
};

/// An export that only the stand-in has. Null ends the script.
extern "C" void NOXA_CDECL SetDrmScript(DrmScript* Script);

}  // namespace noxa
