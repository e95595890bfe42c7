// The maker's data files, embedded by the build. Each function comes from the CMake target of the
// same name (cmake/MakerData.cmake).
#pragma once

#include <cstddef>
#include <span>

namespace noxa {

/// The FPGA bitstreams, numbered after the first hardware configuration that runs each.
std::span<const std::byte> FpgaImage0();
std::span<const std::byte> FpgaImage4();
std::span<const std::byte> FpgaImage5();
std::span<const std::byte> FpgaImage6();

/// The clock generator's register maps for 122.88 and 98.304 MHz: triples of register, value, mask.
std::span<const std::byte> ClockMap122();
std::span<const std::byte> ClockMap98();

/// The receiver's firmware, as an FX3 boot image.
std::span<const std::byte> FirmwareImage();

}  // namespace noxa
