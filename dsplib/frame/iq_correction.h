#pragma once

#include <mutex>
#include <optional>
#include <span>

#include "noxa/dsplib/control.h"
#include "primitives/samples.h"

namespace noxa {

/// 2 / (1 + Gain) * exp(-j Phase); none when that is not a number.
std::optional<Complex> ComputeKcorr(double Gain, double Phase);

/// Corrects the second of a GANTO's two streams, and combines both into the first. A setting from
/// the command thread takes effect between two processing passes.
class IqCorrection {
 public:
  void Reset();
  void SetMode(const IqModeRecord& Record);
  void SetKcorr(Complex Factor);

  /// What the setters hold while they write. The processing thread never waits for it: while it is
  /// held, a pass keeps the settings of the pass before.
  [[nodiscard]] std::unique_lock<std::mutex> LockSettings() {
    return std::unique_lock(IqSettingsUpdating);
  }

  /// Processing thread.
  void ConvertIqStreams(std::span<Complex> A, std::span<Complex> B);

 private:
  struct Settings {
    uint32_t Mode = 0;  // IqMode
    bool IqCorrOn = false;
    Complex Kcorr = 1;
  };

  void TakeOverIqSettings();

  std::mutex IqSettingsUpdating;
  Settings Pending;  // guarded by IqSettingsUpdating
  Settings Active;   // of the processing thread
};

}  // namespace noxa
