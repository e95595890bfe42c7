// What the library relies on of the audio server, libnoxa_audio. Every call is cdecl.
#pragma once

#include <cstdint>

#include "noxa/base.h"

namespace noxa {

enum StreamCodec : int32_t { StreamCodecPcm = 0, StreamCodecOpus = 1 };

/// The numbers are those of the Opus codec's own constants.
struct OpusSettings {
  int32_t bitrate;  // bit/s
  float framesize;  // ms
  int32_t vbr;
  int32_t cvbr;
  int32_t bandwidth;
  int32_t signal;
  int32_t application;
  int32_t complexity;
  int32_t oggdelay;
};
static_assert(sizeof(OpusSettings) == 36);

/// Not a class with virtual functions: on x86 those take the object in a register.
struct AudioServer {
  struct Operations {
    void* Slot0;
    int32_t(NOXA_CDECL* Send)(AudioServer*, const void* Pcm, int32_t Bytes);
    int32_t(NOXA_CDECL* Reconfigure)(AudioServer*, int32_t StreamRate, int32_t StreamChannels,
                                     int32_t BitsPerSample, StreamCodec, const OpusSettings*);
    void* Slot3;
    int32_t(NOXA_CDECL* Check)(AudioServer*);  // 0 when it is ready
  };

  const Operations* Table;
};

using InitAudioServer = AudioServer* NOXA_CDECL(int32_t ServerArg, int32_t StreamRate,
                                                int32_t StreamChannels, int32_t BitsPerSample,
                                                StreamCodec, const OpusSettings*);
using DestroyAudioServer = void NOXA_CDECL(AudioServer*);

}  // namespace noxa
