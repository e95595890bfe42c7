/*
 * Reference filters written for clarity, to compare other results with. The oscillator, FIR, notch
 * and blanker keep their state between calls, so a signal may be passed in blocks; the notch
 * builds on the oscillator. LargestError measures how far a result is from the expected one.
 */
#include "tests/support/plain_dsp.h"

#include <numbers>

namespace noxa::test {
namespace {

constexpr double Infinite = std::numeric_limits<double>::infinity();

}  // namespace

void Append(WideSignal& To, const WideSignal& More) {
  To.insert(To.end(), More.begin(), More.end());
}

double Peak(const WideSignal& In) {
  double Largest = 0;
  for (const Wide Sample : In) {
    const double Power = Sample.real() * Sample.real() + Sample.imag() * Sample.imag();
    // std::max would pass over a NaN, since comparisons with it are false, and a broken signal
    // would look quiet.
    if (std::isnan(Power)) return Infinite;
    Largest = std::max(Largest, Power);
  }
  return std::sqrt(Largest);
}

double LargestError(const WideSignal& Actual, const WideSignal& Expected) {
  if (Actual.size() != Expected.size()) return Infinite;
  WideSignal Errors = Actual;
  for (size_t N = 0; N < Errors.size(); ++N) Errors[N] -= Expected[N];
  return Peak(Errors);
}

WideSignal PlainOscillator::Mix(WideSignal In) {
  for (Wide& Sample : In) {
    Sample *= std::polar(1.0, 2 * std::numbers::pi * Phase);
    Phase += Frequency;
    // Keeps the phase in one cycle for negative frequencies too: -0.25 becomes 0.75.
    Phase -= std::floor(Phase);
  }
  return In;
}

WideSignal PlainFir::Process(const WideSignal& In, size_t Factor) {
  Append(Line, In);
  WideSignal Out;
  // Line starts with as many old samples as there are taps, so index Taps.size() is the first new
  // one. With 3 taps and 4 new samples, N runs from 3 to 6. Each call starts anew at its first
  // sample, so blocks must be multiples of Factor for even decimation across calls.
  for (size_t N = Taps.size(); N < Line.size(); N += Factor) {
    Wide Sum;
    for (size_t K = 0; K < Taps.size(); ++K) Sum += Taps[K] * Line[N - K];
    Out.push_back(Sum);
  }
  Line.erase(Line.begin(), Line.begin() + In.size());
  return Out;
}

PlainFir PlainHalfBand() {
  // The taps add up to 128 / 128, so 0 Hz passes with gain 1, and their alternating sum is 0, so
  // half the sample rate is blocked.
  return {{1 / 128., 7 / 128., 21 / 128., 35 / 128., 35 / 128., 21 / 128., 7 / 128., 1 / 128.}};
}

WideSignal PlainNotch::Process(const WideSignal& In, double Frequency, double Pole) {
  Tone.Frequency = -Frequency;
  // Mixing ones yields the bare shift, which is needed twice: as it is on the way in and
  // conjugated on the way back.
  WideSignal Out = Tone.Mix(WideSignal(In.size(), 1));
  for (size_t N = 0; N < In.size(); ++N) {
    const Wide Shift = Out[N], X = In[N] * Shift, Y = X + State;
    // State holds Pole y[n] - x[n], all that the next output needs from the past.
    State = Pole * Y - X;
    Out[N] = Y * std::conj(Shift);
  }
  return Out;
}

WideSignal PlainBlanker::Process(const WideSignal& Block, double Threshold) {
  WideSignal Out = Block;
  for (size_t K = 0; K < Block.size(); ++K) {
    // Both means take in the sample before it is judged, and always from Block, so replaced
    // samples never feed back into them.
    MeanMag = KeepMag * MeanMag + TakeMag * std::abs(Block[K]);
    MeanIq = KeepIq * MeanIq + TakeIq * Block[K];
    if (std::abs(Block[K]) <= Threshold * MeanMag) continue;
    // Replaces two samples on either side as well, cut off at the block's ends: K = 1 gives 0 to
    // 3. The test for K < 2 keeps the unsigned index from wrapping.
    for (size_t J = K < 2 ? 0 : K - 2; J <= K + 2 && J < Block.size(); ++J) {
      // The signs come from the input, so where two ranges overlap the later one simply overwrites
      // with the newer mean.
      Out[J] = {Block[J].real() > 0 ? MeanIq.real() : -MeanIq.real(),
                Block[J].imag() > 0 ? MeanIq.imag() : -MeanIq.imag()};
    }
  }
  return Out;
}

}  // namespace noxa::test
