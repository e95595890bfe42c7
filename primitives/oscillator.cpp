#include "primitives/oscillator.h"

#include <numbers>

namespace noxa {

void Oscillator::SetFrequency(double CyclesPerSample) noexcept {
  Frequency = std::isfinite(CyclesPerSample) ? std::remainder(CyclesPerSample, 1.0) : 0;
}

void Oscillator::Mix(std::span<const Complex> In, std::span<Complex> Out) noexcept {
  auto Tone = std::polar(1.0, 2 * std::numbers::pi * Phase);
  const auto Step = std::polar(1.0, 2 * std::numbers::pi * Frequency);
  for (size_t N = 0; N < In.size(); ++N, Tone *= Step) Out[N] = In[N] * Complex(Tone);
  Phase = std::remainder(Phase + Frequency * static_cast<double>(In.size()), 1.0);
}

}  // namespace noxa
