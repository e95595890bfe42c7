#include "fx3basic/arrivals.h"

#include <chrono>

#include "build_settings.h"

namespace noxa {
namespace {

/// Windows takes several seconds to enumerate a device and start its driver.
constexpr std::chrono::seconds ArrivalLimit(10);
constexpr std::chrono::seconds SetUpLimit(5);

}  // namespace

Arrivals::Arrivals() : Watcher(platform::DeviceWatcher::Create(DeviceInterfaceGuid, *this)) {}

void Arrivals::Expect() {
  // A host may get here right after loading, ahead of the watcher's thread.
  if (Watcher) Watcher->WaitUntilReady(SetUpLimit);
  const std::lock_guard Guard(ArrivalRecordLock);
  ArrivalRecord.reset();
}

std::optional<std::u16string> Arrivals::Wait() {
  std::unique_lock Guard(ArrivalRecordLock);
  if (!ArrivalEvent.wait_for(Guard, ArrivalLimit, [&] { return ArrivalRecord.has_value(); })) {
    return std::nullopt;
  }
  return ArrivalRecord->data();
}

void Arrivals::OnArrival(std::u16string_view Path) noexcept {
  const std::lock_guard Guard(ArrivalRecordLock);
  if (ArrivalRecord) return;
  Path.copy(ArrivalRecord.emplace().data(), MaxPathLength);
  ArrivalEvent.notify_all();
}

}  // namespace noxa
