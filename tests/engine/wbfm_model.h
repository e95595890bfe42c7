#pragma once

#include <array>
#include <complex>
#include <span>
#include <vector>

namespace noxa::test {

/// Wide FM and the RDS demodulator as plain formulas in double precision: every filter and the
/// pilot loop run on every sample.
class WbfmModel {
 public:
  using Value = std::complex<double>;
  using Values = std::vector<Value>;

  WbfmModel();

  /// One block in, one block of left and right out. Stereo says whether to follow the pilot.
  Values Demodulate(std::span<const std::complex<float>> In, bool Stereo);
  void Restart();

  double DeemphasisTau = 50e-6;  // seconds; 0 for none
  Values Symbols = Values(150);

 private:
  struct Loop {
    Loop(double Rate, double Frequency);
    void Advance(double Error);

    double Rate, B0, B1, State, Phase = 0;
  };

  Value Deemphasise(Value Frame);
  void Resample(const Values& Baseband);
  void ReadSymbols();

  Value Previous;
  Values Multiplex = Values(16384);
  Values MonoFilter, DiffFilter, RdsFilter, PilotFilter;
  Loop Pilot, Costas;
  double CarrierPhase = 0;
  Value DeemphasisState;

  Values At48000 = Values(7), At47500 = Values(127);
  size_t Resampled = 0;
  std::array<double, 40> Averages{};
  size_t OldPhase = 0;
};

}  // namespace noxa::test
