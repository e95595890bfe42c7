/*
 * Smooths the amplitude of each filter step, converts it to decibels and compares that with the
 * squelch threshold.
 */
#include "dsplib/engine/level_meter.h"

#include "primitives/filter_design.h"

namespace noxa {
namespace {

constexpr float StepsPerSecond = float{AudioRate} / AudioBlockFrames;
constexpr float AttackSeconds = 0.01f;
constexpr float DecaySeconds = 0.3f;

}  // namespace

LevelMeter::LevelMeter()
    : Poles{DecayCoefficient(AttackSeconds, StepsPerSecond),
            DecayCoefficient(DecaySeconds, StepsPerSecond)} {}

void LevelMeter::MeasureLevel(float Nrg) noexcept {
  Level = SmoothLevel(Level, Nrg, Poles);
  if (!IsSane(Level)) Level = 0;
  LevelDb = 20 * std::log10(float(Level));
  // A level of 0 gives minus infinity, which closes the squelch.
  SquelchClosed = !(LevelDb > SquelchThresholdLevel);
}

}  // namespace noxa
