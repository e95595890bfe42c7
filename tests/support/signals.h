// Test signals and measurements, in double precision. Frequencies and rates are in Hz.
#pragma once

#include <span>
#include <vector>

#include "primitives/samples.h"

namespace noxa::test {

using Signal = std::vector<Complex>;

/// Amplitude * exp(j 2 pi Frequency n / Rate)
Signal Tone(size_t Count, double Frequency, double Rate, double Amplitude);

/// White Gaussian noise, the same for the same seed; Rms counts I and Q together.
Signal Noise(size_t Count, double Rms, unsigned Seed = 1);

Signal operator+(Signal A, const Signal& B);

std::vector<float> Left(std::span<const Complex> Audio);
std::vector<float> Right(std::span<const Complex> Audio);

/// 20 log10
double Db(double Ratio);

/// The amplitude of one frequency, under a window that keeps others 90 dB away beyond four bins.
double ToneAmplitude(std::span<const Complex> Samples, double Frequency, double Rate);
double ToneAmplitude(std::span<const float> Audio, double Frequency, double Rate = AudioRate);

/// The best-fitting sine of this frequency against all else but a constant, in dB.
double SinadDb(std::span<const float> Audio, double Frequency, double Rate = AudioRate);

}  // namespace noxa::test
