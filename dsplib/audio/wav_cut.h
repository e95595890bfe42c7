#pragma once

#include <string_view>

#include "dsplib/audio/binary_file.h"
#include "dsplib/audio/wav_facts.h"

namespace noxa {

/// Copies the blocks from the one nearest to the range's start to the one nearest to its stop, or
/// to the last, into a new file. Facts describes the source, and its header becomes the new file's.
///
/// False when a read or write fails; also, before the destination is touched, for a source that is
/// foreign or cannot be played and for a range that holds no block.
bool CutBlocks(BinaryFile& Source, WavFacts& Facts, const CutRange& Range,
               std::string_view Destination);

}  // namespace noxa
