/*
 * Programs the clock chip through USB vendor requests that reach its I2C registers.
 * ProgramClockGenerator loads a whole map with the outputs off and enables them once the chip has
 * locked, while SwitchClockGenerator rewrites a few registers and waits for lock again. Both begin
 * by returning to page 0 if an earlier sequence may have left page 1 selected. Failures travel up
 * as false, and failed transfers are also noted in Error.
 */
#include "extio/clock_generator.h"

#include <chrono>
#include <thread>
#include <utility>

#include "common/maker_data.h"

namespace noxa::extio {
namespace {

using namespace std::chrono_literals;

constexpr uint16_t I2cAddress = 0x70;
constexpr auto AlarmTimeout = 1s;

enum : uint8_t {
  CalibrationOverride = 45,  // to 47
  CalibrationControl = 49,
  DividerLow = 53,
  DividerHigh = 54,
  AlarmStatus = 218,
  OutputControl = 230,
  CalibrationResult = 235,  // to 237
  LossOfLockControl = 241,
  ResetControl = 246,
  PageSelect = 255,
};

constexpr uint8_t AllBits = 0xFF;
constexpr uint8_t OutputsOff = 0x10, OutputsOn = 0x00;
constexpr uint8_t LossOfLockPaused = 0xE5, LossOfLockWatched = 0x65;
constexpr uint8_t UseOverride = 0x80;
constexpr uint8_t SoftReset = 0x02;
constexpr uint8_t Calibrating = 0x01, NoInputClock = 0x04, LossOfLock = 0x10;
// 0x15: lock counts as reached when none of these three bits is set.
constexpr uint8_t NotLocked = Calibrating | NoInputClock | LossOfLock;

}  // namespace

bool ClockGenerator::ProgramClockGenerator(ClockRate Rate) {
  // The order matters: outputs go off before the map changes the clock, and the input clock must
  // be present before the reset. Clearing UseOverride lets the chip calibrate afresh rather than
  // from values copied earlier.
  const bool Loaded =
      ReturnToPage0() && WriteClockRegister(OutputControl, OutputsOff) &&
      WriteClockRegister(LossOfLockControl, LossOfLockPaused) &&
      WriteClockRegisterMap(Rate == ClockRate::Low ? ClockMap98() : ClockMap122()) &&
      AwaitAlarmsClear(NoInputClock) && WriteClockBits(CalibrationControl, 0, UseOverride) &&
      WriteClockRegister(ResetControl, SoftReset);
  if (!Loaded) return false;
  std::this_thread::sleep_for(30ms);
  return WriteClockRegister(LossOfLockControl, LossOfLockWatched) && AwaitAlarmsClear(NotLocked) &&
         CopyFrequencyCalibration() && WriteClockRegister(OutputControl, OutputsOn);
}

bool ClockGenerator::SwitchClockGenerator(ClockRate Rate) {
  if (!ReturnToPage0()) return false;
  const bool Low = Rate == ClockRate::Low;
  // After page 1 is selected, 53 and 54 are other registers than DividerLow and DividerHigh, so
  // they stand as plain numbers.
  const std::pair<uint8_t, uint8_t> Writes[] = {{DividerLow, Low ? 0x80 : 0x00},
                                                {DividerHigh, Low ? 0x0A : 0x08},
                                                {PageSelect, 1},
                                                {53, 0x31},
                                                {54, 0x00},
                                                {PageSelect, 0}};

  // A failure does not end the sequence, whose last write leaves page 1.
  bool Written = true;
  for (const auto& [Register, Value] : Writes) Written &= I2cWrite(Register, Value);
  if (!Written || !AwaitAlarmsClear(NotLocked)) return false;
  std::this_thread::sleep_for(1ms);
  return true;
}

bool ClockGenerator::ReturnToPage0() { return !MayBeOnPage1 || I2cWrite(PageSelect, 0); }

bool ClockGenerator::WriteClockRegisterMap(std::span<const std::byte> Map) {
  // An entry is register, value, mask, so the size must be a multiple of 3.
  for (; !Map.empty(); Map = Map.subspan(3)) {
    const auto Register = std::to_integer<uint8_t>(Map[0]);
    const auto Value = std::to_integer<uint8_t>(Map[1]);
    const auto Mask = std::to_integer<uint8_t>(Map[2]);
    if (Mask != 0 && !WriteClockBits(Register, Value, Mask)) return false;
  }
  return true;
}

bool ClockGenerator::CopyFrequencyCalibration() {
  // 18 bits: two whole registers and the low two bits of the third. The override bit is set last,
  // so that the chip does not use a half-copied value.
  return CopyClockRegister(CalibrationResult, CalibrationOverride, AllBits) &&
         CopyClockRegister(CalibrationResult + 1, CalibrationOverride + 1, AllBits) &&
         CopyClockRegister(CalibrationResult + 2, CalibrationOverride + 2, 0x03) &&
         WriteClockBits(CalibrationControl, UseOverride, UseOverride);
}

bool ClockGenerator::AwaitAlarmsClear(uint8_t Alarms) {
  const auto Deadline = std::chrono::steady_clock::now() + AlarmTimeout;
  while (const std::optional<uint8_t> Status = ReadClockRegister(AlarmStatus)) {
    // Tested before the deadline, so a status that clears in the last reading still counts.
    if ((*Status & Alarms) == 0) return true;
    if (std::chrono::steady_clock::now() > Deadline) break;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

bool ClockGenerator::CopyClockRegister(uint8_t From, uint8_t To, uint8_t Mask) {
  const std::optional<uint8_t> Value = ReadClockRegister(From);
  return Value && WriteClockBits(To, *Value, Mask);
}

bool ClockGenerator::WriteClockBits(uint8_t Register, uint8_t Value, uint8_t Mask) {
  if (Mask == AllBits) return WriteClockRegister(Register, Value);
  const std::optional<uint8_t> Old = ReadClockRegister(Register);
  // With Old 0x5A, Value 0x80 and Mask 0x80 this writes 0xDA.
  return Old && WriteClockRegister(Register, static_cast<uint8_t>((Value & Mask) | (*Old & ~Mask)));
}

bool ClockGenerator::WriteClockRegister(uint8_t Register, uint8_t Value) {
  // A failed read gives an empty optional, which equals no value.
  return I2cWrite(Register, Value) && ReadClockRegister(Register) == Value;
}

std::optional<uint8_t> ClockGenerator::ReadClockRegister(uint8_t Register) {
  const auto Value =
      ReadVendorValue<uint8_t>(Device.Handle, {RequestI2cRead, Register, I2cAddress});
  if (!Value) Error.Fail(ExtIoErrorClockRead);
  return Value;
}

bool ClockGenerator::I2cWrite(uint8_t Register, uint8_t Value) {
  const bool Written =
      VendorRequestOut(Device.Handle, {RequestI2cWrite, Register, I2cAddress}, BytesOf(Value));
  // After a failed write the page is unknown, so page 1 is assumed until a write of 0 succeeds.
  if (Register == PageSelect) MayBeOnPage1 = !Written || Value != 0;
  return Written || Error.Fail(ExtIoErrorClockWrite);
}

}  // namespace noxa::extio
