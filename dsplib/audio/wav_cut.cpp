/*
 * Turns a time range into block numbers, then copies those blocks one at a time through a
 * WavWriter. Range and format are checked before the destination is created.
 */
#include "dsplib/audio/wav_cut.h"

#include <algorithm>
#include <vector>

#include "dsplib/audio/wav_writer.h"

namespace noxa {

bool CutBlocks(BinaryFile& Source, WavFacts& Facts, const CutRange& Range,
               std::string_view Destination) {
  if (Facts.Check != FileCheckOwn || !Facts.IsPlayable()) return false;
  const auto NearestBlock = [&](uint32_t TimeMs) {
    // Adding 0.5 before the truncation rounds to the nearest block: 2.4 gives 2 and 2.6 gives 3.
    return static_cast<uint64_t>(Facts.BlocksIn(TimeMs, Facts.Header.SampleRate) + 0.5);
  };
  const uint64_t First = NearestBlock(Range.TimeStart_ms);
  // End is exclusive, so a start and a stop that both round to block 3 copy that one block.
  const uint64_t End = std::min(NearestBlock(Range.TimeStop_ms) + 1, Facts.PlayBlockCount);
  if (Range.TimeStop_ms < Range.TimeStart_ms || First >= End) return false;

  Facts.Header.SetNextFilename({});
  Facts.Header.Auxi.StartTime = Range.StartTime;
  Facts.Header.Auxi.StopTime = Range.StopTime;

  std::vector<std::byte> Buffer(Facts.BlockBytes());
  WavWriter Writer(Buffer.size());
  if (Writer.Create(Destination, Facts.Header) != WavWriter::Creation::Done) return false;
  for (uint64_t Block = First; Block < End && !Writer.HasFailed(); ++Block) {
    if (Source.ReadAt(Facts.OffsetOf(Block), Buffer) < Buffer.size()) break;
    Writer.Append(Buffer);
  }
  Writer.Close(Facts.Header);
  // A short read ends the loop without marking the writer as failed; the count reveals it.
  return Writer.FileBlockCount() == End - First && !Writer.HasFailed();
}

}  // namespace noxa
