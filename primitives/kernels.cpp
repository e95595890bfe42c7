#include "primitives/kernels.h"

#include <functional>
#include <numeric>
#include <utility>

namespace noxa {
namespace {

float Angle(Complex Value) { return Value == Complex() ? 0 : std::arg(Value); }

}  // namespace

void Multiply(std::span<const Complex> A, std::span<const Complex> B,
              std::span<Complex> Out) noexcept {
  std::ranges::transform(A, B, Out.begin(), std::multiplies());
}

Complex Dot(std::span<const Complex> A, std::span<const Complex> B) noexcept {
  return std::inner_product(A.begin(), A.end(), B.begin(), Complex());
}

void Magnitude(std::span<const Complex> In, std::span<float> Out) noexcept {
  std::ranges::transform(In, Out.begin(), [](Complex Value) { return std::abs(Value); });
}

void Argument(std::span<const Complex> In, std::span<float> Out) noexcept {
  std::ranges::transform(In, Out.begin(), Angle);
}

void PhaseSteps(std::span<const Complex> In, Complex& Previous, float Scale,
                std::span<float> Out) noexcept {
  for (size_t N = 0; N < In.size(); ++N) {
    Out[N] = Scale * Angle(In[N] * std::conj(std::exchange(Previous, In[N])));
  }
}

void ToAudioFrames(std::span<const Complex> In, std::span<AudioFrame> Out) noexcept {
  constexpr double FullScale = 2147483647;
  for (size_t N = 0; N < In.size(); ++N) {
    Out[N] = {Saturate<int32_t>(In[N].real() * FullScale),
              Saturate<int32_t>(In[N].imag() * FullScale)};
  }
}

void LeakyLms(std::span<const float> Line, std::span<const float> Wanted, float Leak, float Step,
              std::span<float> Weights, std::span<float> Estimate) noexcept {
  for (size_t N = 0; N < Wanted.size(); ++N) {
    Estimate[N] = std::transform_reduce(Weights.begin(), Weights.end(), &Line[N], 0.0f);
    const float Update = 2 * Step * (Wanted[N] - Estimate[N]);
    for (size_t K = 0; K < Weights.size(); ++K)
      Weights[K] = Leak * Weights[K] + Update * Line[N + K];
  }
}

}  // namespace noxa
