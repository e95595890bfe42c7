#include "standins/signals/fm_transmitter.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace noxa::signals {
namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double PilotFrequency = 19000;  // Hz

double ClockFactor(const FmStation& Station) { return 1 + Station.ClockErrorPpm * 1e-6; }

}  // namespace

StereoMultiplex::Phasor::Phasor(double CyclesPerSample)
    : Step(std::polar(1.0, TwoPi * CyclesPerSample)) {}

// Rounding changes the length by less than a thousandth in a year at 384 kS/s.
std::complex<double> StereoMultiplex::Phasor::Next() { return std::exchange(Value, Value * Step); }

StereoMultiplex::StereoMultiplex(const FmStation& Station, double SampleRate)
    : Station(Station),
      Left(Station.Left.Frequency / SampleRate),
      Right(Station.Right.Frequency / SampleRate),
      Pilot(PilotFrequency * ClockFactor(Station) / SampleRate),
      Rds(Station.Rds, RdsBitRate * ClockFactor(Station) / SampleRate) {}

double StereoMultiplex::Next() {
  const double L = Station.Left.Level * Left.Next().imag();
  const double R = Station.Right.Level * Right.Next().imag();
  const std::complex<double> At19 = Pilot.Next(), At38 = At19 * At19, At57 = At38 * At19;
  const double Difference = Station.PilotDeviation == 0 ? 0 : (L - R) * At38.imag();
  return Station.AudioDeviation * (L + R + Difference) / 2 + Station.PilotDeviation * At19.imag() +
         Station.RdsDeviation * Rds.Next() * At57.imag();
}

FmTransmitter::FmTransmitter(const FmStation& Station, double SampleRate)
    : Multiplex(Station, SampleRate), SampleRate(SampleRate) {}

void FmTransmitter::AddTo(std::span<std::complex<float>> Band, float Amplitude, double Offset) {
  for (std::complex<float>& Sample : Band) {
    // The phase is the integral of the frequency. A plain sum of samples would lift the
    // subcarriers, so the curvature is counted too.
    const double Following = Multiplex.Next();
    const double Mean = Current + (Previous - 2 * Current + Following) / 24;
    Previous = std::exchange(Current, Following);
    Phase += (Offset + Mean) / SampleRate;
    if (std::abs(Phase) > 0.5) Phase -= std::round(Phase);
    Sample += std::polar(Amplitude, float(TwoPi * Phase));
  }
}

}  // namespace noxa::signals
