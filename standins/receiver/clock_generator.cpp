#include "standins/receiver/clock_generator.h"

#include <algorithm>
#include <utility>

#include "standins/receiver/wire.h"

namespace noxa::sim {
namespace {

// All but PageSelect are on page 0.
enum ClockRegister : uint8_t {
  CalibrationOverride = 45,  // three registers
  OverrideControl = 49,
  DividerLow = 53,
  DividerHigh = 54,
  Status = 218,
  OutputControl = 230,
  CalibrationResult = 235,  // three registers
  SoftReset = 246,
  PageSelect = 255,
};

constexpr uint8_t Calibrating = 0x01, NoInput = 0x04, NoLock = 0x10;  // of Status
constexpr uint8_t UseOverride = 0x80, OutputsOff = 0x10, ResetNow = 0x02;

// 18 bits count; the last byte's other bits are there to be masked off.
constexpr std::array<uint8_t, 3> Calibration = {0xC4, 0x3B, 0xA6};

bool IsDivider(uint8_t Register) { return Register == DividerLow || Register == DividerHigh; }

}  // namespace

uint8_t ClockGenerator::Read(uint8_t Register, const Conditions& Now) {
  if (Register == PageSelect) return static_cast<uint8_t>(Page);
  if (Page == 0 && Register == Status) return ReadStatus(Now);
  return Memory[Page][Register];
}

void ClockGenerator::Write(uint8_t Register, uint8_t Value) {
  if (Register == PageSelect) {
    Require(Value < Memory.size(), "the clock generator has no such page");
    Page = Value;
    return;
  }
  Memory[Page][Register] = Value;
  if (Page != 0) return;

  if (IsDivider(Register)) Settling = true;
  if (Register == SoftReset && (Value & ResetNow)) WasReset = Settling = true;
}

int ClockGenerator::OutputHz() const {
  if (!IsCalibrated() || (Memory[0][OutputControl] & OutputsOff)) return 0;
  switch (ReadLittleEndian(std::span(Memory[0]).subspan(DividerLow, 2))) {
    case 0x0800:
      return HighClockHz;
    case 0x0A80:
      return LowClockHz;
    default:
      return 0;
  }
}

bool ClockGenerator::WouldRetune(uint8_t Register, uint8_t Value) const {
  return OutputHz() != 0 && Page == 0 && IsDivider(Register) && Memory[0][Register] != Value;
}

uint8_t ClockGenerator::ReadStatus(const Conditions& Now) {
  if (Now.ClockHasNoInput) return Calibrating | NoInput | NoLock;
  if (Now.ClockNeverLocks) return NoLock;
  if (std::exchange(Settling, false) || !WasReset) return Calibrating | NoLock;

  std::ranges::copy(Calibration, &Memory[0][CalibrationResult]);
  return 0;
}

bool ClockGenerator::IsCalibrated() const {
  const uint8_t* Override = &Memory[0][CalibrationOverride];
  return WasReset && (Memory[0][OverrideControl] & UseOverride) && Override[0] == Calibration[0] &&
         Override[1] == Calibration[1] && (Override[2] & 3) == (Calibration[2] & 3);
}

}  // namespace noxa::sim
