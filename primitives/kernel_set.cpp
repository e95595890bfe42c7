#include "primitives/kernel_set.h"

#include "primitives/simd/variants.h"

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

}  // namespace

std::span<const KernelSet* const> SupportedKernels() noexcept {
  static const size_t Count = CountSupported();
  return std::span(Variants).first(Count);
}

const KernelSet& FastestKernels() noexcept { return *SupportedKernels().back(); }

}  // namespace noxa
