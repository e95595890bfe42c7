// What the antenna delivers, after the converter and the FPGA's mixer. Nothing here takes a sine
// per sample at the full rate, and what lies out of view costs nothing.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "standins/receiver/stations.h"
#include "standins/signals/fm_transmitter.h"

namespace noxa::sim {

struct Tuning {
  double ClockHz;
  uint32_t OscillatorWord;

  bool operator==(const Tuning&) const = default;
};

inline constexpr size_t SliceSamples = 1024;

/// Samples with I and Q apart, which the compiler turns into vector code.
struct Slice {
  std::array<float, SliceSamples> I{}, Q{};
};

/// A carrier at the offset where the tuning puts it.
class PlacedCarrier {
 public:
  explicit PlacedCarrier(const Carrier& OnAir) : OnAir(OnAir) {}

  void Tune(const Tuning& Tuned, int SampleRate);
  bool IsInView() const { return std::abs(Step) < 0.5; }

  /// Each of these moves on by one slice.
  void AddTo(Slice& Sum);
  void AddModulatedTo(Slice& Sum, const Slice& Envelope);

 private:
  std::complex<float> Advance();

  Carrier OnAir;
  double Step = 0;   // cycles per sample
  double Phase = 0;  // cycles, at the start of the next slice
  Slice Turns;       // from there to each of its samples
};

/// The FM station around 0 Hz. Above 1.536 MS/s it is interpolated from that rate.
class FmEnvelope {
 public:
  explicit FmEnvelope(int SampleRate);
  const Slice& Next();

 private:
  static constexpr size_t Taps = 4;

  size_t Factor;
  signals::FmTransmitter Transmitter;
  std::vector<std::complex<float>> Coarse;       // the last Taps - 1 samples, then the new ones
  std::vector<std::array<float, Taps>> Weights;  // for each place between two of them
  Slice Fine;
};

/// White noise, as pieces of one long recording picked at random.
class Noise {
 public:
  explicit Noise(int SampleRate);
  void Fill(Slice& Out);

 private:
  std::minstd_rand Random;
  std::vector<float> Recording;
};

class Band {
 public:
  /// These carriers and nothing else.
  Band(int SampleRate, std::span<const Carrier> OnAir);

  /// All of stations.h.
  static Band OfStations(int SampleRate);

  void Tune(const Tuning& Wanted);
  void Next(Slice& Out);

 private:
  int SampleRate;
  std::optional<Tuning> Tuned;
  std::vector<PlacedCarrier> Carriers;
  PlacedCarrier Broadcast{FmCarrier};
  std::optional<FmEnvelope> Programme;
  std::optional<Noise> Floor;
};

}  // namespace noxa::sim
