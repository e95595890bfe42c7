// The seam between the primitives and their inner loops. The loops are written once, in simd/, and
// compiled for each instruction set; this processor's best is chosen at run time.
#pragma once

#include <span>

#include "primitives/samples.h"

namespace noxa {

inline constexpr size_t MaxLanes = 16;
inline constexpr size_t FftRadix = 8;           // of every pass down the rows but the first
inline constexpr size_t MaxFusedStages = 3;     // half-band stages in the mixer's loop
inline constexpr size_t BlankedNeighbours = 2;  // on either side of an impulse

/// Complex samples as the kernels hold them, on a cache line: a row is the real parts of Lanes
/// samples, then their imaginary parts.
using RowData = float*;
using ConstRowData = const float*;

/// What FftPlan has prepared for one size.
struct FftTables {
  size_t Size;
  size_t FirstRadix;
  const Complex* Twiddles;  // in the order in which the passes need them
  const uint16_t* RowOrder;
};

/// The coming four outputs of a binomial half-band stage, as far as past inputs decide them.
struct HalfBandDelayLine {
  Complex Sums[4];
};

/// Mean = Keep Mean + Take Sample
struct MeanWeights {
  float Keep, Take;
};

/// One running mean of the magnitude and one of the samples themselves, for each lane.
struct StretchMeans {
  MeanWeights MagnitudeWeights, SampleWeights;
  float Magnitude[MaxLanes];
  Complex Sample[MaxLanes];
};

/// The kernels of one instruction set. Each is described where it is written.
struct KernelSet {
  const char* Name;
  size_t Lanes;  // floats in a vector

  // simd/arithmetic.h
  void (*Multiply)(const Complex* A, const Complex* B, size_t Count, Complex* Out);
  void (*Dot)(const Complex* A, const Complex* B, size_t Count, Complex& Sum);
  void (*Magnitude)(const Complex* In, size_t Count, float* Out);
  void (*ToAudioFrames)(const Complex* In, size_t Count, AudioFrame* Out);

  // simd/angles.h
  void (*Argument)(const Complex* In, size_t Count, float* Out);
  void (*PhaseSteps)(const Complex* In, size_t Count, const Complex& Previous, float Scale,
                     float* Out);

  // simd/fir.h
  void (*Fir)(const Complex* Line, const float* Taps, size_t Length, size_t Factor, size_t Count,
              Complex* Out);
  void (*LeakyLms)(const float* Line, const float* Wanted, size_t Count, float Leak, float Step,
                   float* Weights, size_t Length, float* Estimate);

  // simd/spectra.h
  void (*Transform)(const FftTables& Plan, const Complex* In, RowData Work, Complex* Out);
  void (*Analyse)(const FftTables& Plan, const Complex* Head, size_t HeadCount, const Complex* Tail,
                  RowData Spectrum);
  void (*Convolve)(const FftTables& Plan, ConstRowData Spectrum, ConstRowData Response,
                   size_t Factor, float Gain, RowData Work, Complex* Out);
  void (*ConvolvePairs)(const FftTables& Plan, ConstRowData Spectrum, ConstRowData Direct,
                        ConstRowData Mirrored, RowData Work, Complex* Out);

  // simd/stripes.h
  void (*Stripe)(const Complex* In, size_t RowCount, RowData Out);
  void (*Unstripe)(ConstRowData In, size_t RowCount, Complex* Out);

  // simd/half_band.h
  void (*MixAndHalve)(ConstRowData In, size_t RowCount, const Complex* Tone, const Complex* Phasors,
                      size_t Stages, HalfBandDelayLine* DelayLines, RowData Out);
  void (*Halve)(RowData Signal, size_t RowCount, HalfBandDelayLine& DelayLine);

  // simd/notch.h
  void (*NotchFromRest)(RowData Signal, size_t RowCount, const Complex* Tone, float Pole,
                        Complex* States);
  void (*AddRinging)(RowData Signal, size_t RowCount, const Complex* Ringing,
                     const Complex* States);

  // simd/blanker.h
  void (*MeansFromRest)(ConstRowData Signal, size_t RowCount, StretchMeans& Means);
  void (*BlankImpulses)(RowData Signal, size_t RowCount, const StretchMeans& Means, float Threshold,
                        float* Scratch);
};

/// Those that this processor and its operating system can run, slowest first.
std::span<const KernelSet* const> SupportedKernels() noexcept;

/// The last of those; a test build may choose another of them instead (kernel_set.cpp).
const KernelSet& FastestKernels() noexcept;

}  // namespace noxa
