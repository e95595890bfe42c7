#pragma once

#include <array>
#include <memory>
#include <span>

#include "dsplib/engine/audio_chain.h"
#include "dsplib/engine/carrier_tracker.h"
#include "dsplib/engine/channel_filter.h"
#include "dsplib/engine/cw_peak_filter.h"
#include "dsplib/engine/detector.h"
#include "dsplib/engine/display_taps.h"
#include "dsplib/engine/down_converter.h"
#include "dsplib/engine/drm_decoder.h"
#include "dsplib/engine/equalizer.h"
#include "dsplib/engine/level_meter.h"
#include "dsplib/engine/mode_settings.h"
#include "dsplib/engine/receiver_outputs.h"
#include "dsplib/engine/wbfm_decoder.h"

namespace noxa {

/// One receiver of a channel: turns input blocks into one block of each output every 64 ms.
///
/// A setting that concerns one stage alone is made on that stage; the setters here are those that
/// concern several. One that runs out of memory throws, and leaves mode and passband as they were.
/// Frequencies are in Hz, and a rate is one that IsChannelRate accepts.
class Receiver {
 public:
  /// First: this receiver owns the DRM decoder. PlaysAudio: it only passes on a played recording.
  Receiver(float InputRate, bool First, bool PlaysAudio);

  /// True when the block completed the outputs.
  bool ProcessBlock(const StripedBlock& Block) noexcept;
  void ProcessAudioBlock(std::span<const Complex, AudioBlockFrames> Frames) noexcept;

  /// The last completed block of one output, valid until the next call; silence before the first.
  std::span<const AudioFrame> GetOutput(RxOutKind Kind) noexcept { return Outputs.Get(Kind); }

  void SetSampleRate(float Rate);
  void SetTuningOffset(int32_t Frequency);

  /// The channel's centre has moved: what was locked to the old station starts afresh.
  void RefreshTuning();

  /// Ignores a code that names no mode.
  void SetDemodMode(uint32_t Code);
  void SetBandWidth(int32_t BandWidth);
  void SetSsbStartFrequency(int32_t Frequency);
  void SetCwParams(int32_t BfoFrequency, int32_t ShDeltaFrequency, bool Reverse);
  void SetCwResonator(bool On, int32_t QfactorIdx) {
    CwPeak.SetCwResonator(On, QfactorIdx, Settings);
  }
  void SetRttyBfo(int32_t Frequency);
  void SetEcssMode(uint32_t Side);
  void SetEcssBandWidths(int32_t EcssUsbBw, int32_t EcssLsbBw);
  void SetInputGain(float Gain) { InputSignalAmplification = Gain; }
  void SelectDrmService(uint8_t Service);

  int32_t GetTuningFrequency() const { return TuningFrequency; }
  DemodMode GetDemodMode() const { return Settings.Mode; }
  int32_t GetBandWidth() const { return Settings.BandWidth; }
  float GetProcessingRate() const { return float(Plan.ProcessingRate); }
  float GetSMeterDb() const { return Meter.GetSMeterDb(); }
  bool GetSquelchFlag() const { return Meter.GetSquelchFlag(); }
  bool GetClipFlag() const { return Chain.Gain.GetClipFlag(); }
  DrmInfo GetDrmInfo() const { return Drm ? Drm->GetDrmInfo() : DrmInfo::Waiting(); }

  /// Copy the audio history (A) or the baseband history (B), oldest first. The result is the
  /// analyser's mode: 1 when only the first 2048 samples count, else 0.
  int GetSpectrumA(std::span<Complex, SpectrumBins> Out) const;
  int GetSpectrumB(std::span<Complex, SpectrumBins> Out) const;

  CarrierTracker Tracker;
  LevelMeter Meter;
  AudioChain Chain;
  WbfmDecoder Wbfm;
  Equalizer AudioEqualizer;
  DisplayTaps Display;

 private:
  bool DecodesDrm() const { return Drm && Settings.Mode == DemodModeDrm; }
  void RunFilterStep(std::span<const Complex> FilterInput) noexcept;
  void Demodulate(const FilteredStep& Step) noexcept;
  void NudgeNco(double Hz) noexcept;

  /// Designs the filters for Next at a channel rate, and only then makes both current.
  void DesignPassband(const ModeSettings& Next, int Rate);
  void ChangeMode(const ModeSettings& Next, int Rate);
  void ChangeOffsets(const ModeSettings& Next, bool InUse);
  void Retune();

  const bool PlaysAudio;
  int InputRate;
  ModeSettings Settings;
  RatePlan Plan{Settings.Mode, InputRate};
  int32_t TuningFrequency = 0;
  double NcoFrequency = 0;  // the tuning, the mode's offset, and what tracking has added
  float InputSignalAmplification = 1;

  DownConverter Converter{Plan};
  ChannelFilter Filter;
  CwPeakFilter CwPeak;
  Detector MonoDetector;
  std::unique_ptr<DrmDecoder> Drm;  // only the first receiver has one
  ReceiverOutputs Outputs;

  std::array<float, AudioBlockFrames> DemodAudio{};
  std::array<Complex, AudioBlockFrames> AudioFrames{};
};

}  // namespace noxa
