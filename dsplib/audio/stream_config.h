#pragma once

#include <string_view>

#include "dsplib/audio/audio_server.h"

namespace noxa {

struct StreamConfig {
  int32_t StreamRate = 0;  // Hz
  StreamCodec Codec = StreamCodecPcm;
  OpusSettings Opus{};
};

/// Takes over the text of a configuration file. A number that is missing keeps its value.
void ParseStreamConfig(std::string_view Text, StreamConfig& Config);

/// Reads AudioStreamConf-<Index>.txt in the current folder, or else takes the defaults, and tells
/// the console what it found.
void LoadStreamConfig(int Index, StreamConfig& Config);

}  // namespace noxa
