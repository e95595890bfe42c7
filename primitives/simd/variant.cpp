// Compiled once for each instruction set, into a table and nothing else that the linker can see.
//
// The linker keeps one copy of an inline function or template instance for the whole library, and
// might keep the one that needs AVX. So all in this folder is in an unnamed namespace and calls
// nothing from outside it, not even a member of std::span or std::complex.
#include "primitives/simd/angles.h"
#include "primitives/simd/arithmetic.h"
#include "primitives/simd/blanker.h"
#include "primitives/simd/fir.h"
#include "primitives/simd/half_band.h"
#include "primitives/simd/notch.h"
#include "primitives/simd/spectra.h"
#include "primitives/simd/stripes.h"
#include "primitives/simd/variants.h"

namespace noxa {
namespace {

consteval KernelSet Collect(const char* Name) {
  return {.Name = Name,
          .Lanes = Lanes,
          .Multiply = Multiply,
          .Dot = Dot,
          .Magnitude = Magnitude,
          .ToAudioFrames = ToAudioFrames,
          .Argument = Argument,
          .PhaseSteps = PhaseSteps,
          .Fir = Fir,
          .LeakyLms = LeakyLms,
          .Transform = Transform,
          .Analyse = Analyse,
          .Convolve = Convolve,
          .ConvolvePairs = ConvolvePairs,
          .Stripe = Stripe,
          .Unstripe = Unstripe,
          .MixAndHalve = MixAndHalve,
          .Halve = Halve,
          .NotchFromRest = NotchFromRest,
          .AddRinging = AddRinging,
          .MeansFromRest = MeansFromRest,
          .BlankImpulses = BlankImpulses};
}

}  // namespace

#if defined(__AVX512F__)
constexpr KernelSet Avx512Kernels = Collect("AVX512");
#elif defined(__AVX2__)
constexpr KernelSet Avx2Kernels = Collect("AVX2");
#else
constexpr KernelSet Sse2Kernels = Collect("SSE2");
#endif

}  // namespace noxa
