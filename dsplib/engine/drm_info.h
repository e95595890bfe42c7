#pragma once

#include <array>

#include "dsplib/engine/bounded_text.h"
#include "dsplib/engine/drmdwt.h"

namespace noxa {

struct DrmServiceInfo {
  bool Audio = false;
  bool Multimedia = false;
  BoundedText<2047> ServiceDescData;
};

/// The state of DRM reception as the host shows it, in the ANSI code page. Empty at first.
struct DrmInfo {
  std::array<bool, 4> Flags{};  // the stages of synchronisation reached
  BoundedText<256> Label;
  BoundedText<8> Mode;
  BoundedText<14> Band;
  BoundedText<13> Snr, Interl;
  BoundedText<11> Sdc, MscMode, Protection;
  BoundedText<145> Text;
  std::array<DrmServiceInfo, DrmServiceCount> Services;

  /// What is shown until a signal has been decoded.
  static DrmInfo Waiting() noexcept;

  /// Changes nothing unless the result is valid.
  void BuildDrmInfo(const DrmResultRecord& Result) noexcept;
};

}  // namespace noxa
