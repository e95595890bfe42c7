#include "extio/stream_worker.h"

#include <chrono>
#include <exception>

#include "extio/sample_conversion.h"

namespace noxa::extio {
namespace {

using namespace std::chrono_literals;

constexpr auto StopCheckInterval = 5ms;
constexpr auto ClockSettlingTime = 150ms;

// The callback may change the configuration while it still reads its block, so the buffer never
// moves: it suits the last configuration, which has the largest block.
constexpr size_t IqOutputFloats = 2 * HwConfTable.back().BlockSamples;

}  // namespace

StreamWorker::Phase StreamWorker::Settle() {
  if (StopInProgress) return Phase::Stopping;
  if (Run) return Phase::Streaming;
  if (!IsWorker()) Join();
  return Phase::Idle;
}

bool StreamWorker::Start(const HwConfRecord& NewConf, int32_t NewStatusPeriod) {
  Conf = &NewConf;
  StatusPeriod = NewStatusPeriod;
  RestartWanted = false;
  return IsWorker() ? SetUp() : StartStreamThread();
}

void StreamWorker::Stop() {
  if (IsWorker()) {
    Run = false;
    Ring.reset();
    return;
  }
  Stopped.wait(ExportLock, [this] { return !StopInProgress; });
  Run = false;
  Join();
}

bool StreamWorker::StartStreamThread() {
  try {
    IqOutputBuffer.resize(IqOutputFloats);
    std::promise<bool> Started;
    std::future<bool> Result = Started.get_future();
    Thread = std::thread(&StreamWorker::Work, this, std::move(Started));
    Reference.emplace();
    if (Result.get()) return true;
  } catch (const std::exception&) {
    Error.Fail(ExtIoErrorStreamThread);
  }
  Join();
  return false;
}

void StreamWorker::Join() {
  if (!Thread.joinable()) return;
  StopInProgress = true;
  ExportLock.unlock();
  Thread.join();
  ExportLock.lock();
  StopInProgress = false;
  Reference.reset();
  Stopped.notify_all();
}

void StreamWorker::Work(std::promise<bool> Started) noexcept {
  WorkerId = std::this_thread::get_id();
  Started.set_value(SetUp());
  try {
    while (Run) {
      if (RestartWanted) {
        Restart();
      } else {
        Status.Upkeep(Device, Error);
        if (Ring->Wait(StopCheckInterval)) ServeOldestTransfer();
      }
    }
  } catch (...) {  // thrown by the host's callback
    Run = false;
  }
  Ring.reset();
  WorkerId = std::thread::id();
}

bool StreamWorker::SetUp() noexcept {
  std::optional<uint8_t> StatusRegister;
  try {
    if (Ring.emplace(Device, *Conf).SubmitAll()) StatusRegister = Device.ReadStatusRegister();
  } catch (const std::exception&) {
    Error.Fail(ExtIoErrorStreamThread);
  }
  if (StatusRegister) {
    Status =
        StreamStatus(*StatusRegister, StatusPeriod, Conf->Reg2000Value == WireFormat::Int32Pairs);
  } else {
    Ring.reset();
  }
  return Run = StatusRegister.has_value();
}

void StreamWorker::Restart() {
  RestartWanted = false;
  Ring.reset();
  const auto End = std::chrono::steady_clock::now() + ClockSettlingTime;
  while (Run && std::chrono::steady_clock::now() < End) {
    std::this_thread::sleep_for(StopCheckInterval);
  }
  // With the lock, no further switch of the clock is under way and no stop can slip in.
  const std::lock_guard Lock(ExportLock);
  if (Run && !RestartWanted) SetUp();
}

void StreamWorker::ServeOldestTransfer() {
  const auto Wire = Ring->Received();
  if (Ring->IsAtFirstSlot()) GainSnapshot = Gain;
  const bool Whole = Wire && Wire->size() == Conf->TransferBytes();
  if (Whole) Convert(*Wire);
  const bool Deliver = Whole && Run && !RestartWanted;

  // The callback comes last, because it may stop the stream or start another.
  if (!Wire || !Ring->Resubmit()) {
    Ring.reset();
    Run = false;
  }
  if (const IqCallback Host = Callback; Host && Deliver) {
    Host(Conf->BlockSamples, Status.CallbackStatus(), 0, IqOutputBuffer.data());
  }
}

void StreamWorker::Convert(std::span<const std::byte> Wire) {
  ConvertSamples(Wire, Conf->Reg2000Value, GainSnapshot, IqSwap,
                 std::span(IqOutputBuffer).first(2 * Conf->BlockSamples));
  if (Conf->Reg2000Value == WireFormat::Int32Pairs) Status.TakeFlags(Wire);
  Status.CountBlock();
}

}  // namespace noxa::extio
