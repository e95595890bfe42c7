#pragma once

#include "primitives/kernel_set.h"

namespace noxa {

extern const KernelSet Sse2Kernels;
extern const KernelSet Avx2Kernels;
extern const KernelSet Avx512Kernels;

}  // namespace noxa
