#pragma once

#include <complex>
#include <span>
#include <string_view>
#include <vector>

#include "noxa/dsplib/receiver.h"
#include "primitives/samples.h"

namespace noxa::test {

/// A receiver on a 192 kHz channel as plain formulas, one sample at a time in double precision. It
/// shares no code with the engine, and knows neither wide FM, DRM, squelch nor carrier tracking.
class ReceiverModel {
 public:
  ReceiverModel();

  /// Takes the same commands as the library.
  void Send(uint32_t Code, std::string_view Record);

  /// The mono audio of whole input blocks.
  std::vector<double> Listen(std::span<const Complex> Signal);

 private:
  using Iq = std::complex<double>;

  /// Every sample so far; before the first there are zeros.
  template <class T>
  struct Stream : std::vector<T> {
    T Ago(size_t Samples) const { return Samples < this->size() ? this->rbegin()[Samples] : T(); }

    template <class Tap>
    T Convolve(const std::vector<Tap>& Taps) const {
      T Sum{};
      const T* Newest = &this->back();
      for (size_t K = std::min(Taps.size(), this->size()); K--;) Sum += *(Newest - K) * Taps[K];
      return Sum;
    }
  };

  struct Recursion {
    Iq Step(Iq X);
    double B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
    Iq Z1{}, Z2{};
  };

  struct Lms {
    double Step(double Sample);
    size_t Delay;
    double Leak, StepSize;
    std::vector<double> Weights;
    Stream<double> Input{};
  };

  void DesignPassband();
  void DesignSidebands(double UpperWidth, double LowerWidth);
  void DesignAudioFilter(double Start, double Stop);
  void DesignResonators(int Index);
  double Pole(size_t Which) const;

  bool Decimate(Iq& Sample);
  double Detect(Iq Baseband);
  double RunAgc(double Sample);
  double ReduceNoise(double Sample);
  double ShapeAudio(double Sample);

  int Mode = DemodModeAm, Side = EcssBoth;
  double Tuning = 0, Width = 5000.0 / 48000, SsbStart = 100, InputGain = 1, RttyBfo = 800;
  CwRecord Cw = {{}, 800, 800, 0};
  bool ResonatorOn = false, AgcOn = false, NrOn = false, NotchOn = false, EqualizerOn = false;
  size_t Speed = AgcSlow;
  double Times[6] = {0.005, 0.2, 0.015, 2, 0.025, 4};
  double Threshold = 1, ManualGain = 1, Peak = 0.05, LimiterLevel = 0.05, Turns = 0;
  double BandGain[EqualizerBands] = {};

  std::vector<double> Lowpass, Interpolator, AudioTaps;
  std::vector<Iq> Upper, Lower;
  Stream<Iq> HalfBandIn[4], LowpassIn, FilterIn;
  Stream<double> InterpolatorIn, AgcIn, LimiterIn, AudioIn;
  Iq Previous;
  Recursion Resonators[3], Bands[EqualizerBands];
  Recursion DcBlock{.B1 = -1, .A1 = -0.999f}, LowCut = DcBlock;
  Lms Nr{0, 0.9999f, 0.0001f, std::vector<double>(128)};
  Lms Notch{1024, 0.9999f, 0.01f, std::vector<double>(512)};
};

}  // namespace noxa::test
