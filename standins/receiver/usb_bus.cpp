/*
 * Carries the host's driver calls and the tests' controls to a list of devices, under one lock in
 * Shared. Open ties a handle to a device and to its current stay on the bus, and Submit checks
 * both before it passes a call on. Work that falls due later is done by the thread in KeepTime,
 * which sleeps on Shared.Wake, so calls that may change what is due notify it. Announcements are
 * made with the lock released.
 */
#include "standins/receiver/usb_bus.h"

#include <tuple>

#include "standins/receiver/wire.h"

namespace noxa::sim {

using platform::SystemError;

SystemError UsbBus::ListInterfaces(const platform::Guid& Class,
                                   std::vector<std::u16string>& Paths) {
  const std::scoped_lock Guard(Shared.Lock);
  // Cleared before the failure check, so a failed listing leaves no old paths behind.
  Paths.clear();
  if (ListingFails) return platform::ErrorGenFailure;
  for (const auto& Each : Devices) {
    if (Class == DeviceInterfaceGuid && Each->Stay()) Paths.push_back(Each->Path());
  }
  return platform::ErrorSuccess;
}

SystemError UsbBus::Open(const std::u16string& Path, Handle& Opened) {
  const std::scoped_lock Guard(Shared.Lock);
  // The check is made under the lock, so two first calls cannot both start the thread.
  if (!Timekeeper.joinable()) Timekeeper = std::thread(&UsbBus::KeepTime, this);
  for (const auto& Each : Devices) {
    if (!Each->Stay() || Each->Path() != Path) continue;
    if (Each->OpenError() != platform::ErrorSuccess) return Each->OpenError();
    Opened = ++LastHandle;
    // The stay number lets Submit tell this visit of the device from a later one.
    Connections[Opened] = {Each.get(), *Each->Stay()};
    return platform::ErrorSuccess;
  }
  return platform::ErrorFileNotFound;
}

void UsbBus::Close(Handle Opened) {
  const std::scoped_lock Guard(Shared.Lock);
  const Connection* Link = Find(Opened);
  if (!Link) return;
  // The handle's transfers must end before its connection goes, since Link points into the map
  // that erase changes.
  Link->Target->Pipe().FailIf(platform::ErrorOperationAborted,
                              [&](const PendingTransfer& Each) { return Each.Owner == Opened; });
  Connections.erase(Opened);
  Shared.Wake.notify_one();
}

SystemError UsbBus::Submit(Handle Opened, uint32_t Code, std::span<std::byte> In,
                           std::span<std::byte> Out, Completion Done) {
  const std::scoped_lock Guard(Shared.Lock);
  const Connection* Link = Find(Opened);
  if (!Link) return platform::ErrorInvalidHandle;
  UsbDevice& Target = *Link->Target;
  // A device that left and came back has a higher stay number: a handle opened in stay 1 is
  // refused in stay 2. While the device is away, Stay is empty and differs from every number.
  if (Target.Stay() != Link->Stay) return platform::ErrorDeviceNotConnected;

  try {
    const SystemError Verdict = Target.Submit(Opened, DecodeCall(Code, In, Out, Done));
    if (Shared.HasNews() || Target.NextWork()) Shared.Wake.notify_one();
    return Verdict;
  } catch (const Violation& Broken) {
    Shared.NoteViolation(Broken.what());
    return platform::ErrorInvalidParameter;
  }
}

void UsbBus::Cancel(Handle Opened, const void* Context) {
  const std::scoped_lock Guard(Shared.Lock);
  // Looked up directly and not through Find, so cancelling on a closed handle is not noted as a
  // violation.
  const auto Found = Connections.find(Opened);
  if (Found == Connections.end()) return;
  Found->second.Target->Pipe().FailIf(
      platform::ErrorOperationAborted,
      [&](const PendingTransfer& Each) { return Each.Call.Done.Context == Context; });
  Shared.Wake.notify_one();
}

void UsbBus::Clear() {
  {
    const std::scoped_lock Guard(Shared.Lock);
    // Leaving comes first, so that pending transfers are failed and removals noted while the
    // devices are still listed. Connections hold plain pointers to the devices and are emptied
    // under the same lock.
    for (const auto& Each : Devices) Each->Leave();
    Devices.clear();
    Connections.clear();
    // LastHandle itself goes on counting, so old handle numbers are not given out again.
    LastForgotten = LastHandle;
    ListingFails = false;
    Shared.Violations().clear();
  }
  Shared.Announce();
}

Device& UsbBus::Add(const DeviceSetup& Setup) {
  std::unique_lock Lock(Shared.Lock);
  const auto Port = static_cast<unsigned>(Devices.size() + 1);
  // Built under the lock because the constructor already notes the arrival in Shared. The list
  // holds pointers, so the returned reference survives its growth.
  Device& Added = *Devices.emplace_back(std::make_shared<UsbDevice>(Shared, Setup, Port));
  Lock.unlock();
  Shared.Announce();
  return Added;
}

void UsbBus::FailListing(bool Fails) {
  const std::scoped_lock Guard(Shared.Lock);
  ListingFails = Fails;
}

size_t UsbBus::OpenHandles() {
  const std::scoped_lock Guard(Shared.Lock);
  return Connections.size();
}

std::vector<std::string> UsbBus::Violations() {
  const std::scoped_lock Guard(Shared.Lock);
  return Shared.Violations();
}

const UsbBus::Connection* UsbBus::Find(Handle Opened) {
  const auto Found = Connections.find(Opened);
  if (Found != Connections.end()) return &Found->second;
  // Handles from before the last Clear are turned down without a note. If Clear came at handle 5,
  // using 4 is merely invalid, but using 7 after its Close is a violation.
  if (Opened > LastForgotten) Shared.NoteViolation("a handle is used after it was closed");
  return nullptr;
}

void UsbBus::KeepTime() {
  std::unique_lock Lock(Shared.Lock);
  while (true) {
    if (Shared.HasNews()) {
      Lock.unlock();
      Shared.Announce();
      Lock.lock();
      // Devices may have changed while the lock was released, so everything is looked at again.
      continue;
    }

    std::shared_ptr<UsbDevice> First;
    Time Due = Time::max();
    for (const auto& Each : Devices) {
      const std::optional<Time> When = Each->NextWork();
      // First shares ownership, which keeps the device alive if Clear drops it while Work has
      // released the lock. On equal times the device listed earlier wins.
      if (When && *When < Due) std::tie(First, Due) = std::tie(Each, *When);
    }

    if (!First) {
      // With nothing due, only a notification ends the sleep, after which the loop works out the
      // next task anew.
      Shared.Wake.wait(Lock);
    } else if (Due > std::chrono::steady_clock::now()) {
      Shared.Wake.wait_until(Lock, Due);
    } else {
      First->Work(Lock);
    }
  }
}

}  // namespace noxa::sim
