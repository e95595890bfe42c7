/*
 * Passes each baseband block to the outside decoder as 16-bit samples and plays what comes back
 * from a ring of two frames. The decoder fills the halves in turn, while Play reads on through
 * both and DrmAvailable counts the pairs between them. An error or a restart sends both positions
 * back to the start and the shown state back to waiting.
 */
#include "dsplib/engine/drm_decoder.h"

#include <algorithm>

#include "build_settings.h"

namespace noxa {
namespace {

constexpr double InputScale = 32767;
constexpr int32_t OutputScale = 65536;  // from 16 to 32 bits

}  // namespace

// A decoder that fails to start shows it in its results: the status stays at waiting.
DrmDecoder::DrmDecoder() {
  DrmCdLibInit(&InitRecord, DrmInitValue);
  DrmCdLibClearControl(&DrmControl);
  DrmControl.AudioService = DefaultService;
}

DrmDecoder::~DrmDecoder() { DrmCdLibDone(); }

void DrmDecoder::Decode(std::span<const Complex, AudioBlockFrames> Baseband,
                        std::span<AudioFrame, AudioBlockFrames> Audio) noexcept {
  std::ranges::transform(Baseband, DrmInput.begin(), [](Complex Sample) {
    return Saturate<int16_t>(Sample.real() * InputScale);
  });
  int32_t DrmOutCount = 0;
  const int32_t DrmCallResult =
      DrmCdLibProcess(&DrmControl, DrmInput.data(), AudioBlockFrames,
                      &DrmRing[DrmWriteHalf * DrmFramePairs], &DrmOutCount, &DrmResult);
  if (DrmOutCount != 0) {
    DrmAvailable += DrmFramePairs;
    DrmWriteHalf ^= 1;
  }
  Play(Audio);

  if (DrmCallResult < 0) {
    RequestReset();
    // Reading resumes at index 0 after the reset, so the first block there is cleared to play as
    // silence.
    std::fill_n(DrmRing.begin(), AudioBlockFrames, DrmAudioPair{});
  } else {
    Info.BuildDrmInfo(DrmResult);
  }
}

void DrmDecoder::Restart() noexcept {
  DrmAvailable = 0;
  RequestReset();
}

void DrmDecoder::SelectDrmService(uint8_t Service) {
  DrmControl.AudioService = Service;
  if (Service < DrmServiceCount && Info.Services[Service].Multimedia) {
    DrmControl.DataService = Service;
  }
}

void DrmDecoder::Play(std::span<AudioFrame, AudioBlockFrames> Audio) noexcept {
  // A 400 ms frame holds 6.25 blocks of 64 ms, so a quarter block can remain; it stays in the ring
  // until the next frame completes it.
  if (DrmAvailable < Audio.size()) {
    std::ranges::fill(Audio, AudioFrame{});
    return;
  }
  for (AudioFrame& Frame : Audio) {
    const auto [Left, Right] = DrmRing[DrmReadIndex];
    // Even the lowest sample fits: -32768 times 65536 is exactly the least int32_t.
    Frame = {Left * OutputScale, Right * OutputScale};
    if (++DrmReadIndex == DrmRing.size()) DrmReadIndex = 0;
  }
  DrmAvailable -= Audio.size();
}

void DrmDecoder::RequestReset() noexcept {
  DrmControl.ResetRequest = 1;
  DrmWriteHalf = 0;
  DrmReadIndex = 0;
  Info = DrmInfo::Waiting();
}

}  // namespace noxa
