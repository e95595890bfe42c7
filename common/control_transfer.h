// Transfers on endpoint 0. Each blocks, has a buffer of its own and allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "common/driver_protocol.h"
#include "platform/usb_driver.h"

namespace noxa {

/// The longest data stage; a longer one fails unsent.
inline constexpr size_t MaxControlBytes = 2048;

/// The vendor requests of the receiver's firmware and of its boot loader.
enum RequestCode : uint8_t {
  RequestBootRam = 0xA0,  ///< Boot loader only; without data it starts the firmware.
  RequestEeprom = 0xA2,
  RequestI2cWrite = 0xBA,
  RequestI2cRead = 0xBB,
  RequestFpgaRegister = 0xBC,
  RequestEnterBootLoader = 0xE0,
  RequestFpgaBegin = 0xE3,
  RequestFpgaProgram = 0xE4,
  RequestFpgaDone = 0xE5,
  RequestEepromLock = 0xE6,
  RequestClockSwitch = 0xE8,
  RequestRateSwitch = 0xE9,
  RequestControlWordHigh = 0xEA,
  RequestClearOverload = 0xFA,
  RequestHardwareId = 0xFF,
};

struct VendorRequest {
  RequestCode bRequest;
  uint16_t wValue = 0;
  uint16_t wIndex = 0;

  /// A request whose argument is 32 bits wide, the low half in wValue.
  static constexpr VendorRequest Wide(RequestCode Code, uint32_t Argument) {
    return {Code, static_cast<uint16_t>(Argument), static_cast<uint16_t>(Argument >> 16)};
  }
};

/// True when all of Data was sent.
bool VendorRequestOut(const platform::DeviceHandle& Device, const VendorRequest& Request,
                      std::span<const std::byte> Data = {});

/// True when the device filled all of Data; otherwise Data stays as it was.
bool VendorRequestIn(const platform::DeviceHandle& Device, const VendorRequest& Request,
                     std::span<std::byte> Data = {});

/// A vendor IN request whose answer is one T.
template <class T>
std::optional<T> ReadVendorValue(const platform::DeviceHandle& Device,
                                 const VendorRequest& Request) {
  T Value{};
  if (!VendorRequestIn(Device, Request, WritableBytesOf(Value))) return std::nullopt;
  return Value;
}

/// The number of bytes received, which may be less than Data holds; nothing after a failure.
std::optional<size_t> GetDescriptorRequest(const platform::DeviceHandle& Device, uint16_t wValue,
                                           uint16_t wIndex, std::span<std::byte> Data);

}  // namespace noxa
