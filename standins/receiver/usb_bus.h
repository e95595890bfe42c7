// The bus itself: its devices, their handles, and the thread that keeps their time.
#pragma once

#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "standins/receiver/hub.h"
#include "standins/receiver/simulated_bus.h"
#include "standins/receiver/usb_device.h"

namespace noxa::sim {

/// Its thread never ends, so it cannot be destroyed.
class UsbBus final : public Bus {
 public:
  UsbBus() { Add({}); }
  ~UsbBus() = delete;

  platform::SystemError ListInterfaces(const platform::Guid& Class,
                                       std::vector<std::u16string>& Paths) override;
  platform::SystemError Open(const std::u16string& Path, Handle& Opened) override;
  void Close(Handle Opened) override;
  platform::SystemError Submit(Handle Opened, uint32_t Code, std::span<std::byte> In,
                               std::span<std::byte> Out, Completion Done) override;
  void Cancel(Handle Opened, const void* Context) override;
  void Subscribe(BusListener& Listener) override { Shared.Subscribe(Listener); }
  void Unsubscribe(BusListener& Listener) override { Shared.Unsubscribe(Listener); }

  void Clear() override;
  Device& Add(const DeviceSetup& Setup) override;
  void FailListing(bool Fails) override;
  size_t OpenHandles() override;
  std::vector<std::string> Violations() override;

 private:
  struct Connection {
    UsbDevice* Target;
    unsigned Stay;
  };

  const Connection* Find(Handle Opened);
  [[noreturn]] void KeepTime();

  Hub Shared;
  std::vector<std::shared_ptr<UsbDevice>> Devices;  // shared with the thread while it works on one
  std::map<Handle, Connection> Connections;
  Handle LastHandle = 0;
  Handle LastForgotten = 0;
  bool ListingFails = false;
  std::thread Timekeeper;  // started by the first Open
};

}  // namespace noxa::sim
