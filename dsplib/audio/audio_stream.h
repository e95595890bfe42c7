#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <span>

#include "dsplib/audio/stream_config.h"
#include "primitives/fir.h"

namespace noxa {

/// Hands audio to the audio server as mono 16-bit PCM. Send is for the processing thread, and the
/// rest for the command thread.
class AudioStream {
 public:
  /// The server's library stays loaded, and its object alive, for the life of the process.
  void LoadAudioServer();

  /// Streams by configuration file Index from now on; or not at all, when there is no server, the
  /// index is AudioStreamOff, or the configuration fails.
  void ConfigureAudioStreaming(uint8_t Index);

  /// Returns when no Send is under way.
  void Deactivate();
  bool IsActive() const { return StreamingActive; }

  /// Streams the left channel.
  void Send(std::span<const AudioFrame, AudioBlockFrames> Frames);

 private:
  bool ConfigureServer();
  void InitStreamDecimator();

  InitAudioServer* initAudioServer = nullptr;
  StreamConfig Config;

  // While the stream is active, what follows belongs to the holder of the lock.
  std::mutex Sending;
  std::atomic<bool> StreamingActive = false;
  AudioServer* Server = nullptr;
  std::optional<FirDecimator> StreamDecimator;
  size_t StreamDecimatedFrames = 0;
  std::array<Complex, AudioBlockFrames> Samples{};
  std::array<Complex, AudioBlockFrames> Decimated{};
  std::array<int16_t, AudioBlockFrames> Pcm{};
};

}  // namespace noxa
