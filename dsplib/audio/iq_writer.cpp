/*
 * Writes IQ streams to files on a thread of its own, with two half buffers for each stream.
 * QueueIqRecordBlock encodes into ProducerHalf; once that is full, HandOff swaps it with
 * WriterHalf and wakes the thread. While HandedOver is set, WriterHalf belongs to the thread,
 * which therefore writes it without the lock. Finish makes the thread close the file after any
 * half already handed over.
 */
#include "dsplib/audio/iq_writer.h"

#include <algorithm>
#include <chrono>

#include "dsplib/audio/wav_samples.h"

namespace noxa {
namespace {

constexpr std::chrono::seconds DiskTimeout(10);

}  // namespace

IqWriter::IqWriter(RecordingFiles& Files, const Settings& Wanted)
    : Files(Files), Sizes(Wanted), ProducerHalf(Sizes.StreamCount), WriterHalf(Sizes.StreamCount) {
  for (auto& Stream : ProducerHalf) Stream.resize(HalfFrames * IqFrameBytes);
  for (auto& Stream : WriterHalf) Stream.resize(HalfFrames * IqFrameBytes);
  // Started last, because the thread uses the members set up before it.
  Thread = std::thread(&IqWriter::IqWriterThread, this);
}

IqWriter::~IqWriter() {
  Finish(std::nullopt);
  // Unlike Finish, this waits without a limit.
  Thread.join();
}

void IqWriter::QueueIqRecordBlock(const IqStreams& Samples,
                                  const std::optional<RxInfo>& Rx) noexcept {
  std::unique_lock Lock(Mutex);
  // Once Finish has been called, its receiver information stays for the closing of the file.
  if (!Finishing) LatestRx = Rx;
  for (size_t Done = 0; Done < Samples[0].size() && !Finishing && !Files.HasEnded();) {
    // With room for 1000 frames, a block of 1500 fills the half, and the other 500 start the next
    // one.
    const size_t Frames = std::min(Samples[0].size() - Done, HalfFrames - FramesInHalf);
    for (size_t Stream = 0; Stream < Sizes.StreamCount; ++Stream) {
      EncodeIq(Samples[Stream].subspan(Done, Frames),
               std::span(ProducerHalf[Stream]).subspan(FramesInHalf * IqFrameBytes));
    }
    Done += Frames;
    FramesInHalf += Frames;
    if (FramesInHalf == HalfFrames) HandOff(Lock);
  }
}

void IqWriter::Drain() {
  std::unique_lock Lock(Mutex);
  Changed.wait_for(Lock, DiskTimeout, [&] { return !HandedOver; });
}

bool IqWriter::Finish(const std::optional<RxInfo>& Rx) {
  std::unique_lock Lock(Mutex);
  if (!Finishing) LatestRx = Rx;
  Finishing = true;
  // Wakes the writer thread, and also a HandOff that is waiting for the disk.
  Changed.notify_all();
  return Changed.wait_for(Lock, DiskTimeout, [&] { return Finished; });
}

uint32_t IqWriter::BlocksInHalf() const {
  const std::lock_guard Lock(Mutex);
  return static_cast<uint32_t>(FramesInHalf / Sizes.BlockSize);
}

bool IqWriter::HasLostBlocks() const {
  const std::lock_guard Lock(Mutex);
  return Lost;
}

void IqWriter::HandOff(std::unique_lock<std::mutex>& Lock) noexcept {
  Changed.wait_for(Lock, DiskTimeout, [&] { return !HandedOver || Finishing; });
  if (Finishing) return;
  // Done even if the wait ran out: that half is then given up and filled again from its start, and
  // Lost records it.
  FramesInHalf = 0;
  if (HandedOver) {
    Lost = true;
    return;
  }
  ProducerHalf.swap(WriterHalf);
  HandedOver = true;
  Changed.notify_all();
}

void IqWriter::IqWriterThread() noexcept {
  std::unique_lock Lock(Mutex);
  while (!Finished) {
    Changed.wait(Lock, [&] { return HandedOver || Finishing; });
    // A half goes before closing; when both are due, the next pass closes the file.
    const bool HasHalf = HandedOver;
    Lock.unlock();
    if (HasHalf) {
      WriteHalf();
    } else {
      Files.Close(LatestRxInfo());
    }
    Lock.lock();
    // No new half can have arrived meanwhile, since HandOff swaps only while this flag is down and
    // Finishing is not set.
    HandedOver = false;
    Finished = !HasHalf;
    Changed.notify_all();
  }
}

// A file that becomes full is closed at once, even if no block follows.
void IqWriter::WriteHalf() noexcept {
  const size_t BlockBytes = Sizes.BlockSize * IqFrameBytes;
  for (size_t Done = 0; Done < Sizes.BlocksPerHalf && !Files.HasEnded();) {
    // With 8 blocks in the half and room for 3, 3 are written, the file rolls over, and the other
    // 5 follow.
    const auto Piece =
        static_cast<size_t>(std::min<uint64_t>(Sizes.BlocksPerHalf - Done, Files.Room()));
    for (size_t Stream = 0; Stream < Sizes.StreamCount; ++Stream) {
      Files.Append(Stream,
                   std::span(WriterHalf[Stream]).subspan(Done * BlockBytes, Piece * BlockBytes));
    }
    Done += Piece;
    if (Files.Room() == 0) Files.RollOver(Sizes.IqMaxFiles, LatestRxInfo());
  }
}

std::optional<RxInfo> IqWriter::LatestRxInfo() const {
  // The callers must not hold the lock, as the mutex is not recursive.
  const std::lock_guard Lock(Mutex);
  return LatestRx;
}

}  // namespace noxa
