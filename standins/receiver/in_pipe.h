// The bulk IN endpoint: the transfers that wait for samples, and the clock that fills them.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "standins/receiver/driver_call.h"
#include "standins/receiver/sample_source.h"

namespace noxa::sim {

using Time = std::chrono::steady_clock::time_point;

struct PendingTransfer {
  Handle Owner;
  DriverCall Call;
  std::optional<FaultKind> Suffers;
};

class InPipe {
 public:
  /// PacedRate is 0 when no samples arise meanwhile.
  void Submit(const PendingTransfer& Transfer, int PacedRate);

  /// Fails the transfers that Chosen picks.
  template <class Predicate>
  void FailIf(platform::SystemError Error, Predicate Chosen) {
    for (const PendingTransfer& Transfer : Queue) {
      if (Chosen(Transfer)) Transfer.Call.Fail(Error);
    }
    if (std::erase_if(Queue, Chosen) > 0) ++Changes;
  }
  void FailAll(platform::SystemError Error);

  /// Fails what is pending, and refuses more until a reset.
  void Halt();
  bool IsHalted() const { return Halted; }

  /// Aborts what is pending. The stream starts afresh.
  void Reset();

  /// The transfer whose turn it is.
  const PendingTransfer* Front() const { return Queue.empty() ? nullptr : &Queue.front(); }
  size_t FrontSamples(const StreamFormat& Format) const;

  /// When the samples of Front will all have arisen.
  Time DueTime(const StreamFormat& Format);

  /// Takes Front out, which uses up its samples.
  PendingTransfer Pop(const StreamFormat& Format);

  /// Stays the same for as long as Front and Position do.
  uint64_t Revision() const { return Changes; }

  /// The number of the next sample since the reset.
  uint64_t Position() const { return NextSample; }

  void Report(DeviceState& State) const;

 private:
  std::vector<PendingTransfer> Queue;
  bool Halted = false;
  uint64_t Changes = 0;
  uint64_t NextSample = 0;
  std::optional<Time> NextSampleTime;
  std::optional<Time> LastDelivery;
  uint64_t SamplesSent = 0;
  uint64_t SamplesDropped = 0;
};

}  // namespace noxa::sim
