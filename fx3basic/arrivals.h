#pragma once

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "fx3basic/device_path.h"
#include "platform/device_watcher.h"

namespace noxa {

/// Hands the arrival of a restarted receiver from the watcher's thread to the export that waits for
/// it. One export at a time may expect an arrival.
class Arrivals final : private platform::DeviceWatcher::Listener {
 public:
  Arrivals();

  bool IsWatching() const { return Watcher != nullptr; }

  /// Forgets earlier arrivals. Call it right before the request that restarts the device.
  void Expect();

  /// The path of the first arrival since Expect, which may have come already. Nothing when none
  /// comes in time.
  std::optional<std::u16string> Wait();

 private:
  void OnArrival(std::u16string_view Path) noexcept override;

  std::mutex ArrivalRecordLock;
  std::condition_variable ArrivalEvent;
  std::optional<std::array<char16_t, MaxPathLength + 1>> ArrivalRecord;

  // Last, so that it is the first to go.
  const std::unique_ptr<platform::DeviceWatcher> Watcher;
};

}  // namespace noxa
