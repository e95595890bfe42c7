#pragma once

#include <cstddef>
#include <span>

#include "extio/hw_conf.h"

namespace noxa::extio {

/// Fills Iq with the words of one transfer, scaled so that full scale becomes Gain.
void ConvertSamples(std::span<const std::byte> Wire, WireFormat Format, float Gain, bool IqSwap,
                    std::span<float> Iq) noexcept;

}  // namespace noxa::extio
