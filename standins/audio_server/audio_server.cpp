// A stand-in for libnoxa_audio. It serves no network: it only lets a test see what it is given.
#include "standins/audio_server/audio_server_log.h"

namespace noxa {
namespace {

AudioServerLog Log;

int32_t NOXA_CDECL Send(AudioServer*, const void* Pcm, int32_t Bytes) {
  const auto* Samples = static_cast<const int16_t*>(Pcm);
  if (Log.KeepPcm) Log.Pcm.insert(Log.Pcm.end(), Samples, Samples + Bytes / 2);
  return 0;
}

int32_t NOXA_CDECL Reconfigure(AudioServer*, int32_t StreamRate, int32_t StreamChannels,
                               int32_t BitsPerSample, StreamCodec Codec, const OpusSettings* Opus) {
  Log.StreamRate = StreamRate;
  Log.StreamChannels = StreamChannels;
  Log.BitsPerSample = BitsPerSample;
  Log.Codec = Codec;
  Log.Opus = Opus ? std::optional(*Opus) : std::nullopt;
  return 0;
}

int32_t NOXA_CDECL Check(AudioServer*) { return Log.CheckResult; }

constexpr AudioServer::Operations Table = {nullptr, Send, Reconfigure, nullptr, Check};
AudioServer Server = {&Table};

}  // namespace

NOXA_EXPORT AudioServer* NOXA_CDECL initAudioServer(int32_t ServerArg, int32_t StreamRate,
                                                    int32_t StreamChannels, int32_t BitsPerSample,
                                                    StreamCodec Codec, const OpusSettings* Opus) {
  ++Log.Creations;
  Log.ServerArg = ServerArg;
  Reconfigure(&Server, StreamRate, StreamChannels, BitsPerSample, Codec, Opus);
  return &Server;
}

NOXA_EXPORT void NOXA_CDECL destroyAudioServer(AudioServer*) {}

}  // namespace noxa

noxa::AudioServerLog* GetAudioServerLog() { return &noxa::Log; }
