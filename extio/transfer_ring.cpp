#include "extio/transfer_ring.h"

#include <algorithm>

namespace noxa::extio {

TransferRing::TransferRing(const UsbDevice& Device, const HwConfRecord& Conf)
    : Device(Device), TransferBytes(Conf.TransferBytes()), Slots(Conf.TransfersInFlight) {
  for (Slot& Transfer : Slots) {
    Transfer.Data = std::make_unique_for_overwrite<std::byte[]>(TransferBytes);
  }
}

TransferRing::~TransferRing() {
  Device.AbortPipe(Device.Endpoints.InAddress);
  Device.ReadStatusRegister();
}

bool TransferRing::SubmitAll() {
  Device.ResetPipe(Device.Endpoints.InAddress);
  return std::ranges::all_of(Slots, [this](Slot& Transfer) { return Submit(Transfer); });
}

std::optional<std::span<const std::byte>> TransferRing::Received() {
  Slot& Transfer = Slots[Oldest];
  const std::optional<size_t> Bytes = FinishBulkTransfer(Transfer.Io, Transfer.Header);
  if (!Bytes || *Bytes > TransferBytes) return std::nullopt;
  return std::span(Transfer.Data.get(), *Bytes);
}

bool TransferRing::Resubmit() {
  Slot& Transfer = Slots[Oldest];
  Oldest = (Oldest + 1) % Slots.size();
  return Submit(Transfer);
}

bool TransferRing::Submit(Slot& Transfer) {
  Transfer.Header = {.EndpointAddress = Device.Endpoints.InAddress};
  return Transfer.Io.Submit(Device.Handle, DriverBulkTransfer, WritableBytesOf(Transfer.Header),
                            {Transfer.Data.get(), TransferBytes}) == platform::ErrorIoPending;
}

}  // namespace noxa::extio
