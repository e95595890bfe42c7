#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "dsplib/engine/drm_info.h"
#include "dsplib/engine/drmdwt.h"
#include "primitives/samples.h"

namespace noxa {

/// Runs the outside DRM decoder, and deals its 400 ms frames out in audio blocks. That decoder has
/// one state for the whole process, so only one of these may exist at a time.
class DrmDecoder {
 public:
  DrmDecoder();
  DrmDecoder(const DrmDecoder&) = delete;
  DrmDecoder& operator=(const DrmDecoder&) = delete;
  ~DrmDecoder();

  /// Baseband is at 48000 Hz, with the signal around 12 kHz. Audio is silent until a frame comes.
  void Decode(std::span<const Complex, AudioBlockFrames> Baseband,
              std::span<AudioFrame, AudioBlockFrames> Audio) noexcept;

  /// Drops the audio in hand, and has the decoder search afresh.
  void Restart() noexcept;

  /// Chooses the service to hear. Its data are chosen too if it is known to carry multimedia.
  void SelectDrmService(uint8_t Service);

  const DrmInfo& GetDrmInfo() const { return Info; }

 private:
  static constexpr uint8_t DefaultService = 1;

  void Play(std::span<AudioFrame, AudioBlockFrames> Audio) noexcept;
  void RequestReset() noexcept;

  DrmInitRecord InitRecord{};
  DrmControlRecord DrmControl{};
  DrmResultRecord DrmResult{};
  std::array<int16_t, AudioBlockFrames> DrmInput{};
  std::array<DrmAudioPair, 2 * DrmFramePairs> DrmRing{};  // one half plays while the other fills
  size_t DrmWriteHalf = 0;
  size_t DrmReadIndex = 0;
  uint64_t DrmAvailable = 0;  // pairs not yet played
  DrmInfo Info = DrmInfo::Waiting();
};

}  // namespace noxa
