#pragma once

#include <array>
#include <span>

#include "dsplib/engine/loop_filter.h"
#include "dsplib/engine/rds_groups.h"
#include "dsplib/engine/rds_resampler.h"
#include "noxa/dsplib/receiver.h"
#include "primitives/fir.h"

namespace noxa {

/// The newest RDS symbols, oldest first.
using ScopePoints = std::array<Complex, ScopePointCount>;

/// From the RDS subcarrier at baseband to the station's identification, name and text.
class RdsDecoder {
 public:
  RdsDecoder();

  /// Baseband is at 48000 Hz.
  void DecodeRdsBlock(std::span<const Complex, AudioBlockFrames> Baseband) noexcept;

  /// Forgets the station and the symbols shown; timing and synchronisation run on.
  void ResetRds() noexcept;
  void ResetRdsPll() noexcept;

  const WBFMStationRds& GetStationRds() const { return Station; }
  const ScopePoints& GetScopePoints() const { return RdsSymbolHistory; }

 private:
  static constexpr double BitRate = 1187.5;  // Hz
  static constexpr size_t SamplesPerBit = 40;
  static constexpr size_t BlockSamples = RdsResampler::BlockOutputs;
  static constexpr size_t BlockBits = BlockSamples / SamplesPerBit;
  static constexpr double LoopNaturalFrequency = 5;  // Hz
  static constexpr double LoopDamping = 0.8;

  void DecodeSlot(size_t Slot) noexcept;
  size_t FindSamplingPhase(std::span<const float> Magnitudes) noexcept;
  void DecodeSymbol(size_t Slot, size_t Phase) noexcept;
  Complex RdsPll(Complex Symbol) noexcept;

  RdsResampler Resampler;
  FirDecimator RdsMatchedFilter;
  std::array<Complex, BlockSamples> RdsResampled{}, RdsFiltered{};
  std::array<float, BlockSamples> RdsMagnitude{};

  std::array<float, SamplesPerBit> RdsPhaseAverage{};  // mean magnitude at each place in a bit
  size_t RdsOldPhase = 0;                              // the place where the last bit was read

  LoopFilter RdsLoopFilter{LoopNaturalFrequency, LoopDamping, BitRate};
  double RdsPhase = 0;  // radians

  bool RdsPreviousBit = false;
  RdsGroupSync Groups;
  WBFMStationRds Station;
  ScopePoints RdsSymbolHistory{};
};

}  // namespace noxa
