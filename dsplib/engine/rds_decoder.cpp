#include "dsplib/engine/rds_decoder.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "dsplib/engine/rds_matched_taps.h"
#include "primitives/kernels.h"

namespace noxa {
namespace {

constexpr float TimingAverageBits = 32;

// A sampling phase that jumps from one of these margins to the other has crossed into another slot.
constexpr size_t LastEarlyPhase = 5, FirstLatePhase = 35;

}  // namespace

RdsDecoder::RdsDecoder() : RdsMatchedFilter(RdsMatchedTaps, 1, BlockSamples) {}

void RdsDecoder::DecodeRdsBlock(std::span<const Complex, AudioBlockFrames> Baseband) noexcept {
  Resampler.RdsResample(Baseband, RdsResampled);
  RdsMatchedFilter.Process(RdsResampled, RdsFiltered);
  Magnitude(RdsFiltered, RdsMagnitude);

  std::copy(RdsSymbolHistory.begin() + BlockBits, RdsSymbolHistory.end(), RdsSymbolHistory.begin());
  for (size_t Slot = 0; Slot < BlockBits; ++Slot) DecodeSlot(Slot);

  const auto Sane = [](float Average) { return IsSane(Average); };
  if (!std::ranges::all_of(RdsPhaseAverage, Sane)) RdsPhaseAverage = {};
}

void RdsDecoder::ResetRds() noexcept {
  Station = {};
  RdsSymbolHistory = {};
}

void RdsDecoder::ResetRdsPll() noexcept {
  RdsLoopFilter.Reset();
  RdsPhase = 0;
}

/// A slot is a bit long by our clock. By the station's, it now and then holds none or two.
void RdsDecoder::DecodeSlot(size_t Slot) noexcept {
  const size_t New =
      FindSamplingPhase(std::span(RdsMagnitude).subspan(Slot * SamplesPerBit, SamplesPerBit));
  const size_t Old = std::exchange(RdsOldPhase, New);
  if (Old >= FirstLatePhase && New <= LastEarlyPhase) return;
  if (Old <= LastEarlyPhase && New >= FirstLatePhase) DecodeSymbol(Slot, Old);
  DecodeSymbol(Slot, New);
}

size_t RdsDecoder::FindSamplingPhase(std::span<const float> Magnitudes) noexcept {
  for (size_t Phase = 0; Phase < SamplesPerBit; ++Phase) {
    float& Average = RdsPhaseAverage[Phase];
    Average = (Average * (TimingAverageBits - 1) + Magnitudes[Phase]) / TimingAverageBits;
  }
  return std::ranges::max_element(RdsPhaseAverage) - RdsPhaseAverage.begin();
}

void RdsDecoder::DecodeSymbol(size_t Slot, size_t Phase) noexcept {
  const Complex Symbol = RdsPll(RdsFiltered[Slot * SamplesPerBit + Phase]);
  RdsSymbolHistory[ScopePointCount - BlockBits + Slot] = Symbol;

  // Bits are sent as changes of sign, so the loop may lock either way up.
  const bool RawBit = Symbol.real() > 0;
  const auto Group = Groups.RdsShiftBit(RawBit != std::exchange(RdsPreviousBit, RawBit));
  if (!Group) return;
  if (Group->A != Station.PI) ResetRds();
  Station.PI = Group->A;
  Station.RdsDecodeGroup(*Group);
}

/// A Costas loop, which turns the symbols onto the real axis.
Complex RdsDecoder::RdsPll(Complex Symbol) noexcept {
  const Complex BitOut = Symbol * std::polar(1.0f, float(-RdsPhase));
  const float Mag = std::abs(BitOut);
  const float Quadrature = BitOut.real() < 0 ? -BitOut.imag() : BitOut.imag();
  // The loop coasts through silence: an error held for a second would drive it out of reach.
  const float RdsError = Mag > 0 ? Quadrature / Mag : 0;
  RdsPhase += RdsLoopFilter.Update(RdsError) / BitRate;
  RdsPhase = std::remainder(RdsPhase, 2 * std::numbers::pi);
  return BitOut;
}

}  // namespace noxa
