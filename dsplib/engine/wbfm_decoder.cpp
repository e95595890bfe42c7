#include "dsplib/engine/wbfm_decoder.h"

#include <algorithm>
#include <numbers>

#include "noxa/dsplib/receiver.h"
#include "primitives/filter_design.h"
#include "primitives/kernels.h"
#include "primitives/shared_table.h"

namespace noxa {
namespace {

using std::numbers::pi;

constexpr double MpxRate = BaseChannelRate;
constexpr double FullDeviation = 75000;  // Hz
constexpr auto DiscriminatorGain = float(MpxRate / (2 * pi * FullDeviation));

constexpr float StereoGain = 0.7777778f, MonoGain = 0.7f;
constexpr auto RdsGain = float(2 / pi);

// The pilot counts when the peak of 18 to 20 kHz stands this far above those of the 1 kHz on
// either side.
constexpr float PilotThreshold = 5.6f;

float PeakMagnitude(const OverlapSave& Frame, size_t FirstBin, size_t Count) {
  float Peak = 0;
  for (size_t Bin = FirstBin; Bin < FirstBin + Count; ++Bin) {
    const Complex Value = Frame.FrameBin(Bin);
    Peak = std::max(Peak, Value.real() * Value.real() + Value.imag() * Value.imag());
  }
  return std::sqrt(Peak);
}

IirTaps DeemphasisTaps(float Tau) {
  const float DeemphasisCoef = DecayCoefficient(Tau, AudioRate);
  return {.B0 = 0, .B1 = 1 - DeemphasisCoef, .A1 = -DeemphasisCoef};
}

}  // namespace

// Bank runs on the fastest kernels, for which its filters are designed.
WbfmDecoder::WbfmDecoder()
    : Filters(ShareTable<BankFilters>(FrameSamples, FastestKernels(),
                                      [this] { return DesignBank(Bank); })) {
  RdsTone.SetFrequency(-3 * PilotFrequency / AudioRate);
  SetDeemphasis(Deemphasis50us);
}

WbfmDecoder::BankFilters WbfmDecoder::DesignBank(const OverlapSave& Bank) {
  const std::vector<float> Window = NuttallWindow(BankTaps);
  const auto Design = [&](double Width, double Centre, double Gain) {
    return Bank.Design(ShiftTaps(WindowedSinc(Width / MpxRate, Window), Centre / MpxRate, Gain));
  };
  return {.Mono = Design(32000, 0, 0.5),
          .Difference = Design(32000, 2 * PilotFrequency, 1),
          .Rds = Design(3500, 3 * PilotFrequency, 1),
          .Pilot = Design(100, PilotFrequency, 1)};
}

void WbfmDecoder::DemodWbfm(std::span<const Complex, InputBlockSamples> In,
                            std::span<Complex, AudioBlockFrames> StereoOut) noexcept {
  PhaseSteps(In, WbfmPrevious, DiscriminatorGain, MpxSignal);
  std::ranges::copy(MpxSignal, MpxComplex.begin());
  Bank.OverlapInput(MpxComplex, MpxHistory);

  if (!WbfmMono) StereoPilot = DetectPilot();
  const bool Stereo = StereoPilot && !WbfmMono;
  if (Stereo) {
    DecodeStereo(StereoOut);
  } else {
    DecodeMono(StereoOut);
  }
  DeemphasisFilter.Process(StereoOut);

  if (WbfmRds) {
    FeedRds(Stereo);
  } else {
    Data.ResetRds();
  }
}

void WbfmDecoder::Restart() {
  Pll.ResetPilotPll();
  Data.ResetRds();
  Data.ResetRdsPll();
}

void WbfmDecoder::SetDeemphasis(uint8_t Choice) {
  if (Choice == DeemphasisOff) DeemphasisFilter.SetTaps({});
  if (Choice == Deemphasis50us) DeemphasisFilter.SetTaps(DeemphasisTaps(50e-6f));
  if (Choice == Deemphasis75us) DeemphasisFilter.SetTaps(DeemphasisTaps(75e-6f));
}

WbfmDecoder::Block WbfmDecoder::Extract(Band& Wanted, float Gain) noexcept {
  Bank.FftFilter(*Wanted.Filter, Gain, Wanted.Signal);
  return std::span(Wanted.Signal).last<AudioBlockFrames>();
}

bool WbfmDecoder::DetectPilot() const noexcept {
  const auto Bins = [](double Hz) { return size_t(Hz * FrameSamples / MpxRate); };
  const auto Peak = [&](double From, double Width) {
    return PeakMagnitude(Bank, Bins(From), Bins(Width));
  };
  const float MaxPilot = Peak(18000, 2000);
  const float MaxNoise = std::max(Peak(17000, 1000), Peak(20000, 1000));
  return MaxPilot > PilotThreshold * MaxNoise;
}

void WbfmDecoder::DecodeStereo(Block StereoOut) noexcept {
  const Block Carrier19 = Extract(PilotBand);
  Pll.TrackPilot(Carrier19);
  Multiply(Carrier19, Carrier19, Carrier38);
  Multiply(Carrier38, Carrier19, Carrier57);

  const Block Sum = Extract(MonoBand, StereoGain), Difference = Extract(DiffBand, StereoGain);
  Multiply(Difference, Carrier38, Difference);
  for (size_t N = 0; N < StereoOut.size(); ++N) {
    // Pilot and subcarrier are both sines, which leaves the difference in quadrature.
    const float S = Sum[N].real(), D = Difference[N].imag();
    StereoOut[N] = {S + D, S - D};
  }
}

void WbfmDecoder::DecodeMono(Block StereoOut) noexcept {
  std::ranges::transform(Extract(MonoBand, MonoGain), StereoOut.begin(),
                         [](Complex Sum) { return Complex(Sum.real(), Sum.real()); });
}

void WbfmDecoder::FeedRds(bool PilotLocked) noexcept {
  const Block Baseband = Extract(RdsBand, RdsGain);
  if (PilotLocked) {
    Multiply(Baseband, Carrier57, Baseband);
  } else {
    RdsTone.Mix(Baseband, Baseband);
  }
  Data.DecodeRdsBlock(Baseband);
}

}  // namespace noxa
