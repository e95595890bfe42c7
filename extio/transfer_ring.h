#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "extio/hw_conf.h"
#include "extio/usb_device.h"

namespace noxa::extio {

/// The bulk IN transfers that wait at the device, so that the device never waits for the host. They
/// complete in order. One thread makes, uses and destroys the ring: Windows cancels the requests of
/// a thread that ends.
class TransferRing {
 public:
  TransferRing(const UsbDevice& Device, const HwConfRecord& Conf);

  /// Aborts the transfers, and waits until the driver has let go of them.
  ~TransferRing();

  /// Resets the pipe and submits every transfer.
  bool SubmitAll();

  /// Whether the oldest transfer has ended, one way or the other.
  bool Wait(std::chrono::milliseconds Limit) { return Slots[Oldest].Io.Wait(Limit); }

  /// What that transfer brought, valid until Resubmit; nothing when it failed.
  std::optional<std::span<const std::byte>> Received();

  /// Makes the oldest transfer the newest.
  bool Resubmit();

  bool IsAtFirstSlot() const { return Oldest == 0; }

 private:
  struct Slot {
    TransferHeader Header;
    std::unique_ptr<std::byte[]> Data;
    platform::OverlappedIo Io;  // last, since it waits for the driver to be done with the others
  };

  bool Submit(Slot& Transfer);

  const UsbDevice& Device;
  const size_t TransferBytes;
  std::vector<Slot> Slots;
  size_t Oldest = 0;
};

}  // namespace noxa::extio
