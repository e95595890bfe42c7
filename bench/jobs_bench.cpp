// Whole jobs for the built library, through the IQ callback and on one thread.
#include <malloc.h>

#include "bench/real_time.h"
#include "standins/signals/fm_transmitter.h"
#include "tests/support/dsp_host.h"
#include "tests/support/signals.h"

namespace noxa::bench {
namespace {

using test::DspHost;
using test::Signal;
using test::operator+;

// The rate at which CallbackSamples changes from the small callback to the large one.
constexpr int WideRate = 24576000;
// Run cuts the band into pieces of exactly one callback, so a remainder would make its last
// subspan reach past the end. 196608 is 8 × 24576, so a multiple of the larger size suits both.
constexpr size_t LoopSamples = 48 * InputBlockSamples;  // whole callbacks at every rate

/// The callback sizes of a MIRUX at its lowest rates and at its highest.
size_t CallbackSamples(int Rate) { return Rate < WideRate ? 24576 : 196608; }

// The size announced here has to be the one that Run pushes; both take it from CallbackSamples.
void Start(DspHost& Host, int Rate) { Host.StartReceiving(Rate, {int32_t(CallbackSamples(Rate))}); }

// The receiver is opened first, because the three settings after it name it as their target.
void Tune(DspHost& Host, RxTarget Rx, DemodMode Mode, int32_t Frequency, int32_t BandWidth) {
  Host.Send(DspCmdOpenRx, OpenRxRecord{Rx, 0, 0, 0});
  Host.Send(DspCmdSetDemodMode, RxIntRecord{Rx, Mode});
  Host.Send(DspCmdSetBandWidth, RxIntRecord{Rx, BandWidth});
  Host.Send(DspCmdSetTuningFrequency, RxIntRecord{Rx, Frequency});
}

/// Starts USB receivers with the AGC on, and gives a band that has a tone for each.
Signal StartSsb(DspHost& Host, int Rate, uint32_t Receivers) {
  // Fractions of the sample rate, so that the receivers stay inside the band at any rate: 0.1017
  // becomes 19526 Hz at 192 kS/s. The four entries limit Receivers to 4.
  constexpr double Places[] = {0.1017, -0.2848, -0.0502, 0.3703};
  Start(Host, Rate);
  Signal Band = test::Noise(LoopSamples, 0.01);
  for (uint32_t RxIdx = 0; RxIdx < Receivers; ++RxIdx) {
    const auto Frequency = int32_t(Places[RxIdx] * Rate);
    Tune(Host, {0, RxIdx}, DemodModeUsb, Frequency, 2700);
    Host.Send(DspCmdSetAgc, AgcRecord{{0, RxIdx}, 1, AgcMedium});
    // The tone lies 1000 Hz above the tuned frequency and so within the 2700 Hz of the upper
    // sideband.
    Band = Band + test::Tone(LoopSamples, Frequency + 1000, Rate, 0.1);
  }
  return Band;
}

// Comes after StartSsb, which has opened the receivers that the loop addresses.
void SwitchEverythingOn(DspHost& Host) {
  Host.Send(DspCmdSetNoiseBlanker, NoiseBlankerRecord{0, 1, 500});
  Host.Send(DspCmdSetNotch1, NotchRecord{0, 1, 1000000, 100});
  Host.Send(DspCmdSetNotch2, NotchRecord{0, 1, -3000000, 1000});
  for (uint32_t RxIdx = 0; RxIdx < DspMaxReceivers; ++RxIdx) {
    Host.Send(DspCmdSetNrOn, RxByteRecord{{0, RxIdx}, 1});
    Host.Send(DspCmdSetAutoNotchOn, RxByteRecord{{0, RxIdx}, 1});
    Host.Send(DspCmdSetEqualizer, EqualizerRecord{{0, RxIdx}, 1, {}});
  }
}

/// An iteration is the whole band.
void Run(benchmark::State& State, DspHost& Host, std::span<const Complex> Band, int Rate) {
  const size_t Count = CallbackSamples(Rate);
  for (auto _ : State) {
    for (size_t At = 0; At < Band.size(); At += Count) Host.Push(Band.subspan(At, Count));
  }
  // The length of the band in seconds. If an iteration carries 8 ms of signal and takes 2 ms, the
  // column shows 4.
  ReportRealTime(State, double(Band.size()) / Rate);
}

// StartSsb is evaluated as an argument, so its work is over before the timed loop begins, and the
// band it returns lives until Run is done.
void Ssb(benchmark::State& State, int Rate, uint32_t Receivers) {
  DspHost Host;
  Run(State, Host, StartSsb(Host, Rate, Receivers), Rate);
}

void Wbfm(benchmark::State& State) {
  // With a bandwidth of 180 kHz around 50 kHz, the channel runs from -40 to 140 kHz, inside the
  // ±192 kHz of this rate.
  constexpr int Rate = 384000, Offset = 50000;
  DspHost Host;
  Start(Host, Rate);
  Tune(Host, test::Rx0, DemodModeWbfm, Offset, 180000);
  Host.Send(DspCmdSetWBFmRds, RxByteRecord{test::Rx0, 1});

  // Two different tones keep the difference between left and right from vanishing, so the stereo
  // path has a signal.
  const signals::FmStation Station = {.Left = {1000, 0.4},
                                      .Right = {1500, 0.4},
                                      .Rds = signals::EncodeRdsProgramme({0x1234, "BENCH"})};
  Signal Band(LoopSamples);
  signals::FmTransmitter(Station, Rate).AddTo(Band, 0.5f, Offset);
  Run(State, Host, Band, Rate);
  // Asked after the timed loop. Without a detected pilot the time would not stand for stereo
  // reception, so the run becomes an error.
  if (!Host.Send(DspCmdGetWBFmStereo, test::Rx0).As<uint8_t>()) State.SkipWithError("no pilot");
}

/// The band is heard once as it is, so that every filter has something to decay from.
void Everything(benchmark::State& State, float Gain) {
  DspHost Host;
  Signal Band = StartSsb(Host, WideRate, DspMaxReceivers);
  SwitchEverythingOn(Host);
  for (int Round = 0; Round < 8; ++Round) Host.Feed(Band);
  // Scaled after the untimed rounds, so that the full-level signal is what the filters hold when
  // the timed loop starts.
  for (Complex& Sample : Band) Sample *= Gain;
  Run(State, Host, Band, WideRate);
}

void OpenReceiver(benchmark::State& State) {
  // Large blocks that malloc maps directly are counted in hblkhd and not in uordblks, hence the
  // sum.
  const auto HeapBytes = [] { return double(mallinfo2().uordblks + mallinfo2().hblkhd); };
  constexpr RxTarget Rx = {0, 1};
  DspHost Host;
  Start(Host, WideRate);
  for (auto _ : State) {
    const double Before = HeapBytes();
    Tune(Host, Rx, DemodModeWbfm, 0, 180000);
    // Taken before the receiver is closed, while its memory is still held. The counter keeps the
    // value of the last iteration.
    State.counters["MiB"] = (HeapBytes() - Before) / (1 << 20);
    Host.Send(DspCmdCloseRx, Rx);
  }
}

// Arguments is deduced from Job alone. type_identity_t keeps Values out of the deduction, so a
// plain 4 converts to uint32_t and a plain 1 to float.
template <class... Arguments>
void Add(const std::string& Name, void (*Job)(benchmark::State&, Arguments...),
         std::type_identity_t<Arguments>... Values) {
  benchmark::RegisterBenchmark(Name.c_str(), Job, Values...)->Unit(benchmark::kMillisecond);
}

// The initializer runs during static initialisation and so registers the jobs before main starts.
[[maybe_unused]] const bool Registered = [] {
  Add("ssb-wide", Ssb, WideRate, 4);
  Add("ssb-narrow", Ssb, 192000, 1);
  Add("wbfm", Wbfm);
  Add("everything-on/signal", Everything, 1);
  Add("everything-on/silence", Everything, 0);
  // The smallest normal float is about 1.18e-38, so a tone of 0.1 turns into denormals of about
  // 1e-40.
  Add("everything-on/denormals", Everything, 1e-39f);
  for (const int Rate : {1536000, 6144000, WideRate}) {
    for (const uint32_t Receivers : {1, 2, 4}) {
      Add("scaling/rate:" + std::to_string(Rate) + "/receivers:" + std::to_string(Receivers), Ssb,
          Rate, Receivers);
    }
  }
  Add("open-receiver", OpenReceiver);
  return true;
}();

}  // namespace
}  // namespace noxa::bench
