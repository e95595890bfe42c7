// The audio AGC against the plain formulas of its automatic gain, and its clip flag as the spectrum
// replies carry it.
#include "dsplib/engine/agc.h"

#include <gtest/gtest.h>

#include <numbers>

#include "tests/support/dsp_host.h"
#include "tests/support/signals.h"

namespace noxa::test {
namespace {

/// The automatic gain, one sample at a time in double precision.
class AgcModel {
 public:
  // A peak left alone falls by a factor of e in DecaySeconds, since Decay is applied once for each
  // audio sample. The threshold position turns into decibels first: position 100 gives 0.56 * 100
  // - 110 = -54 dB, an amplitude of about 0.002.
  AgcModel(double DecaySeconds, float ThresholdPosition)
      : Decay(std::exp(float(-1 / (DecaySeconds * AudioRate)))),
        Threshold(std::pow(10, (0.56 * ThresholdPosition - 110) / 20)) {}

  double Step(double Sample, double Target) {
    Ring[Index] = Sample;
    // After this step Index points at the oldest of the 480 samples, so the output lags the input
    // by 479 samples and the peak already includes what follows the sample being scaled.
    Index = (Index + 1) % Ring.size();
    const double Magnitude = std::abs(Sample);
    Peak = Magnitude > Peak ? Magnitude : (Peak - Magnitude) * Decay + Magnitude;
    // The larger of the two divides, which holds the gain at or below Target / Threshold and keeps
    // silence from dividing by zero.
    return Ring[Index] * Target / (Peak > Threshold ? Peak : Threshold);
  }

  const double Decay, Threshold;
  double Peak = std::pow(10, -5.5);  // as the reset leaves it

 private:
  std::array<double, 480> Ring{};
  size_t Index = 0;
};

TEST(AgcOnItsOwn, RaisesWeakAudioNoFurtherThanTheThresholdAllows) {
  constexpr float Target = 0.2f;
  const struct {
    uint32_t Type;
    double DecaySeconds;
    float ThresholdPosition;
  } Cases[] = {{AgcFast, 0.2, 120}, {AgcMedium, 2, 100}, {AgcSlow, 4, 150}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "type " << Case.Type);
    Agc Gain;
    Gain.SetAgc(true, Case.Type);
    Gain.SetAgcAutoThreshold(Case.ThresholdPosition);
    Gain.ResetPeak();
    AgcModel Model(Case.DecaySeconds, Case.ThresholdPosition);

    // Below the threshold, above it, and below again while the peak decays.
    double Phase = 0, Error = 0;
    for (const double Share : {0.4, 0.4, 4.0, 0.4, 0.4, 0.4}) {
      std::array<float, AudioBlockFrames> Audio;
      std::vector<double> Expected;
      for (float& Sample : Audio) {
        Sample = float(Share * Model.Threshold * std::sin(Phase));
        // The model has to take the sample here, because RunAgc overwrites Audio in place.
        Expected.push_back(Model.Step(Sample, Target));
        Phase =
            std::remainder(Phase + 2 * std::numbers::pi * 1000 / AudioRate, 2 * std::numbers::pi);
      }
      Gain.RunAgc(Audio, Target);
      for (size_t N = 0; N < Audio.size(); ++N) {
        Error = std::max(Error, std::abs(Audio[N] - Expected[N]) / Target);
      }
    }
    EXPECT_LT(Error, 1e-5);
  }
}

/// The flag of receiver 0 in the channel's scaled spectrum.
bool Clipped(DspHost& Host) {
  const Reply Slots = Host.Send(DspCmdGetChannelSpectrumScaled, 0, SpectrumSpan{0, 0, 0});
  return Slots.As<SlotMeters>(sizeof(uint16_t)).ClipFlag[0] != 0;
}

TEST(AgcClipFlag, EachSettingOfTheAgcClearsIt) {
  DspHost Host;
  Host.StartReceiving();
  Host.Send(DspCmdSetDemodMode, Rx0, int32_t{DemodModeUsb});
  Host.Send(DspCmdSetAgcManualGain, Rx0, 100.0f);
  const Signal Loud = Tone(2 * InputBlockSamples, 1000, 192000, 0.1);

  // The commands carry different fields, so each record is packed beforehand and the loop sends it
  // as bytes.
  const struct {
    std::string Record;
    uint32_t Code;
    bool Automatic;
  } Cases[] = {
      {Pack(Rx0, uint8_t{1}, AgcKeepType), DspCmdSetAgc, true},
      {Pack(Rx0, uint8_t{0}, AgcFast), DspCmdSetAgc, false},
      {Pack(Rx0, std::array{25, 1000, 75, 10000, 125, 20000}), DspCmdSetAgcTimeConstants, false}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "command " << Case.Code);
    // Each case starts from the manual gain, because the case before may have left the AGC
    // automatic, and the tone would then not clip.
    Host.Send(DspCmdSetAgc, Rx0, uint8_t{0}, AgcKeepType);
    Host.Feed(Loud);
    ASSERT_TRUE(Clipped(Host));
    Host.Send(Case.Code, Case.Record);
    // No audio has been fed since the command, so only the command can have cleared the flag.
    EXPECT_FALSE(Clipped(Host));
    Host.Feed(Loud);
    EXPECT_EQ(Clipped(Host), !Case.Automatic) << "the manual gain clips again";
  }
}

}  // namespace
}  // namespace noxa::test
