#pragma once

#include <optional>
#include <vector>

#include "dsplib/audio/audio_server.h"

namespace noxa {

/// What the stand-in for the audio server has been given. Not to be touched while blocks flow.
struct AudioServerLog {
  int Creations = 0;
  int32_t ServerArg = 0, StreamRate = 0, StreamChannels = 0, BitsPerSample = 0;
  StreamCodec Codec = StreamCodecPcm;
  std::optional<OpusSettings> Opus;

  int32_t CheckResult = 0;
  bool KeepPcm = false;
  std::vector<int16_t> Pcm;
};

}  // namespace noxa

NOXA_EXPORT noxa::AudioServerLog* GetAudioServerLog();
