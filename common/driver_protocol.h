// What the receivers' USB driver understands: its control codes and the header of a transfer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace noxa {

enum DriverCode : uint32_t {
  DriverControlTransfer = 0x220020,  ///< Header and data in, the same buffer out.
  DriverResetPipe = 0x22002C,        ///< The endpoint's address in.
  DriverAbortPipe = 0x220044,        ///< The endpoint's address in.
  DriverBulkTransfer = 0x22004B,     ///< The header in; the data is "out" in either direction.
  DriverGetSpeed = 0x22004C,         ///< SpeedFlag bits out.
};

enum SpeedFlag : uint32_t { HighSpeed = 2, SuperSpeed = 4 };

#pragma pack(push, 1)

/// A bulk transfer sets EndpointAddress alone.
struct TransferHeader {
  uint8_t bmRequestType = 0;
  uint8_t bRequest = 0;
  uint16_t wValue = 0;
  uint16_t wIndex = 0;
  uint16_t wLength = 0;
  uint32_t Timeout = 0;
  uint8_t Reserved = 0;
  uint8_t EndpointAddress = 0;
  uint32_t NtStatus = 0;    ///< Written by the driver; 0 is success.
  uint32_t UsbdStatus = 0;  ///< Likewise.
  uint32_t IsoPacketOffset = 0;
  uint32_t IsoPacketLength = 0;
  uint32_t BufferOffset = 0;
  uint32_t BufferLength = 0;

  bool ReportsFailure() const { return NtStatus != 0 || UsbdStatus != 0; }
};
static_assert(sizeof(TransferHeader) == 38);

#pragma pack(pop)

/// An object as it travels: the driver, the device and both builds are all little-endian.
template <class T>
std::span<const std::byte> BytesOf(const T& Object) {
  return std::as_bytes(std::span(&Object, 1));
}

template <class T>
std::span<std::byte> WritableBytesOf(T& Object) {
  return std::as_writable_bytes(std::span(&Object, 1));
}

}  // namespace noxa
