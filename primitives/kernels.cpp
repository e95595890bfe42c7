/*
 * Turns spans into pointers and a count and passes them to the chosen kernel set. Lengths are not
 * compared, so the span that gives the count sets how far the others are read or written. What
 * runs on between blocks, Previous in PhaseSteps and Weights in LeakyLms, belongs to the caller.
 */
#include "primitives/kernels.h"

namespace noxa {

void Multiply(std::span<const Complex> A, std::span<const Complex> B, std::span<Complex> Out,
              const KernelSet& Kernels) noexcept {
  Kernels.Multiply(A.data(), B.data(), A.size(), Out.data());
}

Complex Dot(std::span<const Complex> A, std::span<const Complex> B,
            const KernelSet& Kernels) noexcept {
  Complex Sum;
  Kernels.Dot(A.data(), B.data(), A.size(), Sum);
  return Sum;
}

void Magnitude(std::span<const Complex> In, std::span<float> Out,
               const KernelSet& Kernels) noexcept {
  Kernels.Magnitude(In.data(), In.size(), Out.data());
}

void Argument(std::span<const Complex> In, std::span<float> Out,
              const KernelSet& Kernels) noexcept {
  Kernels.Argument(In.data(), In.size(), Out.data());
}

void PhaseSteps(std::span<const Complex> In, Complex& Previous, float Scale, std::span<float> Out,
                const KernelSet& Kernels) noexcept {
  Kernels.PhaseSteps(In.data(), In.size(), Previous, Scale, Out.data());
  // Updated after the kernel has used the old value. An empty block leaves it alone, as there is
  // no last sample to take.
  if (!In.empty()) Previous = In.back();
}

void ToAudioFrames(std::span<const Complex> In, std::span<AudioFrame> Out,
                   const KernelSet& Kernels) noexcept {
  Kernels.ToAudioFrames(In.data(), In.size(), Out.data());
}

void LeakyLms(std::span<const float> Line, std::span<const float> Wanted, float Leak, float Step,
              std::span<float> Weights, std::span<float> Estimate,
              const KernelSet& Kernels) noexcept {
  // Wanted sets the count, so 256 samples with 64 weights need a Line of 319.
  Kernels.LeakyLms(Line.data(), Wanted.data(), Wanted.size(), Leak, Step, Weights.data(),
                   Weights.size(), Estimate.data());
}

}  // namespace noxa
