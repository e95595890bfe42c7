#include "extio/usb_device.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace noxa::extio {
namespace {

using namespace std::chrono_literals;

constexpr auto BulkTimeout = 10s;

size_t GetMaxTransferSize(const UsbDevice& Device) {
  if (Device.Endpoints.OutMaxTransferBytes != 0) return Device.Endpoints.OutMaxTransferBytes;
  if (Device.SpeedFlags & SuperSpeed) return 64 << 20;
  return Device.SpeedFlags & HighSpeed ? 512 : 0;
}

bool BulkTransfer(const UsbDevice& Device, std::span<std::byte> Chunk) {
  TransferHeader Header{.EndpointAddress = Device.Endpoints.OutAddress};
  platform::OverlappedIo Io;
  const auto Error = Io.Submit(Device.Handle, DriverBulkTransfer, WritableBytesOf(Header), Chunk);
  if (Error != platform::ErrorIoPending && Error != platform::ErrorSuccess) return false;
  if (Io.Wait(BulkTimeout)) return FinishBulkTransfer(Io, Header) == Chunk.size();
  Device.AbortPipe(Device.Endpoints.OutAddress);
  return false;
}

bool ControlPipe(const platform::DeviceHandle& Handle, DriverCode Code, uint8_t Endpoint) {
  return Handle.Control(Code, WritableBytesOf(Endpoint), {}).Error == platform::ErrorSuccess;
}

}  // namespace

std::optional<uint8_t> UsbDevice::ReadStatusRegister() const {
  std::this_thread::sleep_for(1ms);
  return ReadRegister<uint8_t>(RegisterStatus);
}

bool UsbDevice::SendBulk(std::span<const std::byte> Data) const {
  const size_t ChunkBytes = GetMaxTransferSize(*this);
  if (ChunkBytes == 0) return false;

  // The driver takes the data as an output buffer, which must be writable.
  std::vector<std::byte> Staging;
  while (!Data.empty()) {
    const auto Chunk = Data.first(std::min(ChunkBytes, Data.size()));
    Staging.assign(Chunk.begin(), Chunk.end());
    if (!BulkTransfer(*this, Staging)) return false;
    Data = Data.subspan(Chunk.size());
  }
  return true;
}

bool UsbDevice::ResetPipe(uint8_t Endpoint) const {
  return ControlPipe(Handle, DriverResetPipe, Endpoint);
}

bool UsbDevice::AbortPipe(uint8_t Endpoint) const {
  return ControlPipe(Handle, DriverAbortPipe, Endpoint);
}

std::optional<size_t> FinishBulkTransfer(platform::OverlappedIo& Io, const TransferHeader& Header) {
  const platform::IoResult Result = Io.Result();
  if (Result.Error != platform::ErrorSuccess || Header.ReportsFailure()) return std::nullopt;
  return Result.Bytes;
}

}  // namespace noxa::extio
