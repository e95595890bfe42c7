#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/control_transfer.h"
#include "extio/descriptors.h"
#include "platform/usb_driver.h"

namespace noxa::extio {

enum FpgaRegister : uint16_t {
  RegisterNco0 = 0x0001,
  RegisterNco1 = 0x0002,
  RegisterNco2 = 0x0004,
  RegisterControlWord = 0x0010,
  RegisterFpgaCtrl = 0x0020,
  RegisterHfFilter = 0x0040,
  RegisterStatus = 0x1000,
  RegisterFormat = 0x2000,
};

/// The receiver as the driver shows it. Requests may come from any thread, and fail while it is
/// closed.
struct UsbDevice {
  /// A register is as wide as its value.
  template <class T>
  bool WriteRegister(FpgaRegister Register, const T& Value) const {
    return VendorRequestOut(Handle, {RequestFpgaRegister, Register, sizeof Value}, BytesOf(Value));
  }

  template <class T>
  std::optional<T> ReadRegister(FpgaRegister Register) const {
    const auto WithReadBit = static_cast<uint16_t>(Register | 0x8000);
    return ReadVendorValue<T>(Handle, {RequestFpgaRegister, WithReadBit, sizeof(T)});
  }

  /// Waits a moment for the FPGA to take in what went before.
  std::optional<uint8_t> ReadStatusRegister() const;

  /// Sends all of Data to the bulk OUT endpoint, in pieces of the size that it takes.
  bool SendBulk(std::span<const std::byte> Data) const;

  bool ResetPipe(uint8_t Endpoint) const;
  bool AbortPipe(uint8_t Endpoint) const;

  platform::DeviceHandle Handle;
  std::u16string Path;
  uint32_t SpeedFlags = 0;
  BulkEndpoints Endpoints;
};

/// The bytes that a finished bulk transfer moved; nothing when the driver or its header tell of a
/// failure.
std::optional<size_t> FinishBulkTransfer(platform::OverlappedIo& Io, const TransferHeader& Header);

}  // namespace noxa::extio
