#pragma once

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "extio/stream_status.h"
#include "extio/transfer_ring.h"
#include "platform/module_reference.h"

namespace noxa::extio {

/// The thread that takes blocks from the device to the host's callback.
///
/// The caller of any public function holds ExportLock, and may be the worker itself, from inside
/// the callback. Settle and Stop let go of the lock while they wait for the thread, since the
/// callback may need it: whatever the caller knew before them may have changed.
class StreamWorker {
 public:
  StreamWorker(std::mutex& ExportLock, const UsbDevice& Device, LastError& Error,
               const std::atomic<float>& Gain)
      : ExportLock(ExportLock), Device(Device), Error(Error), Gain(Gain) {}

  enum class Phase { Idle, Streaming, Stopping };

  /// Waits for the thread of a stream that has ended by itself or from inside the callback. Idle
  /// lasts while the caller keeps the lock.
  Phase Settle();

  /// For an idle worker. True once every transfer waits at the device.
  bool Start(const HwConfRecord& NewConf, int32_t NewStatusPeriod);

  /// Afterwards no transfer is pending and no callback begins. Unless the callback itself calls,
  /// the thread has ended too.
  void Stop();

  /// Has a running stream drop its transfers, rest while a new clock settles, and go on. Does not
  /// wait for that.
  void RestartStream() { RestartWanted = true; }

  std::atomic<IqCallback> Callback = nullptr;
  std::atomic<bool> IqSwap = false;

 private:
  bool IsWorker() const { return WorkerId == std::this_thread::get_id(); }
  bool StartStreamThread();
  void Join();

  // On the worker only.
  void Work(std::promise<bool> Started) noexcept;
  bool SetUp() noexcept;
  void Restart();
  void ServeOldestTransfer();
  void Convert(std::span<const std::byte> Wire);

  std::mutex& ExportLock;
  const UsbDevice& Device;
  LastError& Error;
  const std::atomic<float>& Gain;

  // Under ExportLock.
  std::thread Thread;
  std::optional<platform::ModuleReference> Reference;
  bool StopInProgress = false;
  std::condition_variable_any Stopped;

  std::atomic<bool> Run = false;  ///< Becomes true under ExportLock only.
  std::atomic<bool> RestartWanted = false;
  std::atomic<std::thread::id> WorkerId;

  // The worker's own, while there is one.
  const HwConfRecord* Conf = nullptr;
  int32_t StatusPeriod = 1;
  std::optional<TransferRing> Ring;
  StreamStatus Status;
  float GainSnapshot = 0;
  std::vector<float> IqOutputBuffer;
};

}  // namespace noxa::extio
