// An FM broadcast station with pilot-tone stereo and RDS, after ITU-R BS.450.
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "standins/signals/rds_encoder.h"

namespace noxa::signals {

struct AudioTone {
  double Frequency = 0;  // Hz
  double Level = 0;      // 1 is the whole audio deviation; there is no pre-emphasis
};

/// Deviations are peak values in Hz. A station without a pilot is mono.
struct FmStation {
  AudioTone Left{}, Right{};
  std::vector<RdsGroup> Rds{};
  double AudioDeviation = 67500;
  double PilotDeviation = 6750;
  double RdsDeviation = 3000;
  double ClockErrorPpm = 0;  // of the pilot, the subcarriers and the RDS bits
};

/// The signal that modulates a station's carrier.
class StereoMultiplex {
 public:
  StereoMultiplex(const FmStation& Station, double SampleRate);

  /// The next sample, as a deviation in Hz.
  double Next();

 private:
  /// A unit vector that turns at a steady rate.
  class Phasor {
   public:
    explicit Phasor(double CyclesPerSample);
    std::complex<double> Next();

   private:
    std::complex<double> Step;
    std::complex<double> Value = 1;
  };

  FmStation Station;
  Phasor Left, Right, Pilot;
  RdsWaveform Rds;
};

/// A station's signal as complex baseband.
class FmTransmitter {
 public:
  FmTransmitter(const FmStation& Station, double SampleRate);

  /// Adds the next samples to Band, with the carrier Offset Hz from its centre.
  void AddTo(std::span<std::complex<float>> Band, float Amplitude, double Offset = 0);

 private:
  StereoMultiplex Multiplex;
  double SampleRate;
  double Previous = 0, Current = 0;  // multiplex samples, Hz
  double Phase = 0;                  // cycles
};

}  // namespace noxa::signals
