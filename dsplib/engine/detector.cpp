/*
 * Turns a filtered step into one block of real audio, by a method that depends on the mode. Detect
 * clears the block first, because the sideband detectors add to it, which lets ECSS sum its two
 * sides. Muted blocks and modes without a detector here stay silent. Narrow CW arrives at a lower
 * rate and is interpolated at the end.
 */
#include "dsplib/engine/detector.h"

#include <numbers>

#include "primitives/filter_design.h"
#include "primitives/kernels.h"
#include "primitives/shared_table.h"

namespace noxa {
namespace {

// A deviation of 5000 Hz gives 0.7 of full scale.
constexpr float NfmScale = float(0.7 * AudioRate / (2 * std::numbers::pi * 5000));

constexpr double InterpLowpassHz = 2500;  // both sides together

// The two sidebands are detected alike but for the sign.
constexpr float ReMinusIm = 1;
constexpr float ImMinusRe = -1;

/// The same in every receiver, which share it.
struct InterpDesign : AudioFir::Design {};

std::shared_ptr<const InterpDesign> SharedInterpLowpass() {
  const KernelSet& Kernels = FastestKernels();
  return ShareTable<InterpDesign>(AudioFir::MaxTaps, Kernels, [&] {
    return InterpDesign{AudioFir::DesignTaps(
        WindowedSinc(InterpLowpassHz / AudioRate, NuttallWindow(AudioFir::MaxTaps)), Kernels)};
  });
}

// A tone gives cosine minus sine, a real tone sqrt(2) times as strong. This holds on either side
// of 0 Hz, so the passband must already have removed the unwanted side.
float Combine(Complex Sample, float Sign) { return Sign * (Sample.real() - Sample.imag()); }

void AddSideband(std::span<const Complex> In, float Sign, std::span<float> Audio) {
  for (size_t N = 0; N < In.size(); ++N) Audio[N] += Combine(In[N], Sign);
}

/// As AddSideband, from a lower rate: the samples in between stay as they are.
void SpreadSideband(std::span<const Complex> In, float Sign, std::span<float> Audio) {
  // With 256 samples in and 1024 out, the factor is 4 and the values land on 0, 4, 8 and so on. In
  // must not be empty.
  const size_t Factor = Audio.size() / In.size();
  for (size_t N = 0; N < In.size(); ++N) Audio[N * Factor] += Combine(In[N], Sign);
}

}  // namespace

Detector::Detector() : InterpLowpass(SharedInterpLowpass()) {}

void Detector::Detect(const FilteredStep& Step, const ModeSettings& Settings, bool Muted,
                      std::span<float, AudioBlockFrames> Audio) noexcept {
  std::ranges::fill(Audio, 0.0f);
  if (!Muted) RunDetector(Step, Settings, Audio);
  // The zeros between the spread samples leave images of the tone around multiples of the lower
  // rate, which the low-pass takes out. It also runs on muted blocks, so that its history fades
  // into silence.
  if (Settings.Mode == DemodModeCwNarrow) InterpLowpass.Process(Audio);
}

void Detector::RunDetector(const FilteredStep& Step, const ModeSettings& Settings,
                           std::span<float, AudioBlockFrames> Audio) noexcept {
  const float CwSign = Settings.CwReverseActive ? ReMinusIm : ImMinusRe;
  switch (Settings.Mode) {
    case DemodModeCw:
      return AddSideband(Step.FilteredA, CwSign, Audio);
    case DemodModeCwNarrow:
      return SpreadSideband(Step.FilteredA, CwSign, Audio);
    case DemodModeCwUpper:
    case DemodModeUsb:
    case DemodModeRtty:
      return AddSideband(Step.FilteredA, ReMinusIm, Audio);
    case DemodModeCwLower:
    case DemodModeLsb:
      return AddSideband(Step.FilteredA, ImMinusRe, Audio);
    case DemodModeEcss:
      if (Settings.EcssMode > EcssBoth) return;
      // A side that the filter step left empty adds nothing, so the same two calls serve one
      // sideband or both.
      AddSideband(Step.FilteredA, ReMinusIm, Audio);
      return AddSideband(Step.FilteredB, ImMinusRe, Audio);
    case DemodModeAm:
    case DemodModeSam:
    case DemodModeAmDcFirst:
      // The magnitude does not depend on the carrier's phase. It leaves the carrier as DC, for the
      // audio stages to remove.
      return Magnitude(Step.FilteredA, Audio);
    case DemodModeNfm:
      // At 5000 Hz of deviation the phase turns 0.654 radians a sample, which the scale of about
      // 1.07 makes 0.7.
      return PhaseSteps(Step.FilteredA, NfmPrevious, NfmScale, Audio);
    case DemodModeDrm:
    case DemodModeWbfm:
    case DemodModeNone:
      return;
  }
}

}  // namespace noxa
