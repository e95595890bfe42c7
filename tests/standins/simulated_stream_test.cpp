// The pace of the simulated receiver's stream, and what is on the air.
#include <chrono>
#include <numbers>
#include <thread>

#include "tests/standins/bare_host.h"

namespace noxa::test {
namespace {

using namespace std::chrono_literals;
using SimulatedStream = BareHost;

// Indexed by the number given to Configure, so the order matters.
constexpr int Rates[] = {192'000, 384'000, 1'536'000, 3'072'000, 6'144'000, 12'288'000, 24'576'000};

uint32_t NumberOf(Complex Sample) { return sim::CounterValue(Sample.real(), Sample.imag()); }

TEST_F(SimulatedStream, KeepsToItsClockAndDropsWhatNobodyAsksFor) {
  Configure(6);
  Receiver->SetStream({.Content = sim::Signal::Counter});
  const auto Start = std::chrono::steady_clock::now();
  const Signal First = Receive(196608);
  // 196608 samples at 24.576 MS/s last exactly 8 ms. The counter starts at 0, so the last sample
  // is number 196607.
  EXPECT_GE(std::chrono::steady_clock::now() - Start, 8ms);
  EXPECT_EQ(NumberOf(First.back()), 196607u);

  std::this_thread::sleep_for(30ms);
  const uint32_t Next = NumberOf(Receive(256).front());
  const uint64_t Dropped = Receiver->State().SamplesDropped;
  // A fortieth of a second is 25 ms, or 614400 samples, which leaves 5 ms of the sleep as a
  // margin.
  EXPECT_GE(Dropped, Rates[6] / 40u);
  // The counter runs on through the dropped samples and wraps at 2^30, the range of the number
  // that a sample can carry here.
  EXPECT_EQ(Next, (196608 + Dropped) % (1 << 30));

  Receiver->SetStream({.Content = sim::Signal::Counter, .Paced = false});
  std::this_thread::sleep_for(30ms);
  // Without pacing the sleep costs nothing: the stream goes on right after the 256 samples
  // received before it.
  EXPECT_EQ(NumberOf(Receive(256).front()), Next + 256);
}

TEST_F(SimulatedStream, TheOscillatorWordAndTheClockPlaceACarrier) {
  Configure(2);
  Receiver->SetStream({.Content = sim::Signal::Tones, .Tones = {{144'100'000, 0.25f}}});
  Tune(144'000'000);
  EXPECT_NEAR(ToneAmplitude(Receive(4096), 100'000, Rates[2]), 0.25, 1e-4);

  SwitchToLowClock();
  // The word stands for a fraction of the clock. At 98.304 MHz, 0.8 of 122.88 MHz, the word for
  // 144 MHz means 115.2 MHz, so the carrier at 144.1 MHz is far outside the 1.536 MHz received and
  // nothing is left.
  EXPECT_EQ(Receive(4096), Signal(4096)) << "the same word is another frequency now";
  Tune(144'400'000, 98'304'000);
  EXPECT_NEAR(ToneAmplitude(Receive(4096), -300'000, Rates[2]), 0.25, 1e-4);
}

TEST_F(SimulatedStream, ShortWaveHoldsItsStationsAboveTheNoise) {
  Configure(0);
  Tune(7'220'000);
  const Signal Samples = Receive(12288);
  const auto Level = [&](double Frequency) {
    return Db(ToneAmplitude(Samples, Frequency - 7'220'000, Rates[0]));
  };
  EXPECT_NEAR(Level(sim::AmCarrier.Frequency), -40, 0.1);
  // An AM sideband has half the modulation depth as its amplitude: 10.5 dB below the carrier is a
  // factor of 0.3, so a depth of 0.6.
  EXPECT_NEAR(Level(sim::AmCarrier.Frequency - sim::AmTone), -50.5, 0.1);
  EXPECT_NEAR(Level(sim::SsbCarrier.Frequency + sim::SsbHighTone), -54, 0.1);
  // The mirrored frequency must be empty, since only the upper sideband is sent.
  EXPECT_LT(Level(sim::SsbCarrier.Frequency - sim::SsbHighTone), -100);

  Tune(15'000'000);
  double Energy = 0;
  for (const Complex Sample : Receive(12288)) Energy += std::norm(Sample);
  // The mean power divided by the rate is the power in 1 Hz. Db takes amplitudes, with a factor of
  // 20, so its result is halved for a power.
  EXPECT_NEAR(Db(Energy / 12288 / Rates[0]) / 2, sim::NoiseDensityDb, 0.5);
}

/// The deviation in Hz at 192 kS/s, as the sum of the phase steps in between.
std::vector<float> Discriminate(const Signal& Samples, int Rate) {
  const size_t Factor = Rate / Rates[0];
  // N samples have only N - 1 steps between them, so the last group would lack one and is left
  // out. Samples must hold at least two groups to give a value.
  std::vector<float> Deviation(Samples.size() / Factor - 1);
  for (size_t Index = 0; Index < Deviation.size() * Factor; ++Index) {
    const float Step = std::arg(Samples[Index + 1] * std::conj(Samples[Index]));
    // A constant offset f gives steps of 2 pi f / Rate. Factor of them add up to 2 pi f / 192000,
    // which this scale turns back into f.
    Deviation[Index / Factor] += Step * float(Rates[0] / (2 * std::numbers::pi));
  }
  return Deviation;
}

TEST_F(SimulatedStream, TheFmStationCarriesItsMultiplexInEveryConfiguration) {
  // Each tone has half of the sum's share, and each of its two sidebands half of that.
  constexpr double ToneDeviation = 67500 * sim::FmToneLevel / 2;
  const std::pair<double, double> Lines[] = {{sim::FmLeftTone, ToneDeviation},
                                             {sim::FmRightTone, ToneDeviation},
                                             {19000, 6750},
                                             {38000 + sim::FmLeftTone, ToneDeviation / 2}};
  for (int Number = 0; Number < 7; ++Number) {
    Configure(Number);
    // The station then lies at +20 kHz, which only adds a constant to the deviation.
    Tune(sim::FmCarrier.Frequency - 20'000);
    // This is 32 ms at any rate, for example 6144 samples at 192 kS/s.
    const std::vector<float> Multiplex =
        Discriminate(Receive(Rates[Number] / 3000 * 96), Rates[Number]);
    for (const auto& [Frequency, Deviation] : Lines) {
      // Summing the steps averages the deviation over 1/192000 s, which weakens high tones: 19 kHz
      // keeps 0.984 and 38 kHz only 0.937. Uncorrected, the latter would miss the 2 % tolerance.
      const double Averaging = std::sin(std::numbers::pi * Frequency / Rates[0]) /
                               (std::numbers::pi * Frequency / Rates[0]);
      EXPECT_NEAR(ToneAmplitude(Multiplex, Frequency, Rates[0]) / Averaging / Deviation, 1, 0.02)
          << Frequency << " Hz in configuration " << Number;
    }
  }
}

}  // namespace
}  // namespace noxa::test
