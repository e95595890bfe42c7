/*
 * Sends control requests to a device and checks how they ended. The public functions put the
 * request fields into a ControlBuffer on the stack; its Send completes the header, gives header
 * and data to the driver as one block and turns the answer into a byte count. OUT data is copied
 * in before Send, and IN data is copied out after it. The vendor requests insist on the full
 * count, while GetDescriptorRequest passes a short one on.
 */
#include "common/control_transfer.h"

#include <algorithm>
#include <array>

namespace noxa {
namespace {

enum RequestType : uint8_t { VendorOut = 0x40, StandardIn = 0x80, VendorIn = 0xC0 };
constexpr uint8_t GetDescriptor = 6;
constexpr uint32_t ControlTimeoutMs = 5000;

// Data must directly follow Header, because Send treats the whole object as one run of bytes.
struct ControlBuffer {
  TransferHeader Header;
  std::array<std::byte, MaxControlBytes> Data{};

  /// Gives the number of data bytes moved, which is never more than Length.
  std::optional<size_t> Send(const platform::DeviceHandle& Device, size_t Length) {
    // Comes first, since it keeps the cast to 16 bits and the span below within range.
    if (Length > Data.size()) return std::nullopt;
    Header.wLength = static_cast<uint16_t>(Length);
    Header.Timeout = ControlTimeoutMs;
    Header.BufferOffset = sizeof Header;
    Header.BufferLength = Header.wLength;

    const auto Bytes = WritableBytesOf(*this).first(sizeof Header + Length);
    const platform::IoResult Result = Device.Control(DriverControlTransfer, Bytes, Bytes);
    // The call itself can succeed while the driver writes a failure into the returned header, so
    // both are checked.
    if (Result.Error != platform::ErrorSuccess || Header.ReportsFailure()) return std::nullopt;
    // Fewer bytes than a header would make the subtraction wrap. With the header of 38 bytes, an
    // answer of 56 means 18 bytes of data.
    if (Result.Bytes < sizeof Header || Result.Bytes > Bytes.size()) return std::nullopt;
    return Result.Bytes - sizeof Header;
  }
};

}  // namespace

bool VendorRequestOut(const platform::DeviceHandle& Device, const VendorRequest& Request,
                      std::span<const std::byte> Data) {
  ControlBuffer Buffer{{VendorOut, Request.bRequest, Request.wValue, Request.wIndex}};
  // The limit protects the copy alone: Send still gets the true size, refuses it, and the
  // comparison gives false.
  std::copy_n(Data.begin(), std::min(Data.size(), MaxControlBytes), Buffer.Data.begin());
  return Buffer.Send(Device, Data.size()) == Data.size();
}

bool VendorRequestIn(const platform::DeviceHandle& Device, const VendorRequest& Request,
                     std::span<std::byte> Data) {
  ControlBuffer Buffer{{VendorIn, Request.bRequest, Request.wValue, Request.wIndex}};
  if (Buffer.Send(Device, Data.size()) != Data.size()) return false;
  std::copy_n(Buffer.Data.begin(), Data.size(), Data.begin());
  return true;
}

std::optional<size_t> GetDescriptorRequest(const platform::DeviceHandle& Device, uint16_t wValue,
                                           uint16_t wIndex, std::span<std::byte> Data) {
  ControlBuffer Buffer{{StandardIn, GetDescriptor, wValue, wIndex}};
  const std::optional<size_t> Received = Buffer.Send(Device, Data.size());
  std::copy_n(Buffer.Data.begin(), Received.value_or(0), Data.begin());
  return Received;
}

}  // namespace noxa
