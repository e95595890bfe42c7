// Filters as their formulas have them, one sample at a time and in double precision.
#pragma once

#include <span>
#include <vector>

#include "primitives/samples.h"

namespace noxa::test {

using Wide = std::complex<double>;
using WideSignal = std::vector<Wide>;

template <class Samples>
WideSignal Widen(const Samples& In) {
  return WideSignal(std::begin(In), std::end(In));
}

void Append(WideSignal& To, const WideSignal& More);

/// The largest magnitude, and the largest difference. NaN and unequal lengths count as infinite.
double Peak(const WideSignal& In);
double LargestError(const WideSignal& Actual, const WideSignal& Expected);

struct PlainOscillator {
  /// Multiplies In by the tone's next samples.
  WideSignal Mix(WideSignal In);

  double Frequency = 0;  // cycles per sample
  double Phase = 0;      // cycles
};

struct PlainFir {
  /// Keeps every Factor-th output, starting with the first.
  WideSignal Process(const WideSignal& In, size_t Factor = 1);

  WideSignal Taps;
  WideSignal Line = WideSignal(Taps.size());
};

PlainFir PlainHalfBand();

/// Shifts Frequency to 0 Hz, runs y[n] = x[n] - x[n-1] + Pole y[n-1], and shifts back.
struct PlainNotch {
  WideSignal Process(const WideSignal& In, double Frequency, double Pole);

  PlainOscillator Tone{};
  Wide State{};
};

struct PlainBlanker {
  WideSignal Process(const WideSignal& Block, double Threshold);

  double KeepMag, TakeMag, KeepIq, TakeIq;
  double MeanMag = 0;
  Wide MeanIq{};
};

}  // namespace noxa::test
