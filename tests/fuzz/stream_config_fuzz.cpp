// The input is a stream configuration file, by which a block is then streamed.
#include "dsplib/audio/audio_stream.h"
#include "platform/shared_library.h"
#include "standins/audio_server/audio_server_log.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/environment.h"

using namespace noxa;
using namespace noxa::test;

namespace {

AudioServerLog& LoadServer() {
  decltype(&GetAudioServerLog) GetLog = nullptr;
  Check(
      platform::SharedLibrary(BinFolder() / "libnoxa_audio.dll").Bind(GetLog, "GetAudioServerLog"),
      "the audio server loads");
  return *GetLog();
}

}  // namespace

int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const ScratchFolder Folder;
  static AudioServerLog& Server = LoadServer();
  // The log is static and outlives one input, so samples left from the last one would count in the
  // check below.
  Server = {};
  Server.KeepPcm = true;
  WriteFile("AudioStreamConf-0.txt", FuzzInput(Data, Size).TakeBytes());

  AudioStream Stream;
  Stream.LoadAudioServer();
  Stream.ConfigureAudioStreaming(0);
  std::array<AudioFrame, AudioBlockFrames> Loudest;
  // Each frame holds the largest and the smallest sample value, where later arithmetic is
  // likeliest to overflow.
  Loudest.fill({INT32_MAX, INT32_MIN});
  Stream.Send(Loudest);
  // Multiplied across to avoid a rounding division: at twice AudioRate the server must hold twice
  // AudioBlockFrames.
  Check(Server.Pcm.size() * AudioRate == AudioBlockFrames * Server.StreamRate,
        "the server gets audio at the rate that it was told");
  return 0;
}
