#pragma once

#include <chrono>
#include <memory>
#include <string_view>

#include "platform/guid.h"

namespace noxa::platform {

/// Reports the interfaces of one class as they arrive. It is made while its library loads and
/// destroyed while it unloads, and unlike other owners of a thread does not keep it from unloading.
class DeviceWatcher {
 public:
  class Listener {
   public:
    /// On another thread, and never once the watcher is destroyed.
    virtual void OnArrival(std::u16string_view Path) noexcept = 0;

   protected:
    ~Listener() = default;
  };

  /// Returns at once, and may still be setting itself up. Null when the system has no room for it.
  static std::unique_ptr<DeviceWatcher> Create(const Guid& Class, Listener& Target) noexcept;

  virtual ~DeviceWatcher() = default;

  /// Blocks until arrivals are being reported, or for Limit at most.
  virtual void WaitUntilReady(std::chrono::milliseconds Limit) const = 0;
};

}  // namespace noxa::platform
