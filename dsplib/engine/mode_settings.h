#pragma once

#include <cstdint>

#include "noxa/dsplib/receiver.h"
#include "primitives/samples.h"

namespace noxa {

/// A passband, in fractions of the processing rate.
struct Band {
  double Width;
  double Centre;
};

/// A receiver's mode, and the settings that say where each mode listens. Frequencies are in Hz.
struct ModeSettings {
  DemodMode Mode = DemodModeAm;
  uint32_t EcssMode = EcssBoth;
  int32_t BandWidth = 5000;
  /// The width as a fraction of the processing rate at which it was set. A new mode keeps it.
  double BandWidthNorm = double(BandWidth) / AudioRate;
  int32_t SsbStartFrequency = 100;
  int32_t CwBfoFrequency = 800;
  int32_t CwShDeltaFrequency = 800;
  bool CwReverseActive = false;
  int32_t RttyBfoFrequency = 800;

  bool IsCw() const;
  bool TracksCarrier() const { return Mode == DemodModeSam || Mode == DemodModeEcss; }

  /// How far the oscillator lies above the tuning.
  double OscillatorOffset() const;

  /// In ECSS, the upper side.
  Band Passband(double ProcessingRate) const;

  Band UpperSideband(double Width) const;
  Band LowerSideband(double Width) const;
};

/// False for the codes that name no mode.
constexpr bool IsDemodMode(uint32_t Code) { return Code <= DemodModeEcss && Code != DemodModeNone; }

}  // namespace noxa
