#include "standins/receiver/in_pipe.h"

#include <algorithm>

namespace noxa::sim {
namespace {

using std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// How long the device's own buffer bridges having no transfer.
constexpr std::chrono::milliseconds BufferedTime{10};

// A simulation that falls behind catches up by this much at most. It is less than any ring of
// transfers holds, so that the host loses nothing by the simulation's fault.
constexpr std::chrono::milliseconds LongestBacklog{100};

}  // namespace

void InPipe::Submit(const PendingTransfer& Transfer, int PacedRate) {
  const Time Now = steady_clock::now();
  if (Queue.empty() && PacedRate > 0 && LastDelivery && Now - *LastDelivery > BufferedTime) {
    const auto Missed = static_cast<uint64_t>(Seconds(Now - *LastDelivery).count() * PacedRate);
    SamplesDropped += Missed;
    NextSample += Missed;
    NextSampleTime = LastDelivery = Now;
  }
  Queue.push_back(Transfer);
}

void InPipe::FailAll(platform::SystemError Error) {
  FailIf(Error, [](const PendingTransfer&) { return true; });
}

void InPipe::Halt() {
  FailAll(platform::ErrorGenFailure);
  Halted = true;
}

void InPipe::Reset() {
  FailAll(platform::ErrorOperationAborted);
  Halted = false;
  NextSample = 0;
  NextSampleTime = LastDelivery = std::nullopt;
}

Time InPipe::DueTime(const StreamFormat& Format) {
  if (!NextSampleTime) NextSampleTime = steady_clock::now();
  const Seconds Duration(static_cast<double>(FrontSamples(Format)) / Format.SampleRate);
  return *NextSampleTime + std::chrono::round<Time::duration>(Duration);
}

PendingTransfer InPipe::Pop(const StreamFormat& Format) {
  const Time Now = steady_clock::now();
  NextSampleTime = std::clamp<Time>(DueTime(Format), Now - LongestBacklog, Now);
  LastDelivery = Now;
  NextSample += FrontSamples(Format);
  SamplesSent += FrontSamples(Format);
  ++Changes;

  const PendingTransfer Transfer = Queue.front();
  Queue.erase(Queue.begin());
  return Transfer;
}

void InPipe::Report(DeviceState& State) const {
  State.PendingTransfers = Queue.size();
  State.SamplesSent = SamplesSent;
  State.SamplesDropped = SamplesDropped;
}

size_t InPipe::FrontSamples(const StreamFormat& Format) const {
  return Queue.front().Call.Data.size() / Format.SampleBytes();
}

}  // namespace noxa::sim
