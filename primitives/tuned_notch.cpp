#include "primitives/tuned_notch.h"

#include <array>

#include "primitives/oscillator.h"

namespace noxa {

TunedNotch::TunedNotch(const KernelSet& Kernels)
    : Kernels(&Kernels), Tone(StripedBlock::RowCount(Kernels) + 1), Ringing(Tone.size() - 1) {}

void TunedNotch::Tune(double CyclesPerSample, float NewPole) noexcept {
  const double Radius = Pole = NewPole;
  const auto Length = double(Ringing.size());
  FillGeometric(1, UnitPhasor(-CyclesPerSample), Tone);
  FillGeometric(1, Radius * UnitPhasor(CyclesPerSample), Ringing);
  StretchDecay = std::pow(Radius, Length) * UnitPhasor(CyclesPerSample * Length);
}

void TunedNotch::Process(StripedBlock& Block) noexcept {
  std::array<Complex, MaxLanes> States;
  Kernels->NotchFromRest(Block.Data(), Ringing.size(), Tone.data(), Pole, States.data());
  CarryAcrossStretches(std::span(States).first(Kernels->Lanes), StretchDecay, State);
  Kernels->AddRinging(Block.Data(), Ringing.size(), Ringing.data(), States.data());
}

}  // namespace noxa
