// What the simulated receiver has on the air. Frequencies are in Hz, and levels are amplitudes in
// the stream, with full scale 1.
#pragma once

#include <cstdint>

namespace noxa::sim {

/// A steady signal at the antenna.
struct Carrier {
  double Frequency;
  float Level;
};

/// Stereo, with one tone on each side, and RDS.
inline constexpr Carrier FmCarrier = {98'500'000, 0.03f};
inline constexpr double FmLeftTone = 440;
inline constexpr double FmRightTone = 660;
inline constexpr double FmToneLevel = 0.5;  // of the whole audio deviation
inline constexpr uint16_t FmRdsPi = 0x5A0C;
inline constexpr char FmRdsName[] = "NOXA FM ";
inline constexpr char FmRdsText[] = "Live from the simulated band";

inline constexpr Carrier AmCarrier = {7'250'000, 0.01f};
inline constexpr double AmTone = 1000;
inline constexpr float AmDepth = 0.6f;

/// Two tones in the upper sideband, each at this level. The carrier itself is suppressed.
inline constexpr Carrier SsbCarrier = {7'200'000, 0.002f};
inline constexpr double SsbLowTone = 700;
inline constexpr double SsbHighTone = 1900;

inline constexpr double NoiseDensityDb = -130;  // of full scale, in 1 Hz

}  // namespace noxa::sim
