// Every primitive, with every instruction set that this processor has, against its plain formula.
#include <gtest/gtest.h>

#include <numbers>

#include "primitives/fft_decimator.h"
#include "primitives/flush_denormals.h"
#include "primitives/half_band_chain.h"
#include "primitives/impulse_blanker.h"
#include "primitives/kernels.h"
#include "primitives/tuned_notch.h"
#include "tests/support/plain_dsp.h"
#include "tests/support/signals.h"

namespace noxa::test {
namespace {

using Input = std::span<const Complex>;
using KernelsRef = const KernelSet&;

constexpr size_t Block = InputBlockSamples;
// Three blocks, so that a state carried from one block to the next shows in the output.
constexpr size_t InputSamples = 3 * Block;
constexpr size_t Odd = 203;  // leaves a part of a vector at every width
constexpr double Carrier = 0.1234567;

// Must give the same taps at each call, since some cases call it once for the fast side and once
// for the plain one. The amplitude falls as Count grows, which keeps the taps' energy about the
// same.
std::vector<float> RandomTaps(size_t Count) { return Left(Noise(Count, 1 / std::sqrt(Count), 7)); }

// Calls Formula with rising N, once per sample. PlainFft and LmsCase rely on that, as their
// formulas change a state from call to call.
WideSignal Each(size_t Count, auto Formula) {
  WideSignal Out;
  for (size_t N = 0; N < Count; ++N) Out.push_back(Formula(N));
  return Out;
}

/// Joins what Process(Piece, Index) makes of each of the first pieces of In.
WideSignal InPieces(Input In, size_t Count, size_t Length, auto Process) {
  WideSignal Out;
  for (size_t N = 0; N < Count; ++N) Append(Out, Widen(Process(In.subspan(N * Length, Length), N)));
  return Out;
}

// Runs Process over three blocks in striped form. Process changes a block in place; a caller that
// gathers its own output can ignore what is returned.
WideSignal InStripes(Input In, KernelsRef Kernels, auto Process) {
  return InPieces(In, 3, Block, [&](Input Piece, size_t N) {
    StripedBlock Striped(Kernels);
    Striped.Assign(Piece.first<Block>());
    Process(Striped, N);
    Signal Out(Block);
    Striped.CopyTo(std::span<Complex, Block>(Out));
    return Out;
  });
}

// Zero counts as angle 0 whatever the signs of its parts, where std::arg would give plus or minus
// pi for a negative zero in the real part.
double Angle(Wide Value) { return Value == Wide() ? 0 : std::arg(Value); }

// Splits the input into even and odd samples, transforms both halves by recursion and joins them,
// so the size must be a power of two. For {a, b} Half is 1 and Step is -1, which gives {a + b, a -
// b}.
WideSignal PlainFft(const WideSignal& In) {
  const size_t Half = In.size() / 2;
  if (Half == 0) return In;
  const WideSignal Even = PlainFft(Each(Half, [&](size_t N) { return In[2 * N]; }));
  const WideSignal Late = PlainFft(Each(Half, [&](size_t N) { return In[2 * N + 1]; }));
  const Wide Step = std::polar(1.0, -std::numbers::pi / double(Half));
  Wide Turn = 1;
  return Each(In.size(), [&](size_t K) {
    // Turn is used first and stepped afterwards. It runs on through K = Half, where it reaches -1,
    // so the second half of the bins needs no formula of its own.
    return Even[K % Half] + std::exchange(Turn, Turn * Step) * Late[K % Half];
  });
}

// Fast and Plain get the same input and must give the same samples in the same order. Each call
// sets up its own filter state, so kernel sets and scales do not affect each other.
struct Case {
  std::string Name;
  std::function<WideSignal(Input, KernelsRef)> Fast;
  std::function<WideSignal(Input)> Plain;
  float Loudest = 1e15f;  // a recursive state is not kept beyond 1e6
};

// GoogleTest takes the test's suffix from this, so a Name must be unique and made of letters,
// digits and underscores.
void PrintTo(const Case& Row, std::ostream* Out) { *Out << Row.Name; }

// Builds a case for a function that works sample by sample. The first operand starts one sample
// after the second, so the second holds each sample's predecessor, as PhaseSteps needs, and the
// two are not both aligned to a vector.
template <class Result>
Case Elementwise(const char* Name, auto Fast, auto Plain) {
  const auto Run = [=](Input In, KernelsRef Kernels) {
    std::vector<Result> Out(Odd);
    Fast(In.subspan(1, Odd), In.first(Odd), std::span(Out), Kernels);
    return Widen(Out);
  };
  return {Name, Run,
          [=](Input In) { return Each(Odd, [&](size_t N) { return Plain(In[N + 1], In[N]); }); }};
}

Case DotCase() {
  return {"Dot",
          [](Input In, KernelsRef Kernels) {
            return WideSignal{Dot(In.first(Odd), Noise(Odd, 1, 7), Kernels)};
          },
          [](Input In) {
            const WideSignal Other = Widen(Noise(Odd, 1, 7));
            Wide Sum;
            for (size_t N = 0; N < Odd; ++N) Sum += Wide(In[N]) * Other[N];
            return WideSignal{Sum};
          }};
}

// The real parts are the filter's input and the imaginary parts the signal to be estimated.
// Estimate N uses the Taps input samples from N on, so Odd estimates need Taps - 1 + Odd of them:
// 359 for 157 taps.
Case LmsCase(size_t Taps) {
  constexpr float Leak = 0.99f;
  const auto StepFor = [=](Input In) {
    // Dividing by the input's power makes the weights develop alike at loud and faint scales. The
    // small addend keeps silence from dividing by zero: with 3 taps the step is then about 6.7e33,
    // still finite in a float.
    return 0.2f / float(Taps) / (std::norm(In[0]) * 9 + 1e-35f);
  };
  return {"Lms" + std::to_string(Taps),
          [=](Input In, KernelsRef Kernels) {
            std::vector<float> Weights = RandomTaps(Taps), Estimate(Odd);
            LeakyLms(Left(In.first(Taps - 1 + Odd)), Right(In.first(Odd)), Leak, StepFor(In),
                     Weights, Estimate, Kernels);
            // Adds the final first weight to the comparison, multiplied by an input sample to
            // bring it to the size of the estimates.
            Estimate.push_back(Weights.front() * In[0].real());
            return Widen(Estimate);
          },
          [=](Input In) {
            WideSignal Weights = Widen(RandomTaps(Taps));
            WideSignal Out = Each(Odd, [&](size_t N) {
              Wide Estimate;
              for (size_t K = 0; K < Taps; ++K) Estimate += Weights[K] * double{In[N + K].real()};
              const Wide Update = 2.0 * StepFor(In) * (double{In[N].imag()} - Estimate);
              for (size_t K = 0; K < Taps; ++K) {
                Weights[K] = double{Leak} * Weights[K] + Update * double{In[N + K].real()};
              }
              return Estimate;
            });
            Out.push_back(Weights.front() * double{In[0].real()});
            return Out;
          }};
}

Case FftCase(size_t Size) {
  return {"Fft" + std::to_string(Size),
          [=](Input In, KernelsRef Kernels) {
            Signal Bins(In.begin(), In.begin() + Size);
            Fft(Size, Kernels).Forward(Bins, Bins);
            return Widen(Bins);
          },
          [=](Input In) { return PlainFft(Widen(In.first(Size))); }};
}

Case FrameBinCase() {
  constexpr size_t Size = 512;
  return {"FrameBin",
          [](Input In, KernelsRef Kernels) {
            OverlapSave Frames(Size, Kernels);
            Frames.OverlapInput(In.first(Size), {});
            return Each(Size, [&](size_t K) { return Frames.FrameBin(K); });
          },
          [](Input In) { return PlainFft(Widen(In.first(Size))); }};
}

// Each frame holds New new samples after Size - New old ones. For New = 384 and Factor = 4 that
// makes 32 frames, each with 3712 old samples and 96 outputs kept.
Case OverlapSaveCase(size_t New, size_t Factor) {
  constexpr size_t Size = 4096, Frames = 3;
  const Signal Taps = Noise(33, 0.2, 7);
  return {"OverlapSave" + std::to_string(New) + "By" + std::to_string(Factor),
          [=](Input In, KernelsRef Kernels) {
            OverlapSave Filter(Size, Kernels);
            Signal Delayed(Size - New - Taps.size());  // so that the oldest history counts
            Delayed.insert(Delayed.end(), Taps.begin(), Taps.end());
            const auto Response = Filter.Design(Delayed);
            Signal History(Size - New), Out(Size / Factor);
            return InPieces(In, Frames * Size / New, New, [&](Input Piece, size_t) {
              Filter.OverlapInput(Piece, History);
              Filter.FftFilter(Response, -1, Out);
              // The outputs before these cover the history, where the circular convolution wraps
              // round, so they are dropped: 928 of 1024 for 384 by 4.
              return std::span(Out).last(New / Factor);
            });
          },
          [=](Input In) {
            const size_t Delay = Size - New - Taps.size();
            // Gives the plain filter the delay of the zeros in front of the taps and the sign of
            // the factor -1, by changing its input instead.
            const auto Negated = [&](size_t N) { return N < Delay ? Complex() : -In[N - Delay]; };
            return PlainFir{Widen(Taps)}.Process(Each(Frames * Size / New * New, Negated), Factor);
          }};
}

Case AudioFirCase() {
  const std::vector<float> Taps = RandomTaps(AudioFir::MaxTaps);
  return {"AudioFir",
          [=](Input In, KernelsRef Kernels) {
            AudioFir Filter(Taps, Kernels);
            const WideSignal Out = InPieces(In, 2, AudioBlockFrames, [&](Input Piece, size_t) {
              std::vector<float> Audio = Left(Piece);
              Filter.Process(std::span(Audio).first<AudioBlockFrames>());
              return Audio;
            });
            // Keeps outputs 0, 3, 6 and so on, to match a plain filter that decimates by 3.
            return Each(Out.size() / 3, [&](size_t N) { return Out[3 * N]; });
          },
          [=](Input In) {
            return PlainFir{Widen(Taps)}.Process(Widen(Left(In.first(2 * AudioBlockFrames))), 3);
          }};
}

// Factor must divide the piece of 60 samples. With 77 taps the history reaches back over more than
// one piece.
Case FirCase(size_t Length, size_t Factor) {
  constexpr size_t Piece = 60;
  return {"Fir" + std::to_string(Length),
          [=](Input In, KernelsRef Kernels) {
            FirDecimator Filter(RandomTaps(Length), Factor, Piece, Kernels);
            return InPieces(In, 4, Piece, [&](Input Samples, size_t) {
              Signal Out(Piece / Factor);
              Filter.Process(Samples, Out);
              return Out;
            });
          },
          [=](Input In) {
            return PlainFir{Widen(RandomTaps(Length))}.Process(Widen(In.first(4 * Piece)), Factor);
          }};
}

Case FftDecimatorCase() {
  // The counts add up to Total and are even, so that At / 2 is the exact place of each flush in
  // the output. One of them is empty.
  static constexpr size_t Flushes[] = {1536, 0, 6, 1000, 768}, Total = 3310;
  return {
      "FftDecimator",
      [](Input In, KernelsRef Kernels) {
        FftDecimator Filter(RandomTaps(256), 1536, Kernels);
        Signal Out(Total / 2);
        for (size_t At = 0; const size_t Count : Flushes) {
          std::ranges::copy(In.subspan(At, Count), Filter.Append(Count).begin());
          Filter.Flush(std::span(Out).subspan(At / 2));
          At += Count;
        }
        return Widen(Out);
      },
      [](Input In) { return PlainFir{Widen(RandomTaps(256))}.Process(Widen(In.first(Total)), 2); }};
}

/// Each block has its own frequency, and its own share of the stages in the mixer's loop.
Case HalfBandCase(size_t Stages) {
  // In block N this lies 0.2 * N cycles per output sample above minus the carrier: with 3 stages,
  // block 1 gets 0.025 - Carrier, and 0.025 * 8 is 0.2.
  const auto Frequency = [=](size_t N) { return 0.2 * double(N) / double(1 << Stages) - Carrier; };
  return {"HalfBands" + std::to_string(Stages),
          [=](Input In, KernelsRef Kernels) {
            HalfBandChain Chain(Kernels);
            Signal Out(Block >> Stages);
            WideSignal All;
            InStripes(In, Kernels, [&](const StripedBlock& Striped, size_t N) {
              Chain.SetFrequency(Frequency(N));
              // The plain chain has no counterpart to this second argument: however the stages are
              // shared out, the output must be the same.
              Chain.Mix(Striped, N == 1 ? 1 : 1 << Stages);
              Chain.DecimateInto(Out);
              Append(All, Widen(Out));
            });
            return All;
          },
          [=](Input In) {
            PlainOscillator Mixer;
            // Each stage has a filter of its own, since each keeps its own history. With 0 stages
            // the case checks the mixer alone.
            std::vector Chain(Stages, PlainHalfBand());
            return InPieces(In, 3, Block, [&](Input Piece, size_t N) {
              Mixer.Frequency = Frequency(N);
              WideSignal Out = Mixer.Mix(Widen(Piece));
              for (PlainFir& Stage : Chain) Out = Stage.Process(Out, 2);
              return Out;
            });
          }};
}

/// The notch sits on the carrier, and leaves it for the last block.
Case NotchCase(const char* Name, float Pole) {
  const auto Frequency = [](size_t N) { return N < 2 ? Carrier : -0.3; };
  return {Name,
          [=](Input In, KernelsRef Kernels) {
            TunedNotch Filter(Kernels);
            return InStripes(In, Kernels, [&](StripedBlock& Striped, size_t N) {
              Filter.Tune(Frequency(N), Pole);
              Filter.Process(Striped);
            });
          },
          [=](Input In) {
            PlainNotch Filter;
            return InPieces(In, 3, Block, [&](Input Piece, size_t N) {
              return Filter.Process(Widen(Piece), Frequency(N), Pole);
            });
          },
          1e5f};
}

/// The threshold is so low that impulses meet each other and the ends of the stretches.
Case BlankerCase() {
  constexpr float Threshold = 1.7f;
  return {"Blanker",
          [](Input In, KernelsRef Kernels) {
            ImpulseBlanker Blanker({0.999f, 0.001f}, {0.99f, 0.01f}, Kernels);
            return InStripes(In, Kernels, [&](StripedBlock& Striped, size_t) {
              Blanker.Process(Striped, Threshold);
            });
          },
          [](Input In) {
            PlainBlanker Blanker{0.999f, 0.001f, 0.99f, 0.01f};
            return InPieces(In, 3, Block, [&](Input Piece, size_t) {
              return Blanker.Process(Widen(Piece), Threshold);
            });
          },
          1e5f};
}

std::vector<Case> Cases() {
  std::vector<Case> All = {
      Elementwise<Complex>(
          "Multiply", [](Input A, Input B, auto Out, KernelsRef K) { Multiply(A, B, Out, K); },
          [](Wide A, Wide B) { return A * B; }),
      Elementwise<float>(
          "Magnitude", [](Input A, Input, auto Out, KernelsRef K) { Magnitude(A, Out, K); },
          [](Wide A, Wide) { return std::abs(A); }),
      Elementwise<float>(
          "Argument", [](Input A, Input, auto Out, KernelsRef K) { Argument(A, Out, K); },
          [](Wide A, Wide) { return Angle(A); }),
      Elementwise<float>(
          "PhaseSteps",
          [](Input A, Input Before, auto Out, KernelsRef K) {
            // Previous starts as the sample before A. Splitting the 203 samples into 50 and 153
            // checks that the first call leaves in it what the second needs.
            Complex Previous = Before[0];
            PhaseSteps(A.first(50), Previous, 3, Out.first(50), K);
            PhaseSteps(A.subspan(50), Previous, 3, Out.subspan(50), K);
          },
          [](Wide A, Wide Before) { return 3 * Angle(A * std::conj(Before)); }),
      DotCase(),
      LmsCase(3),
      LmsCase(157),
      FrameBinCase(),
      OverlapSaveCase(3072, 1),
      OverlapSaveCase(384, 4),
      OverlapSaveCase(3072, 16),
      AudioFirCase(),
      FirCase(5, 3),
      FirCase(77, 1),
      FftDecimatorCase(),
      NotchCase("NarrowNotch", 0.99995f),
      NotchCase("WideNotch", -0.5f),
      BlankerCase()};
  // Powers of two, as PlainFft requires.
  for (size_t Size = 256; Size <= 16384; Size *= 2) All.push_back(FftCase(Size));
  for (const size_t Stages : {0, 1, 2, 3, 8, 11}) All.push_back(HalfBandCase(Stages));
  return All;
}

class Variants : public testing::TestWithParam<Case> {};

// Computes the plain result once per scale and holds each supported kernel set to within a
// millionth of its peak. Where that peak is zero, as for silent input, only exact agreement
// passes.
TEST_P(Variants, AgreeWithThePlainFormula) {
  static const Signal Unit = Tone(InputSamples, Carrier, 1, 0.5) + Noise(InputSamples, 0.5);
  const FlushDenormals Mode;

  // The scales reach far up and down while squares stay within a float's range: about 1e30 for
  // 1e15, and 1e-30 for 1e-15.
  for (const float Scale : {1.0f, 0.0f, 1e-15f, GetParam().Loudest}) {
    Signal In = Unit;
    for (Complex& Sample : In) Sample *= Scale;
    const WideSignal Expected = GetParam().Plain(In);
    for (const KernelSet* Kernels : SupportedKernels()) {
      EXPECT_LE(LargestError(GetParam().Fast(In, *Kernels), Expected), 1e-6 * Peak(Expected))
          << Kernels->Name << " at scale " << Scale;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Primitives, Variants, testing::ValuesIn(Cases()),
                         testing::PrintToStringParamName());

TEST(ToAudioFrames, IsExactAtEveryMagnitude) {
  using Limits = std::numeric_limits<float>;
  Signal In = {{0.0f, -0.0f}, {Limits::infinity(), -Limits::infinity()}, {Limits::quiet_NaN(), 0}};
  // 1.0 is full scale, so this runs from 2^-40, about 0.002 of an output step, to far beyond
  // saturation.
  for (int Exponent = -40; Exponent <= 40; ++Exponent) {
    for (const float Mantissa : {1.0f, 1.0000001f, 1.25f, 1.2345678f, 1.9999999f}) {
      In.emplace_back(std::ldexp(Mantissa, Exponent), -std::ldexp(Mantissa, Exponent));
    }
  }
  In.emplace_back(Limits::max(), Limits::denorm_min());

  std::vector<AudioFrame> Expected, Actual(In.size());
  for (const Wide Sample : In) {
    Expected.push_back({Saturate<int32_t>(Sample.real() * 2147483647),
                        Saturate<int32_t>(Sample.imag() * 2147483647)});
  }
  for (const KernelSet* Kernels : SupportedKernels()) {
    ToAudioFrames(In, Actual, *Kernels);
    EXPECT_EQ(Actual, Expected) << Kernels->Name;
  }
}

TEST(Oscillator, DoesNotDriftInADayAtTheHighestRate) {
  constexpr int64_t Rate = 24576000, Hz = 7000051, Seconds = 86400;
  Oscillator Mixer;
  Mixer.SetFrequency(double(Hz) / Rate);
  Complex Phasor;
  // Each call moves on by a second's worth of samples but makes one phasor, so a day of 2.1e12
  // samples takes 86401 calls.
  for (int Second = 0; Second <= Seconds; ++Second) Mixer.Generate(Rate, {&Phasor, 1});

  // Whole cycles fit into a second. The frequency's own last bit accounts for a milliradian.
  EXPECT_NEAR(std::abs(Phasor), 1, 1e-7);
  EXPECT_NEAR(std::arg(Phasor), 0, 2e-3);
}

#ifdef NOXA_KERNEL_CHOICE
TEST(KernelChoice, RunsTheNamedSetOrNone) {
  // The child process starts the program anew, so it inherits no choice that this process has
  // already made, and the variable is set in the child alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const KernelSet* Kernels : SupportedKernels()) {
    EXPECT_EXIT(
        {
          setenv("NOXA_KERNELS", Kernels->Name, 1);
          std::exit(&FastestKernels() == Kernels ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << Kernels->Name;
  }
  for (const std::string_view Refused : {"AVX512", "avx2", "SSE3"}) {
    // A name on this processor's own list is passed over, as it would run and not die.
    if (std::ranges::count(SupportedKernels(), Refused, &KernelSet::Name)) continue;
    EXPECT_DEATH(
        {
          setenv("NOXA_KERNELS", Refused.data(), 1);
          FastestKernels();
        },
        "runs only")
        << Refused;
  }
}
#endif

}  // namespace
}  // namespace noxa::test
