#include "dsplib/engine/pilot_pll.h"

#include <numbers>

namespace noxa {
namespace {

using Phasor = std::complex<double>;

constexpr double Interval = 1.0 / AudioRate;  // seconds

// The mean of four errors lies 1.5 of their 4 steps after the first.
constexpr double MeanErrorLead = 1.5 / 4;

/// exp(-j Angle), exact to 1e-8 for the 3 milliradians that a correction can reach.
Phasor SmallTurn(double Angle) { return {1 - Angle * Angle / 2, -Angle}; }

}  // namespace

void PilotPll::TrackPilot(std::span<Complex, AudioBlockFrames> Pilot) noexcept {
  // The carrier turns at the frequency that the block began with, and the loop adds corrections
  // that are too small to need a sine.
  const double StartFrequency = PilotLoopFilter.Frequency();
  const Phasor Turn =
      std::polar(1.0, -(2 * std::numbers::pi * PilotFrequency + StartFrequency) * Interval);
  Phasor Carrier = std::polar(1.0, -PilotPhase);
  double Lead = 0;  // the first error has no slope: a reset or a pause may lie before it

  for (Complex& Sample : Pilot) {
    const Phasor Input = Sample;
    const double Magnitude = std::sqrt(Input.real() * Input.real() + Input.imag() * Input.imag());
    const double LastError = PilotError;
    if (Magnitude > 0) PilotError = (Input * (1 / Magnitude) * Carrier).imag();

    const double MeanError = (1 + Lead) * PilotError - Lead * LastError;
    const double Correction = (PilotLoopFilter.Update(MeanError) - StartFrequency) * Interval;
    Carrier = Carrier * Turn * SmallTurn(Correction);
    Sample = NextCarrier;
    NextCarrier = Complex(Carrier);
    Lead = MeanErrorLead;
  }
  PilotPhase = -std::arg(Carrier);
}

void PilotPll::ResetPilotPll() {
  PilotLoopFilter.Reset();
  PilotPhase = 0;
}

}  // namespace noxa
