/*
 * Checks the down converter against a plain chain of mixer, half-band filters and low-pass that
 * does every stage on every block. Both get the same block again and again while a script changes
 * mode, rate and tuning. The converter returns a step only when enough blocks have come in, and
 * the three outputs are compared then. No filter of the plain chain is ever reset, so its history
 * runs on through the changes.
 */
#include "dsplib/engine/down_converter.h"

#include <gtest/gtest.h>

#include <numbers>
#include <numeric>

#include "tests/support/plain_dsp.h"
#include "tests/support/signals.h"

namespace noxa::test {
namespace {

using std::numbers::pi;

PlainFir PlainLowpass() {
  WideSignal Taps;
  for (int N = 0; N < 256; ++N) {
    // With 256 taps the centre lies between two of them, so Time is never 0 and the division below
    // needs no special case.
    const double X = 2 * pi * N / 255, Time = N - 127.5;
    const double Window = 0.42 - 0.5 * std::cos(X) + 0.08 * std::cos(2 * X);
    Taps.push_back(Window * std::sin(2 * pi * 0.23 * Time) / Time);
  }
  const Wide Sum = std::accumulate(Taps.begin(), Taps.end(), Wide());
  // Dividing by the sum gives a gain of 1 at 0 Hz, whatever constant factor the taps had.
  for (Wide& Tap : Taps) Tap /= Sum;
  return {Taps};
}

/// Every stage runs on every block, and its output goes straight to its place in the step.
struct PlainConverter {
  void Process(const Signal& Block, int InputRate, int ProcessingRate, size_t Place) {
    WideSignal Stream = Mixer.Mix(Widen(Block));
    const auto Put = [=](WideSignal& To, const WideSignal& Part) {
      std::ranges::copy(Part, To.begin() + Place * Part.size());
    };
    if (InputRate == 192000) Put(Gather192k, Stream);
    for (int Stage = 0, Rate = InputRate; Rate > ProcessingRate; ++Stage, Rate /= 2) {
      const bool Last = Rate == 2 * ProcessingRate;
      const WideSignal Next = (Last ? Lowpass : HalfBands[Stage]).Process(Stream, 2);
      // The 192 kHz output needs the sharper low-pass. If this stage is not the last, a separate
      // filter runs on the same stream, and the chain itself goes on with the half-band result.
      if (Rate == 384000) Put(Gather192k, Last ? Next : Lowpass192.Process(Stream, 2));
      if (Rate == 96000) Put(Gather48k, Last ? Next : Lowpass48.Process(Stream, 2));
      Stream = Next;
    }
    if (ProcessingRate == 192000) Put(Gather48k, WideSignal(Stream.size() / 4));
    Put(FilterInput, Stream);
  }

  PlainOscillator Mixer;
  // Each stage keeps its own history. From 24576000 to 6000 Hz the rate halves 12 times, and the
  // last halving uses Lowpass, which leaves 11 half-bands.
  std::vector<PlainFir> HalfBands = std::vector(11, PlainHalfBand());
  PlainFir Lowpass = PlainLowpass(), Lowpass192 = Lowpass, Lowpass48 = Lowpass;
  WideSignal FilterInput = WideSignal(12288), Gather48k = WideSignal(3072),
             Gather192k = FilterInput;
};

TEST(DownConverter, FollowsThePlainChainThroughRetunesAndChangesOfModeAndRate) {
  constexpr int Usb = DemodModeUsb, Wbfm = DemodModeWbfm, Narrow = DemodModeCwNarrow;
  const struct {
    // Some rows end in the middle of a step. At 1536000 Hz a step takes 8 blocks, so 11 blocks
    // leave 3 waiting when the mode changes; the last two rows fill one step of 128 with 27 + 101.
    int InputRate, Mode, ProcessingRate, Blocks;
  } Script[] = {
      {192000, Usb, 48000, 2},    {192000, Wbfm, 192000, 1},    {192000, Narrow, 6000, 2},
      {384000, Usb, 48000, 3},    {384000, Wbfm, 192000, 4},    {1536000, Narrow, 6000, 11},
      {1536000, Usb, 48000, 2},   {1536000, Wbfm, 192000, 1},   {1536000, Usb, 48000, 2},
      {24576000, Usb, 48000, 27}, {24576000, Narrow, 6000, 101}};

  const Signal Band = Noise(InputBlockSamples, 0.3) + Tone(InputBlockSamples, 0.3, 1, 0.5);
  StripedBlock Block;
  Block.Assign(std::span(Band).first<InputBlockSamples>());
  DownConverter Converter({Usb, 192000});
  PlainConverter Plain;

  double Shift = 0.3;
  for (int LastRate = 0, Place = 0; const auto& Row : Script) {
    SCOPED_TRACE(testing::Message() << "mode " << Row.Mode << " at " << Row.InputRate);
    Shift += 100.0 / Row.InputRate - 1;  // beyond the channel, it wraps
    Converter.SetRatePlan({Row.Mode, Row.InputRate});
    Converter.SetFrequency(Shift);
    Plain.Mixer.Frequency = -Shift;
    if (std::exchange(LastRate, Row.InputRate) != Row.InputRate) Place = 0;

    for (int Count = 0; Count < Row.Blocks; ++Count) {
      Plain.Process(Band, Row.InputRate, Row.ProcessingRate, Place);
      // Place returns to 0 with the block that completes a step, and only then may the converter
      // return one.
      Place = (Place + 1) % (Row.InputRate / 192000);
      const Baseband* Step = Converter.Process(Block);
      ASSERT_EQ(Step != nullptr, Place == 0);
      if (!Step) continue;
      EXPECT_LT(LargestError(Widen(Step->FilterInput), Plain.FilterInput), 1e-6);
      EXPECT_LT(LargestError(Widen(Step->Gather48k), Plain.Gather48k), 1e-6);
      EXPECT_LT(LargestError(Widen(Step->Gather192k), Plain.Gather192k), 1e-6);
    }
  }
}

}  // namespace
}  // namespace noxa::test
