// Windows and filter prototypes. Frequencies are fractions of the sample rate.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "primitives/samples.h"

namespace noxa {

/// The symmetric window w[n] = Terms[0] + Terms[1] cos x + Terms[2] cos 2x ...
/// with x = 2 pi n / (Length - 1).
std::vector<float> CosineWindow(size_t Length, std::initializer_list<double> Terms);

/// The Blackman-Nuttall window.
std::vector<float> NuttallWindow(size_t Length);

/// sin(pi X) / (pi X)
double Sinc(double X);

/// A low-pass that passes -Width / 2 to Width / 2 with gain 2, centred on tap Window.size() / 2.
std::vector<float> WindowedSinc(double Width, std::span<const float> Window);

/// Moves a prototype's passband up to Centre: tap n times Gain exp(j 2 pi Centre n).
std::vector<Complex> ShiftTaps(std::span<const float> Taps, double Centre, double Gain);

/// A Nuttall-windowed sinc that passes Centre - Width / 2 to Centre + Width / 2 with gain 1.
std::vector<Complex> ComplexBandPass(size_t Length, double Width, double Centre);

/// A symmetric low-pass under the classic Blackman window, with gain 1 at 0 Hz.
std::vector<float> BlackmanLowpass(size_t Length, double CutOff);

/// The pole k of y[n] = x[n] - x[n-1] + k y[n-1] for a width given in Hz. It leaves the unit circle
/// when the width is negative, and first again at about 0.18 of the rate.
float DcNotchPole(double WidthHz, double Rate);

/// The pole of a smoother with a time constant of Tau seconds that runs Rate times a second.
float DecayCoefficient(float Tau, float Rate);

}  // namespace noxa
