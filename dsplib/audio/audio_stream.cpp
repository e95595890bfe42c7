/*
 * Sends the left channel of audio blocks to the audio server, at the configured rate.
 * LoadAudioServer has to find the server's functions before ConfigureAudioStreaming can set up the
 * server and the decimator; StreamingActive is raised last, and Send does nothing until then. Both
 * calls begin with Deactivate, so they can change the shared members without holding the lock.
 */
#include "dsplib/audio/audio_stream.h"

#include "noxa/dsplib/control.h"
#include "platform/console.h"
#include "platform/shared_library.h"
#include "primitives/filter_design.h"

namespace noxa {
namespace {

constexpr int32_t ServerArg = 1412;
constexpr int32_t StreamChannels = 1;
constexpr int32_t BitsPerSample = 16;
constexpr size_t DecimatorTaps = 256;

/// At any other rate the listener would get the audio at the wrong speed.
bool IsStreamRate(int32_t Rate) {
  // The order matters: a rate above AudioRate fails the second test, so the third never divides by
  // zero.
  return Rate > 0 && AudioRate % Rate == 0 && AudioBlockFrames % (AudioRate / Rate) == 0;
}

// Keeps the top 16 bits: 0x12345678 becomes 0x1234.
int16_t UpperHalf(int32_t Sample) { return static_cast<int16_t>(Sample >> 16); }

}  // namespace

void AudioStream::LoadAudioServer() {
  Deactivate();
  const platform::SharedLibrary Library("libnoxa_audio.dll");
  DestroyAudioServer* destroyAudioServer = nullptr;
  if (Library.Bind(initAudioServer, "initAudioServer") &&
      Library.Bind(destroyAudioServer, "destroyAudioServer")) {
    return;
  }
  // The first Bind may have succeeded, and a pointer left set would let ConfigureAudioStreaming go
  // on.
  initAudioServer = nullptr;
  platform::Print(Library ? "Unable to get function address\n"
                          : "Unable to load dynamic library\n");
}

void AudioStream::ConfigureAudioStreaming(uint8_t Index) {
  Deactivate();
  if (!initAudioServer || Index == AudioStreamOff) return;
  LoadStreamConfig(Index, Config);
  if (!IsStreamRate(Config.StreamRate) || !ConfigureServer()) {
    platform::Print("Error during init!!!\n");
    return;
  }
  InitStreamDecimator();
  StreamingActive = true;
}

void AudioStream::Deactivate() {
  // The flag falls before the lock is taken: a Send under way is waited for, and a later one finds
  // the flag down.
  StreamingActive = false;
  const std::lock_guard Lock(Sending);
  StreamDecimator.reset();
}

void AudioStream::Send(std::span<const AudioFrame, AudioBlockFrames> Frames) {
  const std::lock_guard Lock(Sending);
  // Tested under the lock; otherwise Deactivate could destroy the decimator between the test and
  // its use.
  if (!StreamingActive) return;

  if (StreamDecimator) {
    std::ranges::transform(Frames, Samples.begin(),
                           [](AudioFrame Frame) { return Complex(float(Frame.Left)); });
    const auto Kept = std::span(Decimated).first(StreamDecimatedFrames);
    StreamDecimator->Process(Samples, Kept);
    std::ranges::transform(Kept, Pcm.begin(), [](Complex Sample) {
      // The filter can overshoot full scale, so the value is saturated before it becomes an
      // integer.
      return UpperHalf(Saturate<int32_t>(Sample.real()));
    });
  } else {
    std::ranges::transform(Frames, Pcm.begin(), UpperHalf, &AudioFrame::Left);
  }
  Server->Table->Send(Server, Pcm.data(), int32_t(StreamDecimatedFrames * sizeof(int16_t)));
}

bool AudioStream::ConfigureServer() {
  const OpusSettings* Opus = Config.Codec == StreamCodecOpus ? &Config.Opus : nullptr;
  if (Server) {
    Server->Table->Reconfigure(Server, Config.StreamRate, StreamChannels, BitsPerSample,
                               Config.Codec, Opus);
  } else {
    Server = initAudioServer(ServerArg, Config.StreamRate, StreamChannels, BitsPerSample,
                             Config.Codec, Opus);
  }
  // The result of Reconfigure is not used; Check decides for a new and for an existing server
  // alike.
  return Server && Server->Table->Check(Server) == 0;
}

void AudioStream::InitStreamDecimator() {
  const size_t Factor = AudioRate / Config.StreamRate;
  // Needed at factor 1 too, because Send computes its byte count from it.
  StreamDecimatedFrames = AudioBlockFrames / Factor;
  // Deactivate has emptied StreamDecimator, so Send takes the direct path.
  if (Factor == 1) return;
  // Half the output rate as a fraction of the input rate: 0.125 for a factor of 4.
  StreamDecimator.emplace(BlackmanLowpass(DecimatorTaps, 0.5 / double(Factor)), Factor,
                          AudioBlockFrames);
}

}  // namespace noxa
