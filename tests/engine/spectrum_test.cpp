/*
 * Checks the spectrum replies of a channel and of a receiver's baseband and audio against
 * references worked out here. A test feeds IQ to a DspHost and asks for the whole form, 16384
 * levels in dB, which DirectLevelDb can confirm from the fed samples. Where the scaled form is
 * asked for too, it must match byte for byte what Scaled makes of those levels, so no signal may
 * be fed between the two requests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "tests/support/dsp_host.h"
#include "tests/support/signals.h"

namespace noxa::test {
namespace {

// 24576 samples; one block of 12288 would not fill the 16384 that a spectrum takes.
constexpr size_t TwoBlocks = 2 * InputBlockSamples;
constexpr double BinWidth = 192000.0 / 16384;  // Hz
constexpr RxTarget NoRx = {0, 2};
constexpr int32_t NoChannel = 3;

std::vector<double> Levels(const Reply& Whole) {
  std::vector<double> Bins;
  for (size_t Bin = 0; Bin < SpectrumBins; ++Bin) Bins.push_back(Whole.As<double>(8 * Bin));
  return Bins;
}

size_t PeakBin(const std::vector<double>& Bins) {
  return std::ranges::max_element(Bins) - Bins.begin();
}

/// One bin of a windowed signal's transform, by its definition.
double DirectLevelDb(std::span<const Complex> Samples, std::array<double, 4> Terms, int Bin) {
  // Makes one turn over N - 1 steps, so the window's first and last samples are both at phase
  // zero. The nested sum below then adds up Terms[K] times the cosine of K turns.
  const Signal Turn = Tone(Samples.size(), 1, double(Samples.size() - 1), 1);
  const Signal Reference = Tone(Samples.size(), 8192 - Bin, SpectrumBins, 1);
  std::complex<double> Sum;
  for (size_t N = 0; N < Samples.size(); ++N) {
    const std::complex<double> X = Turn[N];
    const double Window = (Terms[0] + X * (Terms[1] + X * (Terms[2] + X * Terms[3]))).real();
    Sum += Window * std::complex<double>(Samples[N] * Reference[N]);
  }
  return Db(std::abs(Sum) / 16384);
}

/// The scaled form of bins First to Last, from their whole form.
std::string Scaled(const std::vector<double>& Bins, int First, int Last, int Points, int Bytes) {
  // With fewer bins than points, each bin has its own point. Otherwise the bins are shared out:
  // 257 bins on 200 points give a ratio of 1.285, and the first three points end 0, 1 and 3 bins
  // after First.
  const float Ratio = std::max(1.0f, float(Last - First + 1) / float(std::max(Points, 1)));
  const int Count = std::min(Points, Last - First + 1);
  std::string Reply = Pack(uint16_t(Count));
  for (int Point = 0, Previous = First - 1; Point < Count; ++Point) {
    const int Target = First + int(Point * double{Ratio} + 0.5);
    // Counts down from 50 dB: a peak of -100 dB is 150 in one byte, or 15000 hundredths in two.
    const double Depth = 50 - *std::max_element(&Bins[Previous + 1], &Bins[Target] + 1);
    Reply += Bytes == 1 ? Pack(uint8_t(Depth < 255 ? Depth : 255))
                        : Pack(uint16_t(Depth < 655.35 ? Depth * 100 : 65535));
    Previous = Target;
  }
  return Reply;
}

TEST(Spectrum, EachWindowHasItsShapeAndCalibration) {
  DspHost Host;
  Host.StartReceiving();
  // The first tone hits a bin exactly; the second lies between two, so that bin 11194 beside it
  // tests the window's skirt.
  const Signal In = Tone(TwoBlocks, -700 * BinWidth, 192000, 1) +
                    Tone(TwoBlocks, 3000.3 * BinWidth, 192000, 0.1) + Noise(TwoBlocks, 0.01);
  Host.Feed(In);

  constexpr std::array BlackmanHarris = {0.35875, -0.48829, 0.14128, -0.01168};
  // FullScale follows from the other columns: Hann averages 0.5, or -6.02 dB, and 3.52 + 2.5
  // brings that to 0. In the first row no window has been chosen, and its correction cancels the
  // 3.52.
  const struct {
    std::optional<uint32_t> Window;
    std::array<double, 4> Terms;
    double Correction, FullScale;
  } Cases[] = {{{}, BlackmanHarris, -Db(1.5), -8.90},
               {0, {1}, -3.5, 0.02},
               {1, {0.5, -0.5}, 2.5, 0},
               {2, {0.54, -0.46}, 2, 0.17},
               {3, {0.58, -0.5, -0.08}, 1.3, 0.09},
               {4, BlackmanHarris, 5.4, 0.02},
               {~0u, BlackmanHarris, 5.4, 0.02}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(&Case - Cases);
    if (Case.Window) Host.Send(DspCmdSetSpectrumWindow, *Case.Window);
    const std::vector<double> Bins = Levels(Host.Send(DspCmdGetChannelSpectrum, 0));
    EXPECT_EQ(PeakBin(Bins), 8192u - 700);
    EXPECT_NEAR(Bins[8192 - 700], Case.FullScale, 0.01);
    for (const int Bin : {0, 8192, 11194, 16383}) {
      const double Direct = DirectLevelDb(std::span(In).last(SpectrumBins), Case.Terms, Bin);
      EXPECT_NEAR(Bins[Bin], Direct + Db(1.5) + Case.Correction, 0.02) << Bin;
    }
  }
}

TEST(Spectrum, TheSlotsCarryTheirMetersWhichATorvaCalibrates) {
  DspHost Host(ProductIdTorva);
  Host.StartReceiving();
  constexpr RxTarget Loud = {0, 3};
  Host.Send(DspCmdOpenRx, OpenRxRecord{Loud, 0, 0, 0});
  Host.Send(DspCmdSetDemodMode, Loud, int32_t{DemodModeUsb});
  Host.Send(DspCmdSetAgcManualGain, Loud, 100.0f);
  Host.Send(DspCmdSetSquelchOn, Loud, uint8_t{1});
  Host.Feed(Tone(4 * InputBlockSamples, 100 * BinWidth, 192000, 0.1));

  // Taken before a window is chosen. The same signal's meter reads 2.4 dB lower after that
  // command, so this calibration comes in with it.
  const Reply Raw = Host.Send(DspCmdGetChannelSpectrum, 0);
  Host.Send(DspCmdSetSpectrumWindow, int32_t{WindowHann});
  const Reply Whole = Host.Send(DspCmdGetChannelSpectrum, 0);
  ASSERT_EQ(Whole.Bytes.size(), 131112u);
  EXPECT_NEAR(Levels(Whole)[8292], -20 - 2.4, 0.01);

  const auto Meter = [](const Reply& From, int Slot) { return From.As<double>(131072 + 8 * Slot); };
  // The first four bytes mark slot 3, where a gain of 100 drives the 0.1 tone to 10 and clips. The
  // last four mark slot 0, whose squelch is off; slot 3 has its squelch on and open.
  const std::string Flags("\0\0\0\1\1\0\0\0", 8);
  EXPECT_GT(Meter(Raw, 0), -100);
  EXPECT_NEAR(Meter(Whole, 0), Meter(Raw, 0) - 2.4, 1e-4);
  EXPECT_EQ(Whole.Bytes.substr(131080), Pack(-200.0, -200.0, Meter(Whole, 3), Flags));
  EXPECT_EQ(
      Host.Send(DspCmdGetChannelSpectrumScaled, 0, SpectrumSpan{0, 1000, 0}).Bytes,
      Pack(uint16_t{0}, float(Meter(Whole, 0)), -200.0f, -200.0f, float(Meter(Whole, 3)), Flags));
}

class ScaledSpectrum : public testing::TestWithParam<uint8_t> {
 protected:
  ScaledSpectrum() { Host.StartReceiving(192000, {12288}, {0, 0, 0, GetParam(), AudioStreamOff}); }

  /// Without the slots.
  std::string OfChannel(SpectrumSpan Span) {
    const std::string Bytes = Host.Send(DspCmdGetChannelSpectrumScaled, 0, Span).Bytes;
    return Bytes.substr(0, Bytes.size() - sizeof(SlotMeters));
  }

  DspHost Host;
};

TEST_P(ScaledSpectrum, APointIsThePeakOfItsBins) {
  Host.Feed(Noise(TwoBlocks, 0.1));
  const std::vector<double> Bins = Levels(Host.Send(DspCmdGetChannelSpectrum, 0));
  using Limits = std::numeric_limits<int32_t>;
  // Bins are hertz / 11.71875 rounded, counted from 8192: 6 Hz is 0.51 and gives 8193, -5 Hz is
  // -0.43 and gives 8192. Ends outside the channel stop at 0 and 16383, and a start above the end
  // is brought down to it.
  const struct {
    SpectrumSpan Span;
    int First, Last;
  } Cases[] = {{{-96000, 96000, 1000}, 0, 16383}, {{Limits::min(), Limits::max(), 65535}, 0, 16383},
               {{-1000, 2000, 200}, 8107, 8363},  {{-5, 6, 100}, 8192, 8193},
               {{0, 50000, 1}, 8192, 12459},      {{5000, -5000, 10}, 7765, 7765}};
  for (const auto& [Span, First, Last] : Cases) {
    EXPECT_TRUE(OfChannel(Span) == Scaled(Bins, First, Last, Span.SpectrumPoints, GetParam()))
        << "from " << Span.StartFreq;
  }
}

TEST_P(ScaledSpectrum, LevelsBeyondTheDisplayStayAtItsEdges) {
  constexpr SpectrumSpan Centre = {0, 0, 1};
  // Nothing has been fed, so the level is minus infinity and sits at the bottom of the display.
  EXPECT_EQ(Levels(Host.Send(DspCmdGetChannelSpectrum, 0))[8192],
            -std::numeric_limits<double>::infinity());
  EXPECT_EQ(OfChannel(Centre), Pack(uint16_t{1}, std::string(GetParam(), '\xFF')));
  // 1e4 is 80 dB, above the top of 50; NaN counts as the top too.
  for (const float Value : {1e4f, 1e30f, std::numeric_limits<float>::quiet_NaN()}) {
    Host.Feed(Signal(TwoBlocks, Value));
    EXPECT_EQ(OfChannel(Centre), Pack(uint16_t{1}, std::string(GetParam(), '\0'))) << Value;
  }
}

INSTANTIATE_TEST_SUITE_P(Bytes, ScaledSpectrum, testing::Values(1, 2));

TEST(Spectrum, AReceiversSpectraAreAtItsOwnRates) {
  DspHost Host;
  Host.StartReceiving();
  Host.Send(DspCmdSetSpectrumWindow, int32_t{WindowHann});
  const Signal In = Tone(8 * InputBlockSamples, 375, 192000, 0.1);
  // 375 Hz over a bin of rate / 16384 is 32 bins at 192000, 1024 at 6000 and 128 at 48000. The USB
  // row has to come last, as the audio checks after the loop rely on its mode.
  const struct {
    int32_t Mode;
    int ToneBin, First, Last;  // the last two of -1500 to 1500 Hz
  } Cases[] = {{DemodModeWbfm, 8192 + 32, 8064, 8320},
               {DemodModeCwNarrow, 8192 + 1024, 4096, 12288},
               {DemodModeUsb, 8192 + 128, 7680, 8704}};
  constexpr SpectrumSpan Span = {-1500, 1500, 100};
  Host.Send(DspCmdSetCw, CwRecord{Rx0, 0, 0, 0});
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Mode);
    Host.Send(DspCmdSetDemodMode, Rx0, Case.Mode);
    Host.Feed(In);
    const std::vector<double> Bins = Levels(Host.Send(DspCmdGetRxBasebandSpectrum, Rx0));
    EXPECT_EQ(PeakBin(Bins), size_t(Case.ToneBin));
    EXPECT_NEAR(Bins[Case.ToneBin], -20, 0.2);
    EXPECT_EQ(Host.Send(DspCmdGetRxBasebandSpectrumScaled, Rx0, Span).Bytes,
              Scaled(Bins, Case.First, Case.Last, 100, 1));
  }

  const std::vector<double> Audio = Levels(Host.Send(DspCmdGetRxAudioSpectrum, Rx0));
  EXPECT_GT(Audio[8192 + 128], Audio[8192 + 256] + 60);
  // Audio is real, so its spectrum is the same on both sides of 0 Hz.
  EXPECT_NEAR(Audio[8192 + 128], Audio[8192 - 128], 0.001);
  EXPECT_EQ(Host.Send(DspCmdGetRxAudioSpectrumScaled, Rx0, Span).Bytes,
            Scaled(Audio, 7680, 8704, 100, 1));
}

TEST(Spectrum, AMissingSourceRepeatsTheLastSignalOrGivesNoPoints) {
  DspHost Host;
  Host.StartReceiving();
  Host.Send(DspCmdSetDemodMode, Rx0, int32_t{DemodModeCwNarrow});
  Host.Feed(Noise(TwoBlocks, 0.1));
  const Reply Last = Host.Send(DspCmdGetRxBasebandSpectrum, Rx0);
  const std::string NoFlags(8, '\0');
  constexpr SpectrumSpan Span = {-24000, 24000, 50};

  // In whole form an absent receiver gets the last signal's spectrum again. Scaled, the audio
  // request still gets points from it, but the baseband one gets none.
  EXPECT_TRUE(Host.Send(DspCmdGetRxAudioSpectrum, NoRx).Bytes == Last.Bytes);
  EXPECT_TRUE(Host.Send(DspCmdGetRxBasebandSpectrum, NoRx).Bytes == Last.Bytes);
  EXPECT_TRUE(Host.Send(DspCmdGetChannelSpectrum, NoChannel).Bytes ==
              Pack(Last.Bytes, std::vector(4, -200.0), NoFlags));
  EXPECT_EQ(Host.Send(DspCmdGetRxAudioSpectrumScaled, NoRx, Span).Bytes,
            Scaled(Levels(Last), 0, 16383, 50, 1));
  EXPECT_EQ(Host.Send(DspCmdGetRxBasebandSpectrumScaled, NoRx, Span).Bytes, Pack(uint16_t{0}));

  Host.Send(DspCmdShutdown);
  EXPECT_EQ(Host.Send(DspCmdGetChannelSpectrumScaled, 0, Span).Bytes,
            Pack(uint16_t{0}, std::vector(4, -200.0f), NoFlags));
}

}  // namespace
}  // namespace noxa::test
