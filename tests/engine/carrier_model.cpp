/*
 * Follows a carrier by filtering the baseband, turning the phase step between carrier samples into
 * a frequency error and smoothing that into a correction in Hz. Track does all of this for one
 * block and returns the correction over its divisor. The filter history, the last carrier sample
 * and the loop values carry over between calls, so blocks must arrive in order.
 */
#include "tests/engine/carrier_model.h"

#include <algorithm>
#include <numbers>

namespace noxa::test {
namespace {

using std::numbers::pi;

constexpr size_t Taps = 1024;
constexpr double Rate = 48000;  // Hz

/// A complex low-pass of Width, a fraction of the rate, with a gain of 1.
std::vector<std::complex<double>> CarrierFilter(double Width) {
  std::vector<std::complex<double>> Filter;
  for (size_t N = 0; N < Taps; ++N) {
    const double X = 2 * pi * double(N) / (Taps - 1);
    const double Window = 0.3635819 - 0.4891775 * std::cos(X) + 0.1365995 * std::cos(2 * X) -
                          0.0106411 * std::cos(3 * X);
    const double Offset = Width * (double(N) - Taps / 2);
    // The sinc passes Width / 2 on either side of 0, so 10000 Hz lets through -5000 to 5000 Hz. At
    // N = 512 the offset is 0 and the quotient would be 0 / 0.
    const double Sinc = Offset == 0 ? 1 : std::sin(pi * Offset) / (pi * Offset);
    Filter.push_back(0.5 * 2 * Width * Window * Sinc);
  }
  return Filter;
}

}  // namespace

CarrierModel::CarrierModel()
    : Wide(CarrierFilter(10000 / Rate)), Narrow(CarrierFilter(200 / Rate)), Input(Taps - 1) {}

void CarrierModel::BuildWideFilter(double Width) { Wide = CarrierFilter(Width); }

void CarrierModel::SetPllParams(uint32_t NewType, int32_t NewNarrowWidth, uint32_t NewSpeed) {
  NarrowWidth = NewNarrowWidth;
  Narrow = CarrierFilter(NarrowWidth / Rate);
  Speed = NewSpeed;
  if (NewType != FilterType) {
    FilterType = NewType;
    if (FilterType == 0) Now.Narrow = true;
  }
}

void CarrierModel::Reset() { Now = {.Narrow = FilterType == 0}; }

double CarrierModel::Track(std::span<const Complex> Baseband, double Gain) {
  // The choice holds for the whole block; changes to Now.Narrow in the loop below count from the
  // next call.
  const std::vector<Iq>& Filter = Now.Narrow ? Narrow : Wide;
  std::vector<Iq> Carrier;
  for (const Complex Sample : Baseband) {
    Input.push_back(Sample);
    Iq Sum;
    for (size_t K = 0; K < Taps; ++K) Sum += Filter[K] * Input[Input.size() - 1 - K];
    Carrier.push_back(Gain * Sum);
  }
  Input.erase(Input.begin(), Input.end() - (Taps - 1));

  double PhaseMean = 0;
  for (const Iq Sample : Carrier) PhaseMean += std::arg(Sample);
  PhaseMean /= double(Carrier.size());

  for (const Iq Sample : Carrier) {
    const double Step = std::arg(Sample * std::conj(Previous));
    Previous = Sample;
    // A quarter turn per sample is the limit, which is 12000 Hz either way.
    const double Error = std::clamp(Step, -pi / 2, pi / 2) * Rate / (2 * pi);
    Now.FreqError = (Now.FreqError * 999 + Error) / 1000;
    Now.PhaseSmooth = (Now.PhaseSmooth * 19 + PhaseMean) / 20;
    const double Total = Now.FreqError + std::clamp(Now.PhaseSmooth, -0.1, 0.1);

    // The smoothing and the divisor follow the size of the error, or are the slow ones for good.
    double Keep = 499;
    Now.Divisor = Speed == 0 ? 1 : Speed == 1 ? 10 : 20;
    // An error of 25 Hz averages old and new equally, 5 Hz keeps 99 parts of 100, and below 1 Hz
    // 499 of 500 stay.
    if (FilterType != 0 && std::abs(Now.FreqError) >= 1) {
      Keep = std::abs(Now.FreqError) >= 20 ? 1 : 99;
      Now.Divisor = 1;
    }
    if (FilterType == 0) Now.Narrow = true;
    Now.Correction = (Now.Correction * Keep + Total) / (Keep + 1);
    if (FilterType != 0) Now.Narrow = std::abs(Now.Correction) < NarrowWidth / 4;
  }
  return Now.Correction / Now.Divisor;
}

}  // namespace noxa::test
