/*
 * Works out, for each mode, how far the oscillator stands off the tuning and which band the filter
 * then has to pass.
 */
#include "dsplib/engine/mode_settings.h"

namespace noxa {
namespace {

constexpr double DrmIntermediateFrequency = 12000;  // Hz; where the decoder expects the signal

}  // namespace

bool ModeSettings::IsCw() const {
  return Mode == DemodModeCw || Mode == DemodModeCwUpper || Mode == DemodModeCwLower ||
         Mode == DemodModeCwNarrow;
}

double ModeSettings::OscillatorOffset() const {
  switch (Mode) {
    case DemodModeCw:
    case DemodModeCwNarrow:
      return CwReverseActive ? -double(CwBfoFrequency) : CwBfoFrequency;
    case DemodModeDrm:
      return -DrmIntermediateFrequency;
    case DemodModeRtty:
      return -double(RttyBfoFrequency);
    default:
      return 0;
  }
}

Band ModeSettings::Passband(double ProcessingRate) const {
  switch (Mode) {
    case DemodModeCwUpper:
      // The oscillator offset is 0 in this mode, so the shift moves the filter instead of the
      // signal.
      return {BandWidthNorm, CwShDeltaFrequency / ProcessingRate};
    case DemodModeCwLower:
      return {BandWidthNorm, -(CwShDeltaFrequency / ProcessingRate)};
    case DemodModeUsb:
    case DemodModeEcss:
      return UpperSideband(BandWidthNorm);
    case DemodModeLsb:
      return LowerSideband(BandWidthNorm);
    default:  // around the place to which the oscillator moves the tuned signal
      // An oscillator set higher puts the signal lower: narrow CW with an unreversed BFO of 800
      // centres on -800 / 6000, about -0.133.
      return {BandWidthNorm, -OscillatorOffset() / ProcessingRate};
  }
}

Band ModeSettings::UpperSideband(double Width) const {
  // Puts the band's lower edge at SsbStartFrequency rather than at 0.
  return {Width, Width / 2 + double(SsbStartFrequency) / AudioRate};
}

Band ModeSettings::LowerSideband(double Width) const {
  return {Width, -UpperSideband(Width).Centre};
}

}  // namespace noxa
