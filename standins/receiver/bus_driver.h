// The simulated bus as the libraries see it: what the receivers' USB driver offers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/guid.h"
#include "platform/usb_driver.h"

namespace noxa::sim {

/// An open interface. Never 0, and never used twice.
using Handle = uint32_t;

/// Called once when a request ends, on any thread and perhaps before Submit has returned. The bus
/// is locked meanwhile.
struct Completion {
  void (*Notify)(void* Context, platform::IoResult Result);
  void* Context;
};

/// Told of every interface that comes or goes, one at a time, on the bus's thread or a test's. It
/// must not add, plug or unplug devices, nor subscribe or unsubscribe.
class BusListener {
 public:
  virtual void OnArrival(const std::u16string& Path) = 0;
  virtual void OnRemoval(const std::u16string& Path) = 0;

 protected:
  ~BusListener() = default;
};

/// For any thread. No call waits for a device.
class BusDriver {
 public:
  virtual platform::SystemError ListInterfaces(const platform::Guid& Class,
                                               std::vector<std::u16string>& Paths) = 0;
  virtual platform::SystemError Open(const std::u16string& Path, Handle& Opened) = 0;

  /// Aborts what is pending on the handle.
  virtual void Close(Handle Opened) = 0;

  /// ErrorIoPending, and then Done follows; or why the request is refused, and then it does not.
  virtual platform::SystemError Submit(Handle Opened, uint32_t Code, std::span<std::byte> In,
                                       std::span<std::byte> Out, Completion Done) = 0;

  /// Aborts the pending request whose Completion has this context, if there is one.
  virtual void Cancel(Handle Opened, const void* Context) = 0;

  virtual void Subscribe(BusListener& Listener) = 0;

  /// Waits for a call in progress; none follows.
  virtual void Unsubscribe(BusListener& Listener) = 0;

 protected:
  ~BusDriver() = default;
};

/// The one bus of the process, which is never destroyed. It starts with one running receiver.
extern "C" BusDriver* NoxaBusDriver();

}  // namespace noxa::sim
