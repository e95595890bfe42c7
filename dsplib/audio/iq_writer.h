#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "dsplib/audio/recording_files.h"
#include "platform/module_reference.h"
#include "primitives/samples.h"

namespace noxa {

/// One pass of the hardware: the samples of channel 0 and, equally many, of channel 1. The second
/// counts only in a recording of two streams.
using IqStreams = std::array<std::span<const Complex>, 2>;

/// Keeps the disk off the hardware's thread: that thread fills one half of a double buffer while a
/// thread of this object writes the other.
class IqWriter {
 public:
  struct Settings {
    size_t StreamCount;
    size_t BlockSize;  // frames
    size_t BlocksPerHalf;
    uint32_t IqMaxFiles;
  };

  /// Takes its memory and its thread, but leaves the files alone until it is given a half.
  IqWriter(RecordingFiles& Files, const Settings& Wanted);

  /// Waits for the disk however long it takes.
  ~IqWriter();

  /// For the one producer. The samples join those before them, whatever their number. A full half
  /// waits for the writer, and is lost after 10 s.
  void QueueIqRecordBlock(const IqStreams& Samples, const std::optional<RxInfo>& Rx) noexcept;

  /// Waits until what was handed over is written, for at most 10 s.
  void Drain();

  /// Has the thread write what was handed over, close the files and end. False when it has not done
  /// so in 10 s; it then goes on alone.
  bool Finish(const std::optional<RxInfo>& Rx);

  /// The whole blocks that were not handed over.
  uint32_t BlocksInHalf() const;
  bool HasLostBlocks() const;

 private:
  using Half = std::vector<std::vector<std::byte>>;  // the frames of each stream

  void HandOff(std::unique_lock<std::mutex>& Lock) noexcept;
  void IqWriterThread() noexcept;
  void WriteHalf() noexcept;
  std::optional<RxInfo> LatestRxInfo() const;

  RecordingFiles& Files;
  const Settings Sizes;
  const size_t HalfFrames = Sizes.BlockSize * Sizes.BlocksPerHalf;
  Half ProducerHalf;
  Half WriterHalf;  // the thread's while HandedOver

  mutable std::mutex Mutex;
  std::condition_variable Changed;
  size_t FramesInHalf = 0;
  std::optional<RxInfo> LatestRx;
  bool HandedOver = false;
  bool Lost = false;
  bool Finishing = false;
  bool Finished = false;

  platform::ModuleReference Module;
  std::thread Thread;
};

}  // namespace noxa
