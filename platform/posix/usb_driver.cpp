/*
 * Passes device requests to the simulated bus driver. Blocking and overlapped requests share one
 * mechanism: Submit marks a Reply as incomplete, the driver reports the end through the Set
 * callback, and the waiting thread reads the result under the lock. Control keeps its Reply on the
 * stack and waits for it, while OverlappedIo owns one on the heap and reuses it for request after
 * request.
 */
#include "platform/usb_driver.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "standins/receiver/bus_driver.h"

namespace noxa::platform {
namespace {

sim::BusDriver& Driver() { return *sim::NoxaBusDriver(); }

sim::Handle OnBus(void* Handle) {
  return static_cast<sim::Handle>(reinterpret_cast<uintptr_t>(Handle));
}

/// The end of a request, on its way from the bus to the thread that has asked.
class Reply {
 public:
  SystemError Submit(void* Handle, uint32_t Code, std::span<std::byte> In,
                     std::span<std::byte> Out) {
    Device = OnBus(Handle);
    // Comes before the driver call, since the request may end on another thread before that call
    // returns.
    Set(this, {ErrorIoIncomplete, 0});
    const SystemError Verdict =
        Handle ? Driver().Submit(Device, Code, In, Out, {Set, this}) : ErrorInvalidHandle;
    // Without a pending request the verdict itself becomes the result, so a later wait returns at
    // once. A null handle ends this way as ErrorInvalidHandle with 0 bytes.
    if (Verdict != ErrorIoPending) Set(this, {Verdict, 0});
    return Verdict;
  }

  IoResult Wait() {
    std::unique_lock Guard(Lock);
    // The predicate also covers an end that came before the wait began.
    Changed.wait(Guard, [&] { return HasEnded(); });
    return Last;
  }

  bool WaitFor(std::chrono::milliseconds Limit) {
    std::unique_lock Guard(Lock);
    return Changed.wait_for(Guard, Limit, [&] { return HasEnded(); });
  }

  IoResult Peek() {
    const std::scoped_lock Guard(Lock);
    return Last;
  }

  void Cancel() {
    // The context pointer given at Submit tells the driver which request to withdraw.
    if (Peek().Error == ErrorIoIncomplete) Driver().Cancel(Device, this);
  }

 private:
  static void Set(void* Context, IoResult Result) {
    auto& Self = *static_cast<Reply*>(Context);
    // Under the lock, since whoever sees the result may destroy the object.
    const std::scoped_lock Guard(Self.Lock);
    Self.Last = Result;
    Self.Changed.notify_one();
  }

  bool HasEnded() const { return Last.Error != ErrorIoIncomplete; }

  sim::Handle Device = 0;
  std::mutex Lock;
  std::condition_variable Changed;
  IoResult Last = {ErrorSuccess, 0};
};

}  // namespace

SystemError ListDeviceInterfaces(const Guid& Class, std::vector<std::u16string>& Paths) {
  return Driver().ListInterfaces(Class, Paths);
}

SystemError DeviceHandle::Open(const std::u16string& Path) {
  Close();
  sim::Handle Opened = 0;
  const SystemError Error = Driver().Open(Path, Opened);
  // A bus handle of 0 turns into a null pointer and so counts as closed.
  Handle = reinterpret_cast<void*>(uintptr_t{Opened});
  return Error;
}

void DeviceHandle::Close() {
  // The member is cleared before the driver is called, so a second Close does nothing.
  if (Handle) Driver().Close(OnBus(std::exchange(Handle, nullptr)));
}

IoResult DeviceHandle::Control(uint32_t Code, std::span<std::byte> In,
                               std::span<std::byte> Out) const {
  Reply Answer;
  // The verdict can be dropped here because Submit has also stored it in Answer.
  Answer.Submit(Handle, Code, In, Out);
  return Answer.Wait();
}

struct OverlappedIo::State : Reply {};

OverlappedIo::OverlappedIo() : Request(std::make_unique<State>()) {}

// Runs before Request is freed, since the driver holds a pointer to it while a request is pending.
OverlappedIo::~OverlappedIo() { Cancel(); }

SystemError OverlappedIo::Submit(const DeviceHandle& Device, uint32_t Code, std::span<std::byte> In,
                                 std::span<std::byte> Out) {
  return Request->Submit(Device.Handle, Code, In, Out);
}

bool OverlappedIo::Wait(std::chrono::milliseconds Limit) { return Request->WaitFor(Limit); }

IoResult OverlappedIo::Result() { return Request->Peek(); }

void OverlappedIo::Cancel() { Request->Cancel(); }

}  // namespace noxa::platform
