#pragma once

#include <optional>
#include <span>
#include <vector>

#include "dsplib/engine/mode_settings.h"
#include "dsplib/engine/rate_plan.h"
#include "primitives/overlap_save.h"

namespace noxa {

/// The new samples of a filter step. A side that the mode does not use is empty.
struct FilteredStep {
  std::span<Complex> FilteredA;  ///< The passband; in ECSS, the upper side.
  std::span<Complex> FilteredB;  ///< The lower side of ECSS.
};

/// The passband at the processing rate, or the two of ECSS. Delays by half of the plan's taps.
class ChannelFilter {
 public:
  /// Must come before the first step and follow each change of plan. Changes nothing if it throws.
  void DesignPassband(const RatePlan& Plan, Band Passband, std::optional<Band> LowerSide);

  /// Input is the plan's NewSamples. The result is valid until the next step or design.
  FilteredStep FilterBlock(std::span<const Complex> Input, const ModeSettings& Settings,
                           float Gain) noexcept;

  /// The amplitude of a tone at the centre of the passband, from the step as it is by now; of two
  /// sides, the sum.
  float Amplitude(const FilteredStep& Step) const noexcept;

 private:
  static constexpr size_t SmallFftSize = 4096;
  static constexpr size_t LargeFftSize = 16384;
  static constexpr size_t MaxTaps = 4096;

  struct Side {
    Side() = default;
    Side(OverlapSave& Frames, const RatePlan& Plan, Band Passband);

    /// Correlates the middle of the frame with the filter's own impulse response.
    float Amplitude() const noexcept;

    OverlapSave::Response PassbandSpectrum;
    std::vector<Complex> LevelKernel;
    std::vector<Complex> Frame;
  };

  OverlapSave& FramesOf(size_t FftSize) {
    return FftSize == LargeFftSize ? LargeFrames : SmallFrames;
  }

  OverlapSave SmallFrames{SmallFftSize};
  OverlapSave LargeFrames{LargeFftSize};
  std::vector<Complex> FilterHistory = std::vector<Complex>(MaxTaps);  // shared by all plans
  Side SideA;
  Side SideB;
};

}  // namespace noxa
