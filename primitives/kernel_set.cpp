#include "primitives/kernel_set.h"

#include "primitives/simd/variants.h"

#ifdef NOXA_KERNEL_CHOICE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace noxa {
namespace {

constexpr const KernelSet* Variants[] = {&Sse2Kernels, &Avx2Kernels, &Avx512Kernels};

/// The compiler's runtime reports a feature only where the system saves its registers.
size_t CountSupported() {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return 1;
  const bool Avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                      __builtin_cpu_supports("avx512vl");
  return Avx512 ? 3 : 2;
}

#ifdef NOXA_KERNEL_CHOICE
/// Test builds only: NOXA_KERNELS names the set to run (SSE2, AVX2 or AVX512), so that one machine
/// also proves the slower sets. A name that this processor cannot run, or that names no set, ends
/// the process, so that a test never passes on a set other than the one it asked for.
const KernelSet& ChosenKernels() {
  const auto Supported = SupportedKernels();
  const char* const Wanted = std::getenv("NOXA_KERNELS");
  if (!Wanted || !*Wanted) return *Supported.back();
  for (const KernelSet* Kernels : Supported) {
    if (std::strcmp(Kernels->Name, Wanted) == 0) return *Kernels;
  }
  std::fprintf(stderr, "NOXA_KERNELS=%s, but this processor runs only:", Wanted);
  for (const KernelSet* Kernels : Supported) std::fprintf(stderr, " %s", Kernels->Name);
  std::fprintf(stderr, "\n");
  std::abort();
}
#endif

}  // namespace

std::span<const KernelSet* const> SupportedKernels() noexcept {
  static const size_t Count = CountSupported();
  return std::span(Variants).first(Count);
}

const KernelSet& FastestKernels() noexcept {
#ifdef NOXA_KERNEL_CHOICE
  static const KernelSet& Chosen = ChosenKernels();
  return Chosen;
#else
  return *SupportedKernels().back();
#endif
}

}  // namespace noxa
