#pragma once

#include <span>

#include "dsplib/engine/mode_settings.h"
#include "primitives/iir.h"

namespace noxa {

/// Resonators that sharpen a CW tone, one for each kind of CW mode.
class CwPeakFilter {
 public:
  /// The pitches are taken from Settings now, and stay until the next call. QfactorIdx is limited
  /// to 0 (wide) to 100 (sharp).
  void SetCwResonator(bool On, int32_t QfactorIdx, const ModeSettings& Settings);

  /// In place, on filtered baseband. Other modes than CW pass.
  void ApplyCwPeakFilter(std::span<Complex> Baseband, DemodMode Mode) noexcept;

 private:
  bool CwResonatorOn = false;
  Iir<Complex> AtPitch;
  Iir<Complex> AtNarrowPitch;
  Iir<Complex> AtShift;
};

}  // namespace noxa
