#include "tests/system/record_layouts.h"

#include <algorithm>
#include <utility>

#include "noxa/dsplib.h"

namespace noxa::test {
namespace {

constexpr std::string_view NoRecord = "";
constexpr std::string_view Offset = "f";     // dB of one term of the level calibration
constexpr std::string_view Target = "cr";    // RxTarget alone
constexpr std::string_view RxByte = "crb";   // RxByteRecord
constexpr std::string_view RxInt = "cri";    // RxIntRecord
constexpr std::string_view RxFloat = "crf";  // RxFloatRecord

using Row = std::pair<uint32_t, std::string_view>;

// Every code from 1 to 162 that has a handler, in the order of the headers.
constexpr Row Layouts[] = {
    // noxa/dsplib/control.h
    {DspCmdStart, "bbbbb"},
    {DspCmdStop, NoRecord},
    {DspCmdShutdown, NoRecord},
    {DspCmdGetHwConfCount, NoRecord},
    {DspCmdGetHwConfDesc, "i"},
    {DspCmdSelectHwConf, "i"},
    {DspCmdOpenChannel, "cb"},
    {DspCmdCloseChannel, "c"},
    {DspCmdOpenRx, "crbbb"},
    {DspCmdCloseRx, Target},
    {DspCmdGetInputSampleRate, "c"},
    {DspCmdSetIqMode, "mi"},
    {DspCmdSetIqCorrection, "dd"},
    {DspCmdGetAudioOutDevices, NoRecord},
    {DspCmdSetRxOutVolume, "crbff"},
    {DspCmdSetSoundCardBufferSize, "i"},
    {DspCmdReserved14, NoRecord},
    {DspCmdReserved15, NoRecord},
    {DspCmdReserved16, NoRecord},
    {DspCmdReserved41, NoRecord},
    {DspCmdReserved42, NoRecord},
    {DspCmdReserved51, NoRecord},
    {DspCmdReserved111, NoRecord},

    // noxa/dsplib/hardware.h
    {DspCmdSetHwLo, "ci"},
    {DspCmdGetHwStatus, NoRecord},
    {DspCmdGetHwName, NoRecord},
    {DspCmdGetHwCallbackStatus, NoRecord},
    {DspCmdGetHwInfoText, NoRecord},
    {DspCmdGetHwIdText, NoRecord},
    {DspCmdGetHwAdcFs, NoRecord},
    {DspCmdGetZtrInfo, NoRecord},
    {DspCmdSetHwAutoBand, "b"},
    {DspCmdSetHwAttenuator1, "b"},
    {DspCmdSetHwAttenuator, "i"},
    {DspCmdSetHwAttenuatorEx, "i"},
    {DspCmdSetHwPreamp, "b"},
    {DspCmdSetHwFrontEndSelector, "b"},
    {DspCmdSetHwHfFilter, "b"},
    {DspCmdSetHwHfFilterReg, "b"},
    {DspCmdSetHwIqSwap, "b"},
    {DspCmdSetHwFpgaCtrl4, NoRecord},
    {DspCmdSetHwFpgaCtrlBit1, "b"},
    {DspCmdSetHwFpgaCtrlBit3, "b"},
    {DspCmdSetHwSerialNumber, "t"},
    {DspCmdGetHwSerialNumber, NoRecord},
    {DspCmdSetHwVersion, "t"},  // digit, point, digit
    {DspCmdGetHwVersion, NoRecord},
    {DspCmdSetHwFreqCorrectionOn, "b"},
    {DspCmdSetHwFreqOffset, "i"},
    {DspCmdGetHwFreqOffset, NoRecord},
    {DspCmdWriteHwOffsetValue0, Offset},
    {DspCmdGetHwOffsetValue0, NoRecord},
    {DspCmdSetHwOffsetValue0, Offset},
    {DspCmdWriteHwOffsetValue1, Offset},
    {DspCmdGetHwOffsetValue1, NoRecord},
    {DspCmdSetHwOffsetValue1, Offset},
    {DspCmdWriteHwOffsetValue2, Offset},
    {DspCmdGetHwOffsetValue2, NoRecord},
    {DspCmdSetHwOffsetValue2, Offset},
    {DspCmdWriteHwOffsetValue3, Offset},
    {DspCmdGetHwOffsetValue3, NoRecord},
    {DspCmdSetHwOffsetValue3, Offset},
    {DspCmdWriteHwOffsetValue4, Offset},
    {DspCmdGetHwOffsetValue4, NoRecord},
    {DspCmdSetHwOffsetValue4, Offset},
    {DspCmdWriteHwOffsetValue5, Offset},
    {DspCmdGetHwOffsetValue5, NoRecord},
    {DspCmdSetHwOffsetValue5, Offset},
    {DspCmdWriteHwOffsetValue6, Offset},
    {DspCmdGetHwOffsetValue6, NoRecord},
    {DspCmdSetHwOffsetValue6, Offset},
    {DspCmdWriteHwOffsetValue7, Offset},
    {DspCmdGetHwOffsetValue7, NoRecord},
    {DspCmdSetHwOffsetValue7, Offset},
    {DspCmdWriteHwOffsetValue8, Offset},
    {DspCmdGetHwOffsetValue8, NoRecord},
    {DspCmdSetHwOffsetValue8, Offset},
    {DspCmdGetHwValue1, NoRecord},
    {DspCmdSetHwValue2, "b"},
    {DspCmdGetHwValue5, NoRecord},
    {DspCmdGetHwTaps, NoRecord},
    {DspCmdClearHwReg66, NoRecord},
    {DspCmdSetHwReg37Switch, "b"},
    {DspCmdSetHwReg37Level, "f"},
    {DspCmdSetHwReg61Switch, "b"},
    {DspCmdGetHwFreq, NoRecord},
    {DspCmdSetHwData16, "bbbbbbbbbbbbbbbb"},
    {DspCmdGetHwData16, NoRecord},
    {DspCmdGetHwValue67, NoRecord},
    {DspCmdSetHwValue68, "b"},
    {DspCmdGetHwTransceiverType, NoRecord},
    {DspCmdGetHwModuleStatus, NoRecord},

    // noxa/dsplib/receiver.h
    {DspCmdSetTuningFrequency, RxInt},
    {DspCmdGetTuningFrequency, Target},
    {DspCmdSetDemodMode, "crm"},
    {DspCmdSetBandWidth, RxInt},
    {DspCmdSetInputSignalAmplification, RxFloat},
    {DspCmdSetFilterFreq, "crii"},
    {DspCmdSetEqualizer, "crbffffffffff"},
    {DspCmdSetSsbStartFrequency, RxInt},
    {DspCmdSetCw, "criib"},
    {DspCmdSetCwResonator, "crbi"},
    {DspCmdSetRttyBfo, RxInt},
    {DspCmdSetEcssMode, "crm"},
    {DspCmdSetEcssBandWidths, "crii"},
    {DspCmdSetPll, "criii"},
    {DspCmdSetAgc, "crbi"},
    {DspCmdSetAgcTimeConstants, "criiiiii"},
    {DspCmdSetAgcManualGain, RxFloat},
    {DspCmdSetAgcAutoThreshold, RxFloat},
    {DspCmdResetAgc, NoRecord},
    {DspCmdSetSquelchOn, RxByte},
    {DspCmdSetSquelchThresholdLevel, RxFloat},
    {DspCmdSetNrOn, RxByte},
    {DspCmdSetNrLeak, RxFloat},
    {DspCmdSetNrStep, RxFloat},
    {DspCmdSetAutoNotchOn, RxByte},
    {DspCmdSetAutoNotchLeak, RxFloat},
    {DspCmdSetAutoNotchStep, RxFloat},
    {DspCmdSetAutoNotchLength, "crii"},
    {DspCmdSetWBFmDeemphasis, RxByte},
    {DspCmdSetWBFmMono, RxByte},
    {DspCmdSetWBFmRds, RxByte},
    {DspCmdGetWBFmStereo, Target},
    {DspCmdGetWBFMStationRds, Target},
    {DspCmdGetScopePoints, Target},
    {DspCmdSetDrmService, RxByte},
    {DspCmdGetDrmInfo, Target},
    {DspCmdSetNotch1, "cbii"},
    {DspCmdSetNotch2, "cbii"},
    {DspCmdSetNoiseBlanker, "cbi"},

    // noxa/dsplib/recording.h
    {DspCmdSetRecHeader, "h"},
    {DspCmdSetIqWriterBufferMs, "w"},
    {DspCmdSetRecFileLimits, "bii"},
    {DspCmdStartRecording, "hn"},
    {DspCmdStopRecording, NoRecord},
    {DspCmdGetWavFileInfo, "n"},
    {DspCmdStartPlayback, "n"},
    {DspCmdPausePlayback, NoRecord},
    {DspCmdResumePlayback, NoRecord},
    {DspCmdSetPlaybackPosition, "i"},
    {DspCmdGetPlayRecStatus, NoRecord},
    {DspCmdGetPlayRecTime, NoRecord},
    {DspCmdCutWavFile, "NNiiwwwwwwwwwwwwwwww"},  // two names, then CutRange

    // noxa/dsplib/spectrum.h
    {DspCmdSetSpectrumWindow, "i"},
    {DspCmdSetIFPlotSpectType, "crm"},
    {DspCmdGetChannelSpectrum, "c"},
    {DspCmdGetRxAudioSpectrum, Target},
    {DspCmdGetRxBasebandSpectrum, Target},
    {DspCmdGetChannelSpectrumScaled, "ciiw"},
    {DspCmdGetRxAudioSpectrumScaled, "criiw"},
    {DspCmdGetRxBasebandSpectrumScaled, "criiw"}};

constexpr bool HasNoCommand(uint32_t Code) { return Code == 0 || (Code >= 64 && Code <= 73); }

// A command that the table missed would be sent with a record of no use.
static_assert([] {
  for (uint32_t Code = 0; Code <= 162; ++Code) {
    const auto Rows = std::ranges::count(Layouts, Code, &Row::first);
    if (Rows != (HasNoCommand(Code) ? 0 : 1)) return false;
  }
  return true;
}());

}  // namespace

std::string_view RecordLayout(uint32_t Code) {
  const auto Found = std::ranges::find(Layouts, Code, &Row::first);
  return Found != std::end(Layouts) ? Found->second : "??";
}

}  // namespace noxa::test
