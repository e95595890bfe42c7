#include "standins/receiver/fpga.h"

#include <algorithm>
#include <array>
#include <utility>

#include "standins/receiver/wire.h"

namespace noxa::sim {
namespace {

constexpr size_t BitstreamBytes = 2'453'092;

// The placeholder images carry their number in the byte after this.
constexpr std::array<uint8_t, 20> Preamble = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0x55, 0x99, 0xAA, 0x66};

// Design 0 holds the first four rates, and each other design the one at its number.
constexpr std::array Rates = {192'000,   384'000,    1'536'000, 3'072'000,
                              6'144'000, 12'288'000, 24'576'000};
constexpr uint16_t SwitchedRates = 4;

constexpr uint32_t Format32Bits = 0x02, Format16Bits = 0x20;
constexpr int DesignOf16Bits = 6;
constexpr uint8_t OverloadBits = 0x05;

void RequireWidth(uint16_t Register, size_t Bytes) {
  constexpr std::pair<uint16_t, size_t> Widths[] = {{0x0001, 4}, {0x0002, 4}, {0x0004, 4},
                                                    {0x0010, 2}, {0x0020, 1}, {0x0040, 3},
                                                    {0x1000, 1}, {0x2000, 1}};
  Require(std::ranges::count(Widths, std::pair(Register, Bytes)) == 1,
          "the FPGA has no register of this number and width");
}

}  // namespace

void Fpga::BeginLoad(uint32_t ImageBytes) {
  Require(ImageBytes == BitstreamBytes, "the FPGA takes no image of this size");
  *this = {};
  Received.reserve(BitstreamBytes);
  Stage = Loader::Begun;
}

void Fpga::StartProgramming() {
  Require(Stage == Loader::Begun, "programming starts without a begin request");
  Stage = Loader::Programming;
}

void Fpga::Program(std::span<const uint8_t> Chunk) {
  Require(Stage == Loader::Programming, "an image is sent before programming has started");
  Require(Chunk.size() <= BitstreamBytes - Received.size(), "the image is longer than announced");
  Received.insert(Received.end(), Chunk.begin(), Chunk.end());
}

std::optional<int> Fpga::Design() const {
  if (Received.size() != BitstreamBytes) return std::nullopt;
  if (!std::equal(Preamble.begin(), Preamble.end(), Received.begin())) return std::nullopt;
  const uint8_t Number = Received[Preamble.size()];
  const bool Exists = Number == 0 || (Number >= SwitchedRates && Number < Rates.size());
  return Exists ? std::optional<int>(Number) : std::nullopt;
}

void Fpga::Write(uint16_t Register, std::span<const uint8_t> Value) {
  RequireWidth(Register, Value.size());
  Require(Register != StatusRegister, "the status register is read-only");
  const uint32_t Number = ReadLittleEndian(Value);
  if (Register == FormatRegister && Design()) {
    Require(Number == (Design() == DesignOf16Bits ? Format16Bits : Format32Bits),
            "the design has no such sample format");
  }
  Written[Register] = Number;
}

void Fpga::Read(uint16_t Register, std::span<uint8_t> Value, const Conditions& Now) const {
  RequireWidth(Register, Value.size());
  const uint32_t Status = Now.StatusBits | (Overload ? OverloadBits : 0);
  WriteLittleEndian(Value, Register == StatusRegister ? Status : ValueOf(FpgaRegister{Register}));
}

uint32_t Fpga::ValueOf(FpgaRegister Register) const {
  const auto Found = Written.find(Register);
  return Found == Written.end() ? 0 : Found->second;
}

void Fpga::BeginRateSwitch(uint16_t Index) {
  Require(Design() == 0, "a rate switch needs design 0");
  Require(Index < SwitchedRates, "there is no such rate");
  NextRateIndex = Index;
}

void Fpga::EndRateSwitch(uint16_t Index) {
  Require(std::exchange(NextRateIndex, std::nullopt) == Index,
          "a rate switch ends that has not begun");
  RateIndex = Index;
}

int Fpga::SampleRate() const {
  const std::optional<int> Number = Design();
  if (!Number) return 0;
  return Rates[*Number == 0 ? RateIndex : *Number];
}

size_t Fpga::WordBytes() const {
  const uint32_t Format = ValueOf(FormatRegister);
  if (Format == Format32Bits) return 4;
  return Format == Format16Bits ? 2 : 0;
}

}  // namespace noxa::sim
