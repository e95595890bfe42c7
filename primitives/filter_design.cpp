/*
 * Builds FIR taps from a cosine-sum window and a sinc, and turns widths and time constants into
 * poles of recursive filters. ComplexBandPass chains NuttallWindow, WindowedSinc and ShiftTaps,
 * while BlackmanLowpass applies its own sinc and normalises. The arithmetic runs in double and is
 * rounded to float when stored.
 */
#include "primitives/filter_design.h"

#include <numbers>
#include <numeric>

namespace noxa {

using std::numbers::pi;

std::vector<float> CosineWindow(size_t Length, std::initializer_list<double> Terms) {
  std::vector<float> Window(Length);
  // Half the window is worked out and mirrored, so both halves match exactly. With Length 5, N
  // runs over 0, 1 and 2, and 2 mirrors onto itself.
  for (size_t N = 0; N < (Length + 1) / 2; ++N) {
    const auto Step = std::polar(1.0, 2 * pi * double(N) / double(Length - 1));
    std::complex<double> Harmonic = 1;
    double Sum = 0;
    for (const double Term : Terms) {
      Sum += Term * Harmonic.real();
      Harmonic *= Step;
    }
    Window[N] = Window[Length - 1 - N] = float(Sum);
  }
  return Window;
}

std::vector<float> NuttallWindow(size_t Length) {
  return CosineWindow(Length, {0.3635819, -0.4891775, 0.1365995, -0.0106411});
}

double Sinc(double X) { return X == 0 ? 1 : std::sin(pi * X) / (pi * X); }

std::vector<float> WindowedSinc(double Width, std::span<const float> Window) {
  std::vector<float> Taps(Window.size());
  // A whole tap even when the size is even: of 8 taps, tap 4 is the peak, while the window's own
  // middle is 3.5.
  const auto Centre = double(Window.size() / 2);
  for (size_t N = 0; N < Taps.size(); ++N) {
    Taps[N] = float(2 * Width * Window[N] * Sinc(Width * (double(N) - Centre)));
  }
  return Taps;
}

std::vector<Complex> ShiftTaps(std::span<const float> Taps, double Centre, double Gain) {
  std::vector<Complex> Shifted(Taps.size());
  const auto Step = std::polar(1.0, 2 * pi * Centre);
  std::complex<double> Tone = Gain;
  for (size_t N = 0; N < Taps.size(); ++N, Tone *= Step) {
    Shifted[N] = Complex(Tone * double{Taps[N]});
  }
  return Shifted;
}

std::vector<Complex> ComplexBandPass(size_t Length, double Width, double Centre) {
  // The 0.5 cancels the gain of 2 in WindowedSinc.
  return ShiftTaps(WindowedSinc(Width, NuttallWindow(Length)), Centre, 0.5);
}

std::vector<float> BlackmanLowpass(size_t Length, double CutOff) {
  std::vector<float> Taps = CosineWindow(Length, {0.42, -0.5, 0.08});
  const double Centre = double(Length - 1) / 2;
  for (size_t N = 0; N < Length; ++N) {
    Taps[N] = float(Taps[N] * Sinc(2 * CutOff * (double(N) - Centre)));
  }
  const double Sum = std::accumulate(Taps.begin(), Taps.end(), 0.0);
  for (float& Tap : Taps) Tap = float(Tap / Sum);
  return Taps;
}

float DcNotchPole(double WidthHz, double Rate) {
  // A width of 0 gives a pole of 1, and a thousandth of the rate about 0.988.
  const double Angle = pi * pi * WidthHz / Rate;
  const double Root6 = std::sqrt(6.0);
  return float((Root6 - 2 * std::sin(Angle)) / (Root6 * std::cos(Angle) + std::sin(Angle)));
}

float DecayCoefficient(float Tau, float Rate) {
  return float(std::exp(-1 / (double{Tau} * double{Rate})));
}

}  // namespace noxa
