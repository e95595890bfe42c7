// The receiver's FPGA: its loader and the registers of its designs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "standins/receiver/simulated_bus.h"

namespace noxa::sim {

enum FpgaRegister : uint16_t {
  OscillatorRegister = 0x0001,
  ControlWordRegister = 0x0010,
  StatusRegister = 0x1000,
  FormatRegister = 0x2000,
};

class Fpga {
 public:
  /// Stops the running design and forgets its registers.
  void BeginLoad(uint32_t ImageBytes);
  void StartProgramming();
  void Program(std::span<const uint8_t> Chunk);
  const Bytes& Image() const { return Received; }

  /// The number of the image that runs. There is one when DONE is high.
  std::optional<int> Design() const;

  void Write(uint16_t Register, std::span<const uint8_t> Value);
  void Read(uint16_t Register, std::span<uint8_t> Value, const Conditions& Now) const;
  const std::map<uint16_t, uint32_t>& Registers() const { return Written; }

  /// 0 until it is written.
  uint32_t ValueOf(FpgaRegister Register) const;

  void BeginRateSwitch(uint16_t Index);
  void EndRateSwitch(uint16_t Index);

  /// 0 without a design.
  int SampleRate() const;

  /// The size of I and of Q on the wire; 0 until a format is chosen.
  size_t WordBytes() const;

  void SetOverload(bool Latched) { Overload = Latched; }
  bool IsOverloaded() const { return Overload; }

 private:
  enum class Loader { Idle, Begun, Programming };

  Loader Stage = Loader::Idle;
  Bytes Received;
  std::map<uint16_t, uint32_t> Written;
  uint16_t RateIndex = 0;
  std::optional<uint16_t> NextRateIndex;
  bool Overload = false;
};

}  // namespace noxa::sim
