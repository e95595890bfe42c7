#include "standins/receiver/band.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace noxa::sim {
namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
constexpr int HighestFmRate = 1'536'000;

constexpr float AmSideband = AmCarrier.Level * AmDepth / 2;

// Steady tones make lines, so the AM and the SSB station are a few carriers each.
constexpr Carrier ShortWaveLines[] = {
    AmCarrier,
    {AmCarrier.Frequency - AmTone, AmSideband},
    {AmCarrier.Frequency + AmTone, AmSideband},
    {SsbCarrier.Frequency + SsbLowTone, SsbCarrier.Level},
    {SsbCarrier.Frequency + SsbHighTone, SsbCarrier.Level},
};

signals::FmStation FmProgramme() {
  return {.Left = {FmLeftTone, FmToneLevel},
          .Right = {FmRightTone, FmToneLevel},
          .Rds = signals::EncodeRdsProgramme({FmRdsPi, FmRdsName, FmRdsText})};
}

/// Of the cubic through samples at -1, 0, 1 and 2, for its value at X.
std::array<float, 4> LagrangeWeights(float X) {
  return {-X * (X - 1) * (X - 2) / 6, (X + 1) * (X - 1) * (X - 2) / 2, -(X + 1) * X * (X - 2) / 2,
          (X + 1) * X * (X - 1) / 6};
}

}  // namespace

void PlacedCarrier::Tune(const Tuning& Tuned, int SampleRate) {
  // The converter cannot tell frequencies apart that differ by a multiple of its clock.
  const double Oscillator = Tuned.OscillatorWord * 0x1p-32 * Tuned.ClockHz;
  Step = std::remainder(OnAir.Frequency - Oscillator, Tuned.ClockHz) / SampleRate;
  if (!IsInView()) return;

  const std::complex<double> Turn = std::polar(1.0, TwoPi * Step);
  std::complex<double> Value = 1;
  for (size_t Index = 0; Index < SliceSamples; ++Index, Value *= Turn) {
    Turns.I[Index] = static_cast<float>(Value.real());
    Turns.Q[Index] = static_cast<float>(Value.imag());
  }
}

// Out of view the phase runs on too, which keeps an AM carrier and its sidebands in step.
std::complex<float> PlacedCarrier::Advance() {
  const auto Start = std::polar(OnAir.Level, static_cast<float>(TwoPi * Phase));
  Phase = std::remainder(Phase + Step * SliceSamples, 1.0);
  return Start;
}

void PlacedCarrier::AddTo(Slice& Sum) {
  const std::complex<float> Start = Advance();
  if (!IsInView()) return;
  for (size_t Index = 0; Index < SliceSamples; ++Index) {
    const auto Value = Start * std::complex(Turns.I[Index], Turns.Q[Index]);
    Sum.I[Index] += Value.real();
    Sum.Q[Index] += Value.imag();
  }
}

void PlacedCarrier::AddModulatedTo(Slice& Sum, const Slice& Envelope) {
  const std::complex<float> Start = Advance();
  for (size_t Index = 0; Index < SliceSamples; ++Index) {
    const auto Value = Start * std::complex(Turns.I[Index], Turns.Q[Index]) *
                       std::complex(Envelope.I[Index], Envelope.Q[Index]);
    Sum.I[Index] += Value.real();
    Sum.Q[Index] += Value.imag();
  }
}

FmEnvelope::FmEnvelope(int SampleRate)
    : Factor(std::max(1, SampleRate / HighestFmRate)),
      Transmitter(FmProgramme(), std::min(SampleRate, HighestFmRate)),
      Coarse(Taps - 1 + SliceSamples / Factor) {
  for (size_t Place = 0; Place < Factor; ++Place) {
    Weights.push_back(LagrangeWeights(static_cast<float>(Place) / static_cast<float>(Factor)));
  }
}

const Slice& FmEnvelope::Next() {
  const auto Fresh = std::copy(Coarse.end() - (Taps - 1), Coarse.end(), Coarse.begin());
  std::fill(Fresh, Coarse.end(), 0);
  Transmitter.AddTo({Fresh, Coarse.end()}, 1);

  size_t Index = 0;
  for (const std::complex<float>* Near = Coarse.data(); Index < SliceSamples; ++Near) {
    const std::complex<float> A = Near[0], B = Near[1], C = Near[2], D = Near[3];
    for (const auto& Weight : Weights) {
      const auto Value = A * Weight[0] + B * Weight[1] + C * Weight[2] + D * Weight[3];
      Fine.I[Index] = Value.real();
      Fine.Q[Index++] = Value.imag();
    }
  }
  return Fine;
}

Noise::Noise(int SampleRate) : Recording(64 * SliceSamples) {
  const double Power = std::pow(10, NoiseDensityDb / 10) * SampleRate;
  std::normal_distribution<float> Gaussian(0, static_cast<float>(std::sqrt(Power / 2)));
  std::ranges::generate(Recording, [&] { return Gaussian(Random); });
}

void Noise::Fill(Slice& Out) {
  for (auto* Part : {&Out.I, &Out.Q}) {
    const size_t Start = Random() % (Recording.size() - SliceSamples);
    std::copy_n(&Recording[Start], SliceSamples, Part->begin());
  }
}

Band::Band(int SampleRate, std::span<const Carrier> OnAir)
    : SampleRate(SampleRate), Carriers(OnAir.begin(), OnAir.end()) {}

Band Band::OfStations(int SampleRate) {
  Band Whole(SampleRate, ShortWaveLines);
  Whole.Programme.emplace(SampleRate);
  Whole.Floor.emplace(SampleRate);
  return Whole;
}

void Band::Tune(const Tuning& Wanted) {
  if (Tuned == Wanted) return;
  Tuned = Wanted;
  for (PlacedCarrier& Each : Carriers) Each.Tune(Wanted, SampleRate);
  Broadcast.Tune(Wanted, SampleRate);
}

void Band::Next(Slice& Out) {
  if (Floor) {
    Floor->Fill(Out);
  } else {
    Out = {};
  }
  for (PlacedCarrier& Each : Carriers) Each.AddTo(Out);
  if (Programme && Broadcast.IsInView()) Broadcast.AddModulatedTo(Out, Programme->Next());
}

}  // namespace noxa::sim
