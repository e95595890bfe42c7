// The commands that tune a receiver and shape its audio.
#include "dsplib/frame/commands/command_table.h"
#include "dsplib/frame/commands/on_receiver.h"

namespace noxa {
namespace {

// Like the other functions wrapped in OnReceiver, this runs while ApplyRecord holds the lock. It
// must be brief and must not look up another receiver. If the receiver does not exist it is not
// called, and the host still gets 0.
void CmdSetTuningFrequency(Receiver& Rx, RxIntRecord Record) { Rx.SetTuningOffset(Record.Value); }

// Without the receiver the reply is 0, which a host cannot tell from a tuning frequency of 0.
int CmdGetTuningFrequency(DspLibrary& Library, Command& Call) {
  const auto Rx = Library.FindReceiver(Call.Read<RxTarget>());
  Call.Reply<int32_t>(Rx ? Rx->GetTuningFrequency() : 0);
  return 0;
}

void CmdSetDemodMode(Receiver& Rx, RxIntRecord Record) { Rx.SetDemodMode(Record.Value); }

void CmdSetBandWidth(Receiver& Rx, RxIntRecord Record) { Rx.SetBandWidth(Record.Value); }

void CmdSetInputSignalAmplification(Receiver& Rx, RxFloatRecord Record) {
  Rx.SetInputGain(Record.Value);
}

void CmdSetIFPlotSpectType(Receiver& Rx, RxIntRecord Record) {
  Rx.Display.SetIfPlotSpectType(Record.Value);
}

// Both edges go in with one call under the lock, so no block is filtered with one new edge and one
// old.
void CmdSetFilterFreq(Receiver& Rx, FilterFreqRecord Record) {
  Rx.Chain.SetAudioFilter(Record.FilterFreqStart, Record.FilterFreqStop);
}

void ApplyEqualizer(Receiver& Rx, EqualizerRecord Record) {
  Equalizer::Gains GainDb;
  // The gains are copied one by one into the equalizer's own type. Its size sets the number of
  // bands, so the record must hold at least that many.
  for (size_t Band = 0; Band < GainDb.size(); ++Band) GainDb[Band] = Record.GainDb[Band];
  Rx.AudioEqualizer.Set(Record.EqualizerOn != 0, GainDb);
}

// Not an OnReceiver row, because the command also has a reply: the host's own record, counted in
// full and left as it was sent. This happens even when the receiver does not exist.
int CmdSetEqualizer(DspLibrary& Library, Command& Call) {
  ApplyRecord(Library, Call, ApplyEqualizer);
  Call.SkipReply(sizeof(EqualizerRecord));
  return 0;
}

void CmdSetSsbStartFrequency(Receiver& Rx, RxIntRecord Record) {
  Rx.SetSsbStartFrequency(Record.Value);
}

// The two frequencies and the reverse flag are set together; any nonzero flag byte means reverse.
void CmdSetCw(Receiver& Rx, CwRecord Record) {
  Rx.SetCwParams(Record.CwBfoFrequency, Record.CwShDeltaFrequency, Record.CwReverseActive != 0);
}

void CmdSetCwResonator(Receiver& Rx, CwResonatorRecord Record) {
  Rx.SetCwResonator(Record.On != 0, Record.CwResQfactorIdx);
}

void CmdSetRttyBfo(Receiver& Rx, RxIntRecord Record) { Rx.SetRttyBfo(Record.Value); }

void CmdSetEcssMode(Receiver& Rx, RxIntRecord Record) { Rx.SetEcssMode(Record.Value); }

// The upper sideband's width is passed first, then the lower one's; swapping them would compile
// without complaint if their types agree.
void CmdSetEcssBandWidths(Receiver& Rx, EcssBandWidthsRecord Record) {
  Rx.SetEcssBandWidths(Record.EcssUsbBw, Record.EcssLsbBw);
}

void CmdSetPll(Receiver& Rx, PllRecord Record) {
  Rx.Tracker.SetPllParams(Record.PllFilterType, Record.PllNarrowFilterBW, Record.PllSpeed);
}

// Only the value 1 switches the AGC on, unlike the switches below that take any nonzero byte.
void CmdSetAgc(Receiver& Rx, AgcRecord Record) {
  Rx.Chain.Gain.SetAgc(Record.AgcOn == 1, Record.Type);
}

void CmdSetAgcTimeConstants(Receiver& Rx, AgcTimeConstantsRecord Record) {
  // The host counts time in steps of 1/5000 second: 5000 becomes 1 second and 500 becomes 0.1.
  // Dividing as float keeps the fractions.
  constexpr float UnitsPerSecond = 5000;
  Agc::TimeConstants Seconds;
  for (size_t N = 0; N < Seconds.size(); ++N) Seconds[N] = float(Record.Times[N]) / UnitsPerSecond;
  Rx.Chain.Gain.SetAgcTimeConstants(Seconds);
}

void CmdSetAgcManualGain(Receiver& Rx, RxFloatRecord Record) {
  Rx.Chain.Gain.SetAgcManualGain(Record.Value);
}

void CmdSetAgcAutoThreshold(Receiver& Rx, RxFloatRecord Record) {
  Rx.Chain.Gain.SetAgcAutoThreshold(Record.Value);
}

// Takes no record and applies to the receivers of all channels. The lock is held for the whole
// walk, so no block is processed with only some of them reset.
int CmdResetAgc(DspLibrary& Library, Command&) {
  Library.Channels.ForEachReceiver([](RxTarget, Receiver& Rx) { Rx.Chain.ResetLevelConstants(); });
  return 0;
}

// The host's nonzero byte is 1: the meter would mute for good on any other value.
void CmdSetSquelchOn(Receiver& Rx, RxByteRecord Record) {
  Rx.Meter.SetSquelchOn(Record.Value != 0);
}

void CmdSetSquelchThresholdLevel(Receiver& Rx, RxFloatRecord Record) {
  Rx.Meter.SetSquelchThreshold(Record.Value);
}

// The comparison turns the host's byte into a bool, so 2 switches the reducer on just as 1 does.
void CmdSetNrOn(Receiver& Rx, RxByteRecord Record) { Rx.Chain.Reducer.SetNrOn(Record.Value != 0); }

void CmdSetNrLeak(Receiver& Rx, RxFloatRecord Record) { Rx.Chain.Reducer.SetNrLeak(Record.Value); }

void CmdSetNrStep(Receiver& Rx, RxFloatRecord Record) { Rx.Chain.Reducer.SetNrStep(Record.Value); }

// Works like the noise reducer's switch, but on the Notch of the receiver's chain; this is apart
// from the channel-wide notches of CmdSetNotch, which act before the receivers.
void CmdSetAutoNotchOn(Receiver& Rx, RxByteRecord Record) {
  Rx.Chain.Notch.SetAutoNotchOn(Record.Value != 0);
}

void CmdSetAutoNotchLeak(Receiver& Rx, RxFloatRecord Record) {
  Rx.Chain.Notch.SetAutoNotchLeak(Record.Value);
}

void CmdSetAutoNotchStep(Receiver& Rx, RxFloatRecord Record) {
  Rx.Chain.Notch.SetAutoNotchStep(Record.Value);
}

// Both lengths come in one record and are handed over in one call, so the notch is not set up with
// a new ntaps and an old ndelay.
void CmdSetAutoNotchLength(Receiver& Rx, AutoNotchLengthRecord Record) {
  Rx.Chain.Notch.SetAutoNotchLength(Record.ntaps, Record.ndelay);
}

// OnReceiver takes the record type from the signature of the function it wraps, so changing a
// parameter type also changes how many bytes are read from the host. Commands that reply, or that
// need no target, are listed directly.
constexpr CommandRow Rows[] = {
    {DspCmdSetTuningFrequency, OnReceiver<CmdSetTuningFrequency>},
    {DspCmdGetTuningFrequency, CmdGetTuningFrequency},
    {DspCmdSetDemodMode, OnReceiver<CmdSetDemodMode>},
    {DspCmdSetBandWidth, OnReceiver<CmdSetBandWidth>},
    {DspCmdSetInputSignalAmplification, OnReceiver<CmdSetInputSignalAmplification>},
    {DspCmdSetIFPlotSpectType, OnReceiver<CmdSetIFPlotSpectType>},
    {DspCmdSetFilterFreq, OnReceiver<CmdSetFilterFreq>},
    {DspCmdSetEqualizer, CmdSetEqualizer},
    {DspCmdSetSsbStartFrequency, OnReceiver<CmdSetSsbStartFrequency>},
    {DspCmdSetCw, OnReceiver<CmdSetCw>},
    {DspCmdSetCwResonator, OnReceiver<CmdSetCwResonator>},
    {DspCmdSetRttyBfo, OnReceiver<CmdSetRttyBfo>},
    {DspCmdSetEcssMode, OnReceiver<CmdSetEcssMode>},
    {DspCmdSetEcssBandWidths, OnReceiver<CmdSetEcssBandWidths>},
    {DspCmdSetPll, OnReceiver<CmdSetPll>},
    {DspCmdSetAgc, OnReceiver<CmdSetAgc>},
    {DspCmdSetAgcTimeConstants, OnReceiver<CmdSetAgcTimeConstants>},
    {DspCmdSetAgcManualGain, OnReceiver<CmdSetAgcManualGain>},
    {DspCmdSetAgcAutoThreshold, OnReceiver<CmdSetAgcAutoThreshold>},
    {DspCmdResetAgc, CmdResetAgc},
    {DspCmdSetSquelchOn, OnReceiver<CmdSetSquelchOn>},
    {DspCmdSetSquelchThresholdLevel, OnReceiver<CmdSetSquelchThresholdLevel>},
    {DspCmdSetNrOn, OnReceiver<CmdSetNrOn>},
    {DspCmdSetNrLeak, OnReceiver<CmdSetNrLeak>},
    {DspCmdSetNrStep, OnReceiver<CmdSetNrStep>},
    {DspCmdSetAutoNotchOn, OnReceiver<CmdSetAutoNotchOn>},
    {DspCmdSetAutoNotchLeak, OnReceiver<CmdSetAutoNotchLeak>},
    {DspCmdSetAutoNotchStep, OnReceiver<CmdSetAutoNotchStep>},
    {DspCmdSetAutoNotchLength, OnReceiver<CmdSetAutoNotchLength>},
};

}  // namespace

// RunCommand sees these rows only through this span, so a handler without a row above is never run
// by a host's code.
constinit const CommandRows ReceiverCommands = Rows;

}  // namespace noxa
