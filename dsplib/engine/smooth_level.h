#pragma once

namespace noxa {

/// The poles with which a level follows a signal upwards and downwards; 0 follows at once.
struct Smoothing {
  float Attack = 0;
  float Decay = 0;
};

/// One step of Level towards Value.
inline double SmoothLevel(double Level, double Value, Smoothing Poles) {
  const double Pole = Level < Value ? Poles.Attack : Poles.Decay;
  return Level * Pole + Value * (1 - Pole);
}

}  // namespace noxa
