// The path of a block through the receiver's stages.
#include "dsplib/engine/receiver.h"

#include "primitives/kernels.h"

namespace noxa {

Receiver::Receiver(float InputRate, bool First, bool PlaysAudio)
    : PlaysAudio(PlaysAudio), InputRate(int(InputRate)) {
  DesignPassband(Settings, this->InputRate);
  if (First) Drm = std::make_unique<DrmDecoder>();
}

bool Receiver::ProcessBlock(const StripedBlock& Block) noexcept {
  Baseband* const Gathered = Converter.Process(Block);
  if (!Gathered) return false;

  Outputs.TakeBaseband(Gathered->Gather48k, Gathered->Gather192k);
  RunFilterStep(std::span(Gathered->FilterInput).first(Plan.NewSamples));
  return true;
}

void Receiver::ProcessAudioBlock(std::span<const Complex, AudioBlockFrames> Frames) noexcept {
  Display.TapAudio(Frames);
  ToAudioFrames(Frames, Outputs.AudioOut48k());
}

void Receiver::RunFilterStep(std::span<const Complex> FilterInput) noexcept {
  Display.TapBaseband(FilterInput, Settings.Mode);
  // Tracking reads the unfiltered input. A correction reaches only later blocks, since this step
  // has already been through the converter.
  if (Settings.TracksCarrier()) {
    if (const auto Hz = Tracker.TrackSamCarrier(FilterInput, InputSignalAmplification)) {
      NudgeNco(*Hz);
    }
  }

  const FilteredStep Step = Filter.FilterBlock(FilterInput, Settings, InputSignalAmplification);
  CwPeak.ApplyCwPeakFilter(Step.FilteredA, Settings.Mode);
  // Has to come before Demodulate, which asks the meter whether to mute.
  Meter.MeasureLevel(Filter.Amplitude(Step));
  Display.TapFilteredBaseband(Step, Settings.Mode);

  // Silences the multiplex output in the other modes; in WBFM, Demodulate fills it.
  if (Settings.Mode != DemodModeWbfm) Outputs.SetMultiplex({});
  if (DecodesDrm()) {
    // The decoder writes straight to the output, past the equalizer and the conversion in
    // ProcessAudioBlock.
    Drm->Decode(Step.FilteredA.first<AudioBlockFrames>(), Outputs.AudioOut48k());
    Display.TapDrmAudio(Outputs.AudioOut48k());
  } else {
    Demodulate(Step);
    ProcessAudioBlock(AudioFrames);
  }
}

void Receiver::Demodulate(const FilteredStep& Step) noexcept {
  // Reached only in a receiver without a decoder, as RunFilterStep takes its other branch when
  // there is one. The result is silence.
  if (Settings.Mode == DemodModeDrm) {
    AudioFrames = {};
    return;
  }
  if (Settings.Mode == DemodModeWbfm) {
    Wbfm.DemodWbfm(Step.FilteredA.first<InputBlockSamples>(), AudioFrames);
    Display.TapWbfmMultiplex(Wbfm.Multiplex());
    Outputs.SetMultiplex(Wbfm.Multiplex());
  } else {
    MonoDetector.Detect(Step, Settings, Meter.Mutes(), DemodAudio);
    Chain.Process(DemodAudio, Settings.Mode);
    std::ranges::transform(DemodAudio, AudioFrames.begin(),
                           [](float Value) { return Complex(Value, Value); });
  }
  AudioEqualizer.Process(AudioFrames);
}

// Adds to the oscillator frequency with its fraction, so that small corrections build up, while
// TuningFrequency reports whole hertz. The mode's offset need not be taken off for that report: it
// is 0 in SAM and ECSS, the two modes that track a carrier.
void Receiver::NudgeNco(double Hz) noexcept {
  NcoFrequency += Hz;
  TuningFrequency = Saturate<int32_t>(NcoFrequency + 0.5);
  Converter.SetFrequency(NcoFrequency / InputRate);
}

int Receiver::GetSpectrumA(std::span<Complex, SpectrumBins> Out) const {
  Display.CopyAudio(Out);
  return 0;
}

int Receiver::GetSpectrumB(std::span<Complex, SpectrumBins> Out) const {
  Display.CopyBaseband(Out);
  return Settings.Mode == DemodModeCwNarrow ? 1 : 0;
}

}  // namespace noxa
