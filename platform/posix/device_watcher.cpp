#include "platform/device_watcher.h"

#include <new>

#include "platform/dialogs.h"
#include "standins/receiver/bus_driver.h"

namespace noxa::platform {
namespace {

/// The simulated bus has one class of interfaces, and a thread of its own to announce them.
class BusWatcher final : public DeviceWatcher, private sim::BusListener {
 public:
  explicit BusWatcher(Listener& Target) : Target(Target) { sim::NoxaBusDriver()->Subscribe(*this); }
  ~BusWatcher() override { sim::NoxaBusDriver()->Unsubscribe(*this); }

  void WaitUntilReady(std::chrono::milliseconds) const override {}

 private:
  void OnArrival(const std::u16string& Path) override { Target.OnArrival(Path); }
  void OnRemoval(const std::u16string&) override {}

  Listener& Target;
};

}  // namespace

std::unique_ptr<DeviceWatcher> DeviceWatcher::Create(const Guid&, Listener& Target) noexcept {
  try {
    return std::make_unique<BusWatcher>(Target);
  } catch (const std::bad_alloc&) {
    ReportWindowsError("RegisterDeviceNotification");
    return nullptr;
  }
}

}  // namespace noxa::platform
