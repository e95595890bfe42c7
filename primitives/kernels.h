// Arithmetic on whole vectors. The spans of one call are equally long, and an output may be an
// input of the same type.
#pragma once

#include <span>

#include "primitives/kernel_set.h"

namespace noxa {

/// Out[n] = A[n] B[n]
void Multiply(std::span<const Complex> A, std::span<const Complex> B, std::span<Complex> Out,
              const KernelSet& Kernels = FastestKernels()) noexcept;

/// The sum of A[n] B[n].
Complex Dot(std::span<const Complex> A, std::span<const Complex> B,
            const KernelSet& Kernels = FastestKernels()) noexcept;

/// Out[n] = |In[n]|
void Magnitude(std::span<const Complex> In, std::span<float> Out,
               const KernelSet& Kernels = FastestKernels()) noexcept;

/// Out[n] = arg In[n], in radians; 0 for 0.
void Argument(std::span<const Complex> In, std::span<float> Out,
              const KernelSet& Kernels = FastestKernels()) noexcept;

/// Out[n] = Scale arg(In[n] conj(In[n - 1])). Previous is the sample before In, and becomes its
/// last.
void PhaseSteps(std::span<const Complex> In, Complex& Previous, float Scale, std::span<float> Out,
                const KernelSet& Kernels = FastestKernels()) noexcept;

/// Out[n] = Saturate(In[n] * 2147483647), the real part on the left.
void ToAudioFrames(std::span<const Complex> In, std::span<AudioFrame> Out,
                   const KernelSet& Kernels = FastestKernels()) noexcept;

/// A leaky least-mean-squares filter. For each n, with u = Line[n .. n + Weights.size()):
///   Estimate[n] = Weights . u
///   Weights = Leak Weights + 2 Step (Wanted[n] - Estimate[n]) u
/// So Line is the Weights.size() - 1 inputs before the block, then the block's. Estimate is no
/// input.
void LeakyLms(std::span<const float> Line, std::span<const float> Wanted, float Leak, float Step,
              std::span<float> Weights, std::span<float> Estimate,
              const KernelSet& Kernels = FastestKernels()) noexcept;

}  // namespace noxa
