// The receiver's setters. Each works on a copy of the settings, which DesignPassband makes current
// once nothing can fail any more.
#include "dsplib/engine/receiver.h"

namespace noxa {

void Receiver::SetSampleRate(float Rate) {
  ModeSettings Next = Settings;
  // The processing rate depends on the mode alone, so the current plan's holds at the new channel
  // rate too.
  Next.BandWidthNorm = double(Next.BandWidth) / Plan.ProcessingRate;
  ChangeMode(Next, int(Rate));
  // InputRate is the new rate only after ChangeMode.
  Chain.SetLowCutIir(Settings.SsbStartFrequency, InputRate);
  Converter.RestartGather();
}

void Receiver::SetTuningOffset(int32_t Frequency) {
  TuningFrequency = Frequency;
  Retune();
  RefreshTuning();
}

void Receiver::RefreshTuning() {
  if (Settings.TracksCarrier()) Tracker.ResetSam();
  if (Settings.Mode == DemodModeWbfm) Wbfm.Restart();
}

void Receiver::SetDemodMode(uint32_t Code) {
  if (!IsDemodMode(Code) || PlaysAudio) return;
  ModeSettings Next = Settings;
  Next.Mode = static_cast<DemodMode>(Code);
  // Read before ChangeMode replaces Settings.
  const bool WasTracking = Settings.TracksCarrier();
  // The kept fraction changes the width in Hz: 5000 at 48000 becomes 625 in narrow CW at 6000.
  ChangeMode(Next, InputRate);
  // Between SAM and ECSS the carrier stays locked.
  if (!WasTracking || !Settings.TracksCarrier()) RefreshTuning();
}

void Receiver::SetBandWidth(int32_t BandWidth) {
  ModeSettings Next = Settings;
  Next.BandWidth = BandWidth;
  Next.BandWidthNorm = double(BandWidth) / Plan.ProcessingRate;
  DesignPassband(Next, InputRate);
}

void Receiver::SetSsbStartFrequency(int32_t Frequency) {
  ModeSettings Next = Settings;
  Next.SsbStartFrequency = Frequency;
  DesignPassband(Next, InputRate);
  // Comes last, so that a design that throws leaves the low cut as it was.
  Chain.SetLowCutIir(Frequency, InputRate);
}

void Receiver::SetCwParams(int32_t BfoFrequency, int32_t ShDeltaFrequency, bool Reverse) {
  ModeSettings Next = Settings;
  Next.CwBfoFrequency = BfoFrequency;
  Next.CwShDeltaFrequency = ShDeltaFrequency;
  Next.CwReverseActive = Reverse;
  ChangeOffsets(Next, Settings.IsCw());
}

void Receiver::SetRttyBfo(int32_t Frequency) {
  ModeSettings Next = Settings;
  Next.RttyBfoFrequency = Frequency;
  ChangeOffsets(Next, Settings.Mode == DemodModeRtty);
}

void Receiver::SetEcssMode(uint32_t Side) {
  // Choosing the same side again must not go through ChangeMode, which would start the level meter
  // afresh.
  if (Side == Settings.EcssMode) return;
  ModeSettings Next = Settings;
  Next.EcssMode = Side;
  if (Settings.Mode == DemodModeEcss) {
    ChangeMode(Next, InputRate);
  } else {
    Settings = Next;
  }
}

// These widths go to the filter alone. Settings does not hold them, so the next call of the
// receiver's own DesignPassband in ECSS gives both sides BandWidthNorm again.
void Receiver::SetEcssBandWidths(int32_t EcssUsbBw, int32_t EcssLsbBw) {
  if (Settings.Mode != DemodModeEcss) return;
  const double Rate = Plan.ProcessingRate;
  Filter.DesignPassband(Plan, Settings.UpperSideband(EcssUsbBw / Rate),
                        Settings.LowerSideband(EcssLsbBw / Rate));
}

void Receiver::SelectDrmService(uint8_t Service) {
  if (Drm) Drm->SelectDrmService(Service);
}

void Receiver::DesignPassband(const ModeSettings& Next, int Rate) {
  const RatePlan NextPlan(Next.Mode, Rate);
  std::optional<Band> LowerSide;
  if (Next.Mode == DemodModeEcss) LowerSide = Next.LowerSideband(Next.BandWidthNorm);
  // In ECSS BandWidthNorm is the width of one side, so the tracker's filter gets double: 0.1 gives
  // 0.2. In SAM the band already spans both sides.
  if (Next.TracksCarrier()) Tracker.BuildSamWideFilter((LowerSide ? 2 : 1) * Next.BandWidthNorm);
  Filter.DesignPassband(NextPlan, Next.Passband(NextPlan.ProcessingRate), LowerSide);

  Settings = Next;
  InputRate = Rate;
  Plan = NextPlan;
}

// The design comes first, because the converter needs the new Plan, and Retune the new offset and
// rate.
void Receiver::ChangeMode(const ModeSettings& Next, int Rate) {
  DesignPassband(Next, Rate);
  Converter.SetRatePlan(Plan);
  Meter.InitLevelMeter();
  Retune();
  if (DecodesDrm()) Drm->Restart();
}

void Receiver::ChangeOffsets(const ModeSettings& Next, bool InUse) {
  if (InUse) {
    DesignPassband(Next, InputRate);
    Retune();
  } else {
    Settings = Next;
  }
}

// Starts again from whole hertz, dropping the fraction that NudgeNco had gathered. A tuning of
// 10000 in CW with a BFO of 800 gives 10800, or 9200 when reversed.
void Receiver::Retune() {
  NcoFrequency = TuningFrequency + Settings.OscillatorOffset();
  Converter.SetFrequency(NcoFrequency / InputRate);
}

}  // namespace noxa
