/*
 * Makes complex tones by repeated multiplication in double. Each block starts afresh from Phase,
 * so the rounding errors of those products do not build up from block to block.
 */
#include "primitives/oscillator.h"

#include <numbers>

namespace noxa {

std::complex<double> UnitPhasor(double Cycles) {
  return std::polar(1.0, 2 * std::numbers::pi * Cycles);
}

void FillGeometric(std::complex<double> First, std::complex<double> Ratio,
                   std::span<Complex> Out) noexcept {
  for (Complex& Term : Out) {
    Term = Complex(First);
    First *= Ratio;
  }
}

void Oscillator::SetFrequency(double CyclesPerSample) noexcept {
  // The result lies within -0.5 to 0.5: 0.75 becomes -0.25, the same tone once sampled.
  Frequency = std::isfinite(CyclesPerSample) ? std::remainder(CyclesPerSample, 1.0) : 0;
}

void Oscillator::Mix(std::span<const Complex> In, std::span<Complex> Out) noexcept {
  auto Tone = UnitPhasor(Phase);
  const auto Step = UnitPhasor(Frequency);
  for (size_t N = 0; N < In.size(); ++N, Tone *= Step) Out[N] = In[N] * Complex(Tone);
  Advance(In.size());
}

void Oscillator::Generate(size_t Stride, std::span<Complex> Out) noexcept {
  FillGeometric(UnitPhasor(Phase), UnitPhasor(Frequency * double(Stride)), Out);
  Advance(Stride * Out.size());
}

void Oscillator::Advance(size_t Samples) noexcept {
  Phase += Frequency * double(Samples);
  // Keeps the phase from 0 up to 1 for negative frequencies too: -0.15 becomes 0.85.
  Phase -= std::floor(Phase);
}

}  // namespace noxa
