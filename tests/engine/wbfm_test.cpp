#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "dsplib/engine/receiver.h"
#include "tests/engine/fm_host.h"
#include "tests/engine/wbfm_model.h"

namespace noxa::test {
namespace {

using signals::FmStation;
using signals::FmTransmitter;

double WorstDifference(std::span<const Complex> Actual, const WbfmModel::Values& Expected) {
  double Worst = 0;
  for (size_t N = 0; N < Actual.size(); ++N) {
    const double Difference = std::abs(WbfmModel::Value(Actual[N]) - Expected[N]);
    if (!(Difference <= Worst)) Worst = Difference;
  }
  return Worst;
}

/// The last audio block, when loops and filters have settled.
Signal Hear(FmHost& Host, FmTransmitter& Transmitter, size_t Blocks, double Offset = 0) {
  const Signal Audio = Host.Listen(Broadcast(Transmitter, Blocks, Offset));
  EXPECT_GE(Audio.size(), AudioBlockFrames);
  return Signal(Audio.end() - std::min(Audio.size(), AudioBlockFrames), Audio.end());
}

TEST(Wbfm, FollowsThePlainFormulasThroughRetuningAndChangesOfSettings) {
  if (OnWindows) GTEST_SKIP() << "the model is too slow under emulation";
  FmTransmitter Transmitter({.Left = {1000, 0.9},
                             .Right = {13100, 0.6},
                             .Rds = signals::EncodeRdsProgramme({.Name = "MODEL"}),
                             .ClockErrorPpm = 100},
                            192000);
  const auto Decoder = std::make_unique<WbfmDecoder>();
  WbfmModel Model;
  Decoder->SetRds(true);

  constexpr double Keep = -1;
  const struct {
    bool Restart, Mono;
    uint8_t Deemphasis;
    double Tau;
  } Steps[] = {{false, false, 9, Keep}, {true, false, 9, Keep},  {false, false, 2, 75e-6},
               {false, false, 3, Keep}, {false, true, 0, 0},     {false, true, 9, Keep},
               {false, false, 9, Keep}, {true, false, 1, 50e-6}, {false, false, 9, Keep}};
  for (const auto& Step : Steps) {
    SCOPED_TRACE(&Step - Steps);
    if (Step.Restart) {
      Decoder->Restart();
      Model.Restart();
    }
    Decoder->SetMono(Step.Mono);
    Decoder->SetDeemphasis(Step.Deemphasis);
    if (Step.Tau != Keep) Model.DeemphasisTau = Step.Tau;

    const Signal In = Broadcast(Transmitter, 1) + Noise(InputBlockSamples, 0.01);
    std::array<Complex, AudioBlockFrames> Audio;
    Decoder->DemodWbfm(std::span(In).first<InputBlockSamples>(), Audio);
    const WbfmModel::Values Expected = Model.Demodulate(In, !Step.Mono);
    // While the filters fill, the loops follow noise; the first restart ends its effect.
    if (&Step - Steps < 2) continue;
    EXPECT_LT(WorstDifference(Audio, Expected), 1e-5);
    EXPECT_LT(WorstDifference(Decoder->Rds().GetScopePoints(), Model.Symbols), 1e-3);
  }
}

TEST(Wbfm, ALeftToneComesOutCleanAndOnTheLeft) {
  FmHost Host(384000);
  Host.Send(DspCmdSetTuningFrequency, Rx0, 60000);
  FmTransmitter Transmitter({.Left = {1000, 0.5}}, 384000);
  const Signal Audio = Hear(Host, Transmitter, 16, 60000);

  const double Level = ToneAmplitude(Left(Audio), 1000);
  EXPECT_TRUE(Host.SeesPilot());
  EXPECT_NEAR(Level, 0.322, 0.002);
  const double Sinad = SinadDb(Left(Audio), 1000);
  const double Separation = Db(Level / ToneAmplitude(Right(Audio), 1000));
  RecordProperty("Sinad", std::to_string(Sinad));
  RecordProperty("Separation", std::to_string(Separation));
  EXPECT_GE(Sinad, 50);
  EXPECT_GE(Separation, 27);  // the discriminator's droop at 38 kHz allows no more than 29 dB
}

TEST(Wbfm, IsMonoWithoutAPilotOrWhenToldToBe) {
  FmHost Host(192000);
  Host.Send(DspCmdSetWBFmDeemphasis, Rx0, uint8_t{DeemphasisOff});
  FmTransmitter Mono({.Left = {1000, 0.5}, .PilotDeviation = 0}, 192000);
  FmTransmitter Stereo({.Left = {1000, 0.5}}, 192000);
  const auto ExpectMono = [&](FmTransmitter& Transmitter, bool Pilot) {
    const Signal Audio = Hear(Host, Transmitter, 3);
    EXPECT_EQ(Left(Audio), Right(Audio));
    EXPECT_NEAR(ToneAmplitude(Left(Audio), 1000), 0.7 * 0.9 * 0.25, 2e-4);
    EXPECT_EQ(Host.SeesPilot(), Pilot);
  };

  ExpectMono(Mono, false);
  Host.Feed(Broadcast(Stereo, 2));
  Host.Send(DspCmdSetWBFmMono, Rx0, uint8_t{2});
  ExpectMono(Stereo, true);
  ExpectMono(Mono, true);  // forced mono does not look for the pilot
  EXPECT_EQ(Host.Send(DspCmdGetWBFmStereo, RxTarget{0, 1}).Bytes, Pack(uint8_t{0}));
}

TEST(Wbfm, ThePilotMustStandOutFromItsNeighbourhood) {
  const auto Decoder = std::make_unique<WbfmDecoder>();
  constexpr double BinWidth = 192000.0 / 16384;
  const struct {
    int PilotBin, NoiseBin;
    double Ratio;
    bool Seen;
  } Cases[] = {{1621, 1450, 5.7, true},  {1621, 1450, 5.5, false}, {1621, 1449, 2, true},
               {1536, 1534, 5.5, false}, {1536, 1535, 2, true},    {1705, 1706, 5.5, false},
               {1705, 1790, 5.7, true},  {1621, 1790, 5.5, false}, {1621, 1791, 2, true}};
  for (const auto& Case : Cases) {
    const size_t Count = 2 * InputBlockSamples;
    Signal In = Tone(Count, Case.PilotBin * BinWidth, 192000, 0.01 * Case.Ratio) +
                Tone(Count, Case.NoiseBin * BinWidth, 192000, 0.01);
    float Phase = 0;
    for (Complex& Sample : In) Sample = std::polar(1.0f, Phase += Sample.real());
    std::array<Complex, AudioBlockFrames> Audio;
    Decoder->DemodWbfm(std::span(In).first<InputBlockSamples>(), Audio);
    Decoder->DemodWbfm(std::span(In).last<InputBlockSamples>(), Audio);
    EXPECT_EQ(Decoder->GetStereoPilot(), Case.Seen) << "case " << &Case - Cases;
  }
}

TEST(Wbfm, TheMultiplexOutputCarriesTheDeviationInThisModeAlone) {
  const auto Rx = std::make_unique<Receiver>(192000.0f, false, false);
  const Signal In = Tone(InputBlockSamples, -18750, 192000, 0.5);  // whole cycles
  StripedBlock Block;
  Block.Assign(std::span(In).first<InputBlockSamples>());
  const auto LastFrame = [&](DemodMode Mode) {
    Rx->SetDemodMode(Mode);
    Rx->SetBandWidth(180000);
    for (int Step = 0; Step < 2; ++Step) Rx->ProcessBlock(Block);
    return Rx->GetOutput(RxOutMpx192k).back();
  };
  const AudioFrame Frame = LastFrame(DemodModeWbfm);
  EXPECT_NEAR(Frame.Left / 2147483647.0, -0.25, 1e-5);
  EXPECT_EQ(Frame.Left, Frame.Right);
  EXPECT_EQ(LastFrame(DemodModeNfm), AudioFrame{});
}

TEST(Wbfm, TheMultiplexIsShownInTheBasebandSpectrum) {
  FmHost Host(192000);
  Host.Send(DspCmdSetSpectrumWindow, int32_t{WindowHann});
  Host.Send(DspCmdSetIFPlotSpectType, Rx0, int32_t{IFPlotMultiplex});
  FmTransmitter Transmitter({.Left = {1500, 1}, .Right = {1500, 1}, .AudioDeviation = 7500},
                            192000);
  Host.Feed(Broadcast(Transmitter, 3));
  const Reply Spectrum = Host.Send(DspCmdGetRxBasebandSpectrum, Rx0);
  EXPECT_NEAR(Spectrum.As<double>(8 * (8192 + 128)), Db(0.1 * 1.977106 / 2), 0.01);
}

TEST(Wbfm, StereoAndRdsRecoverFromInsaneSamples) {
  FmHost Host(192000);
  const signals::RdsProgramme Programme = {.Pi = 0x5201, .Name = "SURVIVOR"};
  FmTransmitter Transmitter({.Left = {1000, 0.5}, .Rds = EncodeRdsProgramme(Programme)}, 192000);
  using Limits = std::numeric_limits<float>;
  for (const float Poison : {Limits::max(), Limits::infinity(), Limits::quiet_NaN()}) {
    Signal Block = Broadcast(Transmitter, 1);
    Block[5000] = Block.back() = {Poison, -Poison};
    Host.Feed(Block);
  }
  const Signal Audio = Hear(Host, Transmitter, 15);
  EXPECT_GE(SinadDb(Left(Audio), 1000), 50);
  EXPECT_GE(Db(ToneAmplitude(Left(Audio), 1000) / ToneAmplitude(Right(Audio), 1000)), 27);
  EXPECT_EQ(Host.StationRds(), Pack(Programme.Pi, CountedText(u"SURVIVOR"), 0));
}

}  // namespace
}  // namespace noxa::test
