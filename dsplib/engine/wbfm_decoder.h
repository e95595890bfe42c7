#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "dsplib/engine/pilot_pll.h"
#include "dsplib/engine/rds_decoder.h"
#include "primitives/iir.h"
#include "primitives/oscillator.h"
#include "primitives/overlap_save.h"

namespace noxa {

/// Broadcast FM: from 192 kHz baseband to the multiplex, and from that to 48 kHz stereo and RDS.
class WbfmDecoder {
 public:
  WbfmDecoder();

  /// Left is the real part of StereoOut, right the imaginary.
  void DemodWbfm(std::span<const Complex, InputBlockSamples> In,
                 std::span<Complex, AudioBlockFrames> StereoOut) noexcept;

  /// For a new station: both loops start afresh, and the RDS texts are forgotten.
  void Restart();

  /// Ignores what is not a Deemphasis.
  void SetDeemphasis(uint8_t Choice);
  void SetMono(bool On) { WbfmMono = On; }
  void SetRds(bool On) { WbfmRds = On; }

  /// Keeps its last value while mono is forced.
  bool GetStereoPilot() const { return StereoPilot; }
  const RdsDecoder& Rds() const { return Data; }
  /// Of the last block. Full scale is 75 kHz of deviation.
  std::span<const float, InputBlockSamples> Multiplex() const { return MpxSignal; }

 private:
  static constexpr size_t BankTaps = 4096;
  static constexpr size_t FrameSamples = BankTaps + InputBlockSamples;
  static constexpr size_t Decimation = InputBlockSamples / AudioBlockFrames;

  using Block = std::span<Complex, AudioBlockFrames>;

  /// The same in every receiver, which shares them.
  struct BankFilters {
    OverlapSave::Response Mono, Difference, Rds, Pilot;
  };

  /// One band of the multiplex, of which only every fourth sample is ever needed.
  struct Band {
    const OverlapSave::Response* Filter;
    std::array<Complex, FrameSamples / Decimation> Signal{};
  };

  static BankFilters DesignBank(const OverlapSave& Bank);

  Block Extract(Band& Wanted, float Gain = 1) noexcept;
  bool DetectPilot() const noexcept;
  void DecodeStereo(Block StereoOut) noexcept;
  void DecodeMono(Block StereoOut) noexcept;
  void FeedRds(bool PilotLocked) noexcept;

  bool WbfmMono = false;
  bool WbfmRds = false;
  bool StereoPilot = false;

  Complex WbfmPrevious;
  std::array<float, InputBlockSamples> MpxSignal{};
  std::array<Complex, InputBlockSamples> MpxComplex{};
  std::array<Complex, BankTaps> MpxHistory{};
  OverlapSave Bank{FrameSamples};
  std::shared_ptr<const BankFilters> Filters;
  Band MonoBand{&Filters->Mono}, DiffBand{&Filters->Difference}, RdsBand{&Filters->Rds},
      PilotBand{&Filters->Pilot};

  PilotPll Pll;
  std::array<Complex, AudioBlockFrames> Carrier38{}, Carrier57{};
  Oscillator RdsTone;  // stands in for Carrier57 without a pilot
  Iir<Complex> DeemphasisFilter;
  RdsDecoder Data;
};

}  // namespace noxa
