// The primitives that take the most time, with each instruction set that this processor has.
#include "bench/real_time.h"
#include "primitives/fft.h"
#include "primitives/half_band_chain.h"
#include "tests/support/signals.h"

namespace noxa::bench {
namespace {

// Copies the noise into the aligned container that both jobs use for their input.
AlignedVector<Complex> AlignedNoise(size_t Count) {
  const test::Signal Noise = test::Noise(Count, 0.1);
  return {Noise.begin(), Noise.end()};
}

// The plan and both buffers are made before the loop, so the time is that of the transform alone.
void Transform(benchmark::State& State, const KernelSet* Kernels) {
  const auto Size = size_t(State.range(0));
  Fft Forward(Size, *Kernels);
  AlignedVector<Complex> In = AlignedNoise(Size), Out(Size);
  for (auto _ : State) Forward.Forward(In, Out);
}

/// From 24.576 MS/s to 96 kS/s for four receivers.
void MixAndDecimate(benchmark::State& State, const KernelSet* Kernels) {
  // 24576000 / 256 = 96000, so Out holds one sample for every 256 that go in.
  constexpr size_t Factor = 256;
  const AlignedVector<Complex> In = AlignedNoise(InputBlockSamples);
  StripedBlock Block(*Kernels);
  std::vector Chains(4, HalfBandChain(*Kernels));
  std::array<Complex, InputBlockSamples / Factor> Out;
  for (HalfBandChain& Chain : Chains) Chain.SetFrequency(0.1017);

  for (auto _ : State) {
    // Assigned once in an iteration and then read by all four chains, as receivers sharing one
    // input would.
    Block.Assign(std::span(In).first<InputBlockSamples>());
    for (HalfBandChain& Chain : Chains) {
      Chain.Mix(Block, Factor);
      Chain.DecimateInto(Out);
    }
  }
  // The four chains share this one stretch of signal, so the figure is for four receivers
  // together, not for one.
  ReportRealTime(State, InputBlockSamples / 24576000.0);
}

[[maybe_unused]] const bool Registered = [] {
  for (const KernelSet* Kernels : SupportedKernels()) {
    // Returns the registered benchmark so that sizes can be chained to it; "fft" gets two runs for
    // each kernel set.
    const auto Add = [=](std::string Name, auto Function) {
      Name.append("/").append(Kernels->Name);
      return benchmark::RegisterBenchmark(Name.c_str(), Function, Kernels)
          ->Unit(benchmark::kMicrosecond);
    };
    Add("fft", Transform)->Arg(4096)->Arg(16384);
    Add("mix-and-decimate", MixAndDecimate);
  }
  return true;
}();

}  // namespace
}  // namespace noxa::bench
