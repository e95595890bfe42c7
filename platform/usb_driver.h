// The seam to the receivers' USB driver. Headers and requests are built above it, so both builds
// send the same bytes; on Linux it leads to the simulated bus.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/guid.h"

namespace noxa::platform {

/// Windows' error numbers, in both builds.
enum SystemError : uint32_t {
  ErrorSuccess = 0,
  ErrorFileNotFound = 2,
  ErrorAccessDenied = 5,
  ErrorInvalidHandle = 6,
  ErrorGenFailure = 31,
  ErrorInvalidParameter = 87,
  ErrorOperationAborted = 995,
  ErrorIoIncomplete = 996,
  ErrorIoPending = 997,
  ErrorDeviceNotConnected = 1167,
};

struct IoResult {
  SystemError Error;
  uint32_t Bytes;
};

/// The paths of the interfaces of one class that are present now, in the system's order.
SystemError ListDeviceInterfaces(const Guid& Class, std::vector<std::u16string>& Paths);

/// An interface opened for shared, overlapped reading and writing. Requests may come from several
/// threads at once, but not during Open or Close. Without an open device they give
/// ErrorInvalidHandle.
class DeviceHandle {
 public:
  DeviceHandle() = default;
  DeviceHandle(const DeviceHandle&) = delete;
  DeviceHandle& operator=(const DeviceHandle&) = delete;
  ~DeviceHandle() { Close(); }

  /// Closes what was open before.
  SystemError Open(const std::u16string& Path);
  void Close();
  bool IsOpen() const { return Handle != nullptr; }

  /// Sends one control code and blocks until the driver has answered.
  IoResult Control(uint32_t Code, std::span<std::byte> In, std::span<std::byte> Out) const;

 private:
  friend class OverlappedIo;
  void* Handle = nullptr;
};

/// One request at a time that the driver works on while the caller goes on. For one thread.
class OverlappedIo {
 public:
  OverlappedIo();

  /// Cancels a pending request and waits until the driver has let go of its buffers.
  ~OverlappedIo();

  /// ErrorIoPending, ErrorSuccess when it was done at once, or why the driver refused it. The
  /// device and both buffers must stay until the request is done. Allocates nothing.
  SystemError Submit(const DeviceHandle& Device, uint32_t Code, std::span<std::byte> In,
                     std::span<std::byte> Out);

  /// Blocks until no request is pending (true), or for Limit at most.
  bool Wait(std::chrono::milliseconds Limit);

  /// How the last request ended, or ErrorIoIncomplete. Never blocks.
  IoResult Result();

  /// Withdraws a pending request, and blocks until it has ended one way or the other.
  void Cancel();

 private:
  struct State;
  std::unique_ptr<State> Request;
};

}  // namespace noxa::platform
