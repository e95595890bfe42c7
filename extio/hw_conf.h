// The hardware configurations. Each has one channel, which fills the block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/maker_data.h"

namespace noxa::extio {

enum class WireFormat : uint8_t {
  Int32Pairs = 0x02,  ///< Bit 0 of a block's first I and first Q is an overload flag.
  Int16Pairs = 0x20
};

struct HwConfRecord {
  std::string_view Desc;
  int32_t BlockSamples;
  int32_t SampleRate;
  int32_t TransfersInFlight;
  WireFormat Reg2000Value;
  bool VariableClock;
  std::optional<uint16_t> GroupARateIndex;  ///< Group A is one FPGA design with four rates.
  std::span<const std::byte> (*FpgaImage)();

  constexpr size_t WireBytesPerSample() const {
    return Reg2000Value == WireFormat::Int32Pairs ? 8 : 4;
  }
  constexpr size_t TransferBytes() const { return WireBytesPerSample() * BlockSamples; }

  /// The blocks in 256 ms.
  constexpr int32_t StatusPeriod() const { return SampleRate / 1000 * 256 / BlockSamples; }
};

inline constexpr std::array<HwConfRecord, 7> HwConfTable = {{
    {"MIRUX, single IQ channel, data rate 192 kS, bandwith 156.25 kHz, "
     "fin 122.88MHz-98.304MHz, group A",
     24576, 192'000, 2, WireFormat::Int32Pairs, true, 0, FpgaImage0},
    {"MIRUX, single IQ channel, data rate 384 kS, bandwith 312.5 kHz,  "
     "fin 122.88MHz-98.304MHz, group A",
     24576, 384'000, 4, WireFormat::Int32Pairs, true, 1, FpgaImage0},
    {"MIRUX, single IQ channel, data rate 1.536 MS, bandwith 1.25 MHz, "
     "fin 122.88MHz-98.304MHz, group A",
     24576, 1'536'000, 16, WireFormat::Int32Pairs, true, 2, FpgaImage0},
    {"MIRUX, single IQ channel, data rate 3.072 MS, bandwith 2.5 MHz, "
     "fin 122.88MHz-98.304MHz, group A",
     49152, 3'072'000, 16, WireFormat::Int32Pairs, true, 3, FpgaImage0},
    {"MIRUX, single IQ channel, data rate 6.144 MS, bandwith 5 MHz, "
     "fin 122.88MHz-98.304MHz, group B",
     49152, 6'144'000, 32, WireFormat::Int32Pairs, true, std::nullopt, FpgaImage4},
    {"MIRUX, single IQ channel, data rate 12.288 MS, bandwith 9.8304 MHz, fin 122.88MHz, group C",
     98304, 12'288'000, 64, WireFormat::Int32Pairs, false, std::nullopt, FpgaImage5},
    {"MIRUX, single IQ channel, data rate 24.576 MS, bandwith 19.6608 MHz, fin 122.88MHz, group D",
     196608, 24'576'000, 64, WireFormat::Int16Pairs, false, std::nullopt, FpgaImage6},
}};

/// Null for an index outside the table.
constexpr const HwConfRecord* FindHwConf(int32_t Conf) {
  return Conf >= 0 && Conf < std::ssize(HwConfTable) ? &HwConfTable[Conf] : nullptr;
}

}  // namespace noxa::extio
