/*
 * Makes test signals and measures them. Tones come from a rotating phasor and noise from a seeded
 * generator, so a signal can be repeated. ToneAmplitude correlates a signal with one frequency
 * under a window, while SinadDb fits a sine and compares it with all that remains.
 */
#include "tests/support/signals.h"

#include <numbers>
#include <random>
#include <utility>

namespace noxa::test {
namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

/// exp(j 2 pi Frequency n / Rate) for n = 0, 1, 2 ... without a sine a sample, which is slow under
/// emulation.
class Phasor {
 public:
  Phasor(double Frequency, double Rate) : Step(std::polar(1.0, TwoPi * Frequency / Rate)) {}
  // Returns the value before the turn, so the first one is exactly 1.
  std::complex<double> Next() { return std::exchange(Value, Value * Step); }

 private:
  std::complex<double> Step;
  std::complex<double> Value = 1;
};

}  // namespace

Signal Tone(size_t Count, double Frequency, double Rate, double Amplitude) {
  Signal Samples(Count);
  Phasor Carrier(Frequency, Rate);
  for (Complex& Sample : Samples) Sample = Complex(Amplitude * Carrier.Next());
  return Samples;
}

Signal Noise(size_t Count, double Rms, unsigned Seed) {
  std::mt19937 Random(Seed);
  // Real and imaginary part each carry half the power, hence the root of 2.
  std::normal_distribution<float> Gauss(0, float(Rms / std::numbers::sqrt2));
  Signal Samples(Count);
  // Braces fix the order of the two draws, real part first, which a function call would leave
  // open.
  for (Complex& Sample : Samples) Sample = {Gauss(Random), Gauss(Random)};
  return Samples;
}

Signal operator+(Signal A, const Signal& B) {
  // A sets the length: a longer B is cut, and a shorter one makes at() throw.
  for (size_t N = 0; N < A.size(); ++N) A[N] += B.at(N);
  return A;
}

std::vector<float> Left(std::span<const Complex> Audio) {
  std::vector<float> Side;
  for (const Complex Frame : Audio) Side.push_back(Frame.real());
  return Side;
}

std::vector<float> Right(std::span<const Complex> Audio) {
  std::vector<float> Side;
  for (const Complex Frame : Audio) Side.push_back(Frame.imag());
  return Side;
}

double Db(double Ratio) { return 20 * std::log10(Ratio); }

double ToneAmplitude(std::span<const Complex> Samples, double Frequency, double Rate) {
  Phasor Reference(-Frequency, Rate);
  // Makes one turn over the whole signal, as the window's cosine does.
  Phasor Turn(1, double(Samples.size()));
  std::complex<double> Sum;
  for (const Complex Sample : Samples) {
    const std::complex<double> X = Turn.Next();
    // The four-term Blackman-Harris window. The powers of X have the cosines of one, two and three
    // turns as their real parts, so one phasor serves all three.
    const double Window = (0.35875 - X * (0.48829 - X * (0.14128 - X * 0.01168))).real();
    Sum += Window * Reference.Next() * std::complex<double>(Sample);
  }
  // The window's mean is its constant term, 0.35875, so dividing by it gives the tone's amplitude
  // itself. Frequency need not fit the signal's length in whole cycles.
  return std::abs(Sum) / (0.35875 * double(Samples.size()));
}

double ToneAmplitude(std::span<const float> Audio, double Frequency, double Rate) {
  // A real tone splits into halves at plus and minus Frequency, and only one of them is measured.
  return 2 * ToneAmplitude(Signal(Audio.begin(), Audio.end()), Frequency, Rate);
}

double SinadDb(std::span<const float> Audio, double Frequency, double Rate) {
  std::vector<double> Rest(Audio.begin(), Audio.end());
  const auto Count = double(Rest.size());
  std::complex<double> Fitted;
  // Sine, cosine and constant are nearly orthogonal, so a few rounds reach the least-squares fit.
  for (int Round = 0; Round < 8; ++Round) {
    Phasor Analysis(-Frequency, Rate), Synthesis(Frequency, Rate);
    std::complex<double> Sine;
    double Mean = 0;
    for (const double Value : Rest) {
      Sine += 2 * Value / Count * Analysis.Next();
      Mean += Value / Count;
    }
    // Takes this round's fit out of Rest, so the next round finds only the error that is left, and
    // Fitted gathers the sum.
    for (double& Value : Rest) Value -= Mean + (Sine * Synthesis.Next()).real();
    Fitted += Sine;
  }
  double RestPower = 0;
  for (const double Value : Rest) RestPower += Value * Value / Count;
  // A sine of amplitude 1 has power 0.5; with 0.005 left over that is 20 dB. The constant part has
  // been removed and counts as neither.
  return 10 * std::log10(std::norm(Fitted) / 2 / RestPower);
}

}  // namespace noxa::test
