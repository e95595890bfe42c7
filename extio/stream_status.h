#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "extio/last_error.h"
#include "extio/usb_device.h"

namespace noxa::extio {

/// The status word that goes to the host with each block. It is refreshed every StatusPeriod blocks
/// and after an overload.
///
/// The device's status byte takes its upper half from the status register, read as the stream
/// starts. Its lower half is the blocks' flags where they carry some, and the register's otherwise.
class StreamStatus {
 public:
  StreamStatus() = default;
  StreamStatus(uint8_t StatusRegister, int32_t StatusPeriod, bool FlagsInStream)
      : StatusByte(FlagsInStream ? StatusRegister & RegisterBits : StatusRegister),
        StatusPeriod(StatusPeriod) {}

  void CountBlock() { StatusCounter = (StatusCounter + 1) % StatusPeriod; }

  /// For a block of 32-bit words, whose first two carry the flags in bits 0 and 2.
  void TakeFlags(std::span<const std::byte> Wire) {
    const auto Flags = (Wire[0] & std::byte{1}) | (Wire[4] & std::byte{1}) << 2;
    StatusByte = (StatusByte & RegisterBits) | std::to_integer<uint8_t>(Flags);
    Overload = (StatusByte & 0x05) != 0;
  }

  /// Between blocks: clears the device's overload latch and refreshes the word, when either is due.
  void Upkeep(const UsbDevice& Device, const LastError& Error) {
    if (StatusCounter != 0 && !Overload) return;
    if (Overload) VendorRequestOut(Device.Handle, {RequestClearOverload});
    Overload = false;
    Word = (StatusByte & 0x0C) << 6 | Error.Code();
  }

  int32_t CallbackStatus() const { return Word; }

 private:
  static constexpr uint8_t RegisterBits = 0xF0;  // of StatusByte, where the stream carries flags

  uint8_t StatusByte = 0;
  int32_t StatusPeriod = 1;
  int32_t StatusCounter = 0;
  bool Overload = false;
  int32_t Word = 0;
};

}  // namespace noxa::extio
