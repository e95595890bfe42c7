#include "tests/engine/wbfm_model.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "dsplib/engine/rds_matched_taps.h"

namespace noxa::test {
namespace {

using std::numbers::pi;
using Value = WbfmModel::Value;
using Values = WbfmModel::Values;

/// Unscaled; Sign is -1 forward and +1 inverse.
Values Transform(const Values& In, int Sign) {
  const size_t Half = In.size() / 2;
  Values From = In, To(In.size());
  for (size_t Stride = 1; Stride <= Half; Stride *= 2, From.swap(To)) {
    const Value Step = std::polar(1.0, Sign * pi * double(Stride) / double(Half));
    Value Twiddle = 1;
    for (size_t Start = 0; Start < Half; Start += Stride, Twiddle *= Step) {
      for (size_t N = Start; N < Start + Stride; ++N) {
        To[N + Start] = From[N] + From[N + Half];
        To[N + Start + Stride] = (From[N] - From[N + Half]) * Twiddle;
      }
    }
  }
  return From;
}

double Sinc(double X) { return X == 0 ? 1 : std::sin(pi * X) / (pi * X); }

Values BandFilter(double Width, double Centre, double Gain) {
  Values Taps(16384);
  for (int N = 0; N < 4096; ++N) {
    const double X = 2 * pi * N / 4095;
    const double Window = 0.3635819 - 0.4891775 * std::cos(X) + 0.1365995 * std::cos(2 * X) -
                          0.0106411 * std::cos(3 * X);
    Taps[N] = 2 * Width / 192000 * Window * Sinc(Width / 192000 * (N - 2048)) *
              std::polar(Gain, 2 * pi * Centre / 192000 * N);
  }
  return Transform(Taps, -1);
}

Values Filtered(Values Spectrum, const Values& Filter) {
  for (size_t K = 0; K < Spectrum.size(); ++K) Spectrum[K] *= Filter[K] / 16384.0;
  const Values Frame = Transform(Spectrum, 1);
  return {Frame.begin() + 4096, Frame.end()};
}

}  // namespace

WbfmModel::Loop::Loop(double Rate, double Frequency) : Rate(Rate), State(2 * pi * Frequency) {
  const double Omega = 2 * pi * 5, X = std::tan(Omega / (4 * 0.8 * Rate));
  B0 = (1 + 1 / X) * Omega * Omega / (2 * Rate);
  B1 = (1 - 1 / X) * Omega * Omega / (2 * Rate);
}

void WbfmModel::Loop::Advance(double Error) {
  const double Omega = B0 * Error + State;
  State = B1 * Error + Omega;
  Phase = std::fmod(Phase + Omega / Rate, 2 * pi);
}

WbfmModel::WbfmModel()
    : MonoFilter(BandFilter(32000, 0, 0.5)),
      DiffFilter(BandFilter(32000, 38000, 1)),
      RdsFilter(BandFilter(3500, 57000, 1)),
      PilotFilter(BandFilter(100, 19000, 1)),
      Pilot(192000, 19000),
      Costas(1187.5, 0) {}

void WbfmModel::Restart() {
  Pilot = Loop(192000, 19000);
  Costas = Loop(1187.5, 0);
  Symbols = Values(150);
}

Values WbfmModel::Demodulate(std::span<const std::complex<float>> In, bool Stereo) {
  Multiplex.erase(Multiplex.begin(), Multiplex.end() - 4096);
  for (const Value Sample : In) {
    const Value Step = Sample * std::conj(std::exchange(Previous, Sample));
    Multiplex.push_back(Step == 0.0 ? 0 : std::arg(Step) * 0.40743664);
  }
  const Values Spectrum = Transform(Multiplex, -1);
  const Values Mono = Filtered(Spectrum, MonoFilter), Diff = Filtered(Spectrum, DiffFilter),
               Rds = Filtered(Spectrum, RdsFilter), Tone = Filtered(Spectrum, PilotFilter);

  Values Audio, Baseband;
  for (size_t K = 0; K < In.size(); ++K) {
    if (K % 4 == 0) {
      const Value Carrier38(-std::sin(2 * CarrierPhase), -std::cos(2 * CarrierPhase));
      const double S = Mono[K].real(), D = (Diff[K] * Carrier38).real();
      Audio.push_back(Deemphasise(Stereo ? Value(S + D, S - D) * 0.7777778 : Value(S, S) * 0.7));
      const double Phase57 = Stereo ? -3 * CarrierPhase : 2 * pi * 0.703125 * double(K);
      Baseband.push_back(Rds[K] * std::polar(1.0, Phase57) / (pi / 2));
    }
    if (Stereo) {
      Pilot.Advance(std::sin(std::arg(Tone[K]) - Pilot.Phase));
      CarrierPhase = Pilot.Phase;
    }
  }
  Resample(Baseband);
  ReadSymbols();
  return Audio;
}

Value WbfmModel::Deemphasise(Value Frame) {
  if (DeemphasisTau == 0) return Frame + std::exchange(DeemphasisState, 0);
  const double Pole = std::exp(-1 / (DeemphasisTau * 48000));
  return std::exchange(DeemphasisState, (1 - Pole) * Frame + Pole * DeemphasisState);
}

void WbfmModel::Resample(const Values& Baseband) {
  At48000.insert(At48000.end(), Baseband.begin(), Baseband.end());
  for (;; ++Resampled) {
    const double Position = 4 + double(Resampled) * 96 / 95;
    const auto Index = size_t(Position);
    if (Index + 4 >= At48000.size()) return;
    const double Offset = std::trunc(50000 - 10000 * (Position - double(Index)) + 0.5);
    Value Sum;
    for (int Tap = 0; Tap < 8; ++Tap) {
      const double X = (Offset - 50000) / 10000 + Tap - 3;
      const double Window = 0.42 + 0.5 * std::cos(pi * X / 5) + 0.08 * std::cos(2 * pi * X / 5);
      Sum += At48000[Index - 3 + Tap] * Sinc(X) * Window;
    }
    At47500.push_back(Sum);
  }
}

void WbfmModel::ReadSymbols() {
  std::copy(Symbols.begin() + 76, Symbols.end(), Symbols.begin());
  for (size_t Slot = 0; Slot < 76; ++Slot) {
    std::array<Value, 40> Matched{};
    for (size_t Phase = 0; Phase < 40; ++Phase) {
      const size_t Now = At47500.size() - 3040 + 40 * Slot + Phase;
      for (size_t Tap = 0; Tap < 128; ++Tap) {
        Matched[Phase] += At47500[Now - Tap] * double{RdsMatchedTaps[Tap]};
      }
      Averages[Phase] = (Averages[Phase] * 31 + std::abs(Matched[Phase])) / 32;
    }
    const auto Read = [&](size_t Phase) {
      const Value Symbol = Symbols[74 + Slot] = Matched[Phase] * std::polar(1.0, -Costas.Phase);
      Costas.Advance((Symbol.real() < 0 ? -1 : 1) * std::sin(std::arg(Symbol)));
    };
    const size_t NewPhase = std::ranges::max_element(Averages) - Averages.begin();
    if (OldPhase <= 5 && NewPhase >= 35) Read(OldPhase);
    if (OldPhase < 35 || NewPhase > 5) Read(NewPhase);
    OldPhase = NewPhase;
  }
}

}  // namespace noxa::test
