/// Commands that set and read one receiver, or the front end of one channel.
#ifndef NOXA_DSPLIB_RECEIVER_H
#define NOXA_DSPLIB_RECEIVER_H

#include "noxa/dsplib/control.h"

/// A new receiver is in AM, 5000 Hz wide, at offset 0, with everything that has a switch off.
enum DspReceiverCommand {
  /// RxIntRecord: Hz from the channel's centre.
  DspCmdSetTuningFrequency = 4,
  /// RxTarget -> int32_t, Hz. Carrier tracking moves it.
  DspCmdGetTuningFrequency = 17,
  /// RxIntRecord: DemodMode. The passband keeps its share of the processing rate, so send
  /// DspCmdSetBandWidth after entering or leaving wide FM or narrow CW.
  DspCmdSetDemodMode = 5,
  /// RxIntRecord: the passband's whole width, Hz.
  DspCmdSetBandWidth = 6,
  /// RxFloatRecord: linear gain in the channel filter.
  DspCmdSetInputSignalAmplification = 10,
  /// FilterFreqRecord: the audio band-pass, 0 to 2500 Hz at first.
  DspCmdSetFilterFreq = 102,
  /// EqualizerRecord. OutSize becomes the record's size, and the record stays as sent.
  DspCmdSetEqualizer = 146,

  /// RxIntRecord: Hz between carrier and sideband, 100 at first; also the low cut of
  /// DemodModeAmDcFirst.
  DspCmdSetSsbStartFrequency = 49,
  /// CwRecord.
  DspCmdSetCw = 36,
  /// CwResonatorRecord. The peak filters take the pitches of DspCmdSetCw at this command.
  DspCmdSetCwResonator = 125,
  /// RxIntRecord: the pitch in Hz, 800 at first.
  DspCmdSetRttyBfo = 103,
  /// RxIntRecord: EcssMode.
  DspCmdSetEcssMode = 135,
  /// EcssBandWidthsRecord. Only in ECSS, and until the passband is next designed.
  DspCmdSetEcssBandWidths = 138,
  /// PllRecord: the carrier tracking of SAM and ECSS.
  DspCmdSetPll = 136,

  /// AgcRecord.
  DspCmdSetAgc = 9,
  /// AgcTimeConstantsRecord.
  DspCmdSetAgcTimeConstants = 43,
  /// RxFloatRecord g: while the AGC is off, the gain is 2 * 10^(g / 20 - 1).
  DspCmdSetAgcManualGain = 95,
  /// RxFloatRecord t: peaks below 0.56 t - 110 dB are not raised further; 0 for no such limit.
  DspCmdSetAgcAutoThreshold = 141,
  /// Makes the AGC of every receiver forget its peak.
  DspCmdResetAgc = 137,
  /// RxByteRecord: nonzero is on.
  DspCmdSetSquelchOn = 104,
  /// RxFloatRecord: dB on the S-meter's scale, -110 at first.
  DspCmdSetSquelchThresholdLevel = 94,

  /// RxByteRecord: nonzero switches the noise reduction on.
  DspCmdSetNrOn = 81,
  /// RxFloatRecord: 0.9999 at first.
  DspCmdSetNrLeak = 83,
  /// RxFloatRecord: 0.0001 at first.
  DspCmdSetNrStep = 84,
  /// RxByteRecord: nonzero switches the automatic notch on.
  DspCmdSetAutoNotchOn = 82,
  /// RxFloatRecord: 0.9999 at first.
  DspCmdSetAutoNotchLeak = 85,
  /// RxFloatRecord: 0.01 at first.
  DspCmdSetAutoNotchStep = 86,
  /// AutoNotchLengthRecord. The notch starts afresh.
  DspCmdSetAutoNotchLength = 144,

  /// RxByteRecord: Deemphasis.
  DspCmdSetWBFmDeemphasis = 48,
  /// RxByteRecord: nonzero forces mono.
  DspCmdSetWBFmMono = 121,
  /// RxByteRecord: nonzero switches RDS decoding on; 0 also clears the station's record.
  DspCmdSetWBFmRds = 122,
  /// RxTarget -> uint8_t, 1 while there is a stereo pilot.
  DspCmdGetWBFmStereo = 47,
  /// RxTarget -> uint16_t PI, then the station's name and its radio text, each a counted text: a
  /// uint32_t byte count and that many bytes of UTF-16 without a terminator.
  DspCmdGetWBFMStationRds = 99,
  /// RxTarget -> ScopePointsReply. Without the receiver, the points last read from any receiver.
  DspCmdGetScopePoints = 29,

  /// RxByteRecord: the DRM service, 0 to 3.
  DspCmdSetDrmService = 106,
  /// RxTarget -> four uint8_t synchronisation flags; nine counted texts (label, mode, band, SNR,
  /// interleaver, SDC, MSC, protection, text message); uint8_t audio and uint8_t multimedia for
  /// each of four services; and the four services' descriptions as counted texts.
  DspCmdGetDrmInfo = 11,

  /// NotchRecord.
  DspCmdSetNotch1 = 7,
  /// NotchRecord.
  DspCmdSetNotch2 = 8,
  /// NoiseBlankerRecord.
  DspCmdSetNoiseBlanker = 107
};

/// Modes are processed at 48000 Hz unless another rate is given.
enum DemodMode {
  DemodModeCw = 0,       ///< The tuned signal sounds at the CW pitch.
  DemodModeCwUpper = 1,  ///< The passband lies CwShDeltaFrequency above the tuning.
  DemodModeCwLower = 2,
  DemodModeUsb = 3,
  DemodModeLsb = 4,
  DemodModeAm = 5,
  DemodModeNfm = 6,
  DemodModeDrm = 7,   ///< Receiver 0 of channel 0 only; any other is silent.
  DemodModeWbfm = 8,  ///< At 192000 Hz.
  DemodModeSam = 9,
  DemodModeAmDcFirst = 10,  ///< AM with the low cut ahead of the AGC.
  DemodModeRtty = 11,
  DemodModeNone = 12,      ///< Refused, as is any value above 14.
  DemodModeCwNarrow = 13,  ///< At 6000 Hz.
  DemodModeEcss = 14
};

enum AgcType { AgcSlow = 0, AgcMedium = 1, AgcFast = 2, AgcKeepType = 255 };
enum EcssMode { EcssLsb = 0, EcssUsb = 1, EcssBoth = 2 };
enum Deemphasis { DeemphasisOff = 0, Deemphasis50us = 1, Deemphasis75us = 2 };
enum { EqualizerBands = 10, ScopePointCount = 150 };

#pragma pack(push, 1)

typedef struct RxByteRecord {
  RxTarget Target;
  uint8_t Value;
} RxByteRecord;
NOXA_ASSERT_SIZE(RxByteRecord, 9);

typedef struct RxIntRecord {
  RxTarget Target;
  int32_t Value;
} RxIntRecord;
NOXA_ASSERT_SIZE(RxIntRecord, 12);

typedef struct RxFloatRecord {
  RxTarget Target;
  float Value;
} RxFloatRecord;
NOXA_ASSERT_SIZE(RxFloatRecord, 12);

typedef struct FilterFreqRecord {
  RxTarget Target;
  int32_t FilterFreqStart;  ///< Hz.
  int32_t FilterFreqStop;
} FilterFreqRecord;
NOXA_ASSERT_SIZE(FilterFreqRecord, 16);

typedef struct EqualizerRecord {
  RxTarget Target;
  uint8_t EqualizerOn;           ///< Nonzero is on.
  float GainDb[EqualizerBands];  ///< Octaves from 31 Hz up.
} EqualizerRecord;
NOXA_ASSERT_SIZE(EqualizerRecord, 49);

typedef struct CwRecord {
  RxTarget Target;
  int32_t CwBfoFrequency;      ///< The pitch in Hz, 800 at first.
  int32_t CwShDeltaFrequency;  ///< Hz, 800 at first.
  uint8_t CwReverseActive;     ///< Nonzero: the oscillator lies below the signal, not above.
} CwRecord;
NOXA_ASSERT_SIZE(CwRecord, 17);

typedef struct CwResonatorRecord {
  RxTarget Target;
  uint8_t On;               ///< Nonzero is on.
  int32_t CwResQfactorIdx;  ///< 0 (wide) to 100 (sharp).
} CwResonatorRecord;
NOXA_ASSERT_SIZE(CwResonatorRecord, 13);

typedef struct EcssBandWidthsRecord {
  RxTarget Target;
  int32_t EcssUsbBw;  ///< Hz.
  int32_t EcssLsbBw;
} EcssBandWidthsRecord;
NOXA_ASSERT_SIZE(EcssBandWidthsRecord, 16);

typedef struct PllRecord {
  RxTarget Target;
  uint32_t PllFilterType;     ///< 0: always narrow and slow. Else adaptive, as at first.
  int32_t PllNarrowFilterBW;  ///< Hz, 200 at first.
  uint32_t PllSpeed;  ///< Once locked, a step corrects 1 (0), 1/10 (1) or 1/20 of the error.
} PllRecord;
NOXA_ASSERT_SIZE(PllRecord, 20);

typedef struct AgcRecord {
  RxTarget Target;
  uint8_t AgcOn;  ///< 1: automatic. Else the manual gain.
  uint32_t Type;  ///< AgcType
} AgcRecord;
NOXA_ASSERT_SIZE(AgcRecord, 13);

typedef struct AgcTimeConstantsRecord {
  RxTarget Target;
  int32_t Times[6];  ///< Attack and decay of AgcFast, AgcMedium and AgcSlow, in 1/5000 s.
} AgcTimeConstantsRecord;
NOXA_ASSERT_SIZE(AgcTimeConstantsRecord, 32);

typedef struct AutoNotchLengthRecord {
  RxTarget Target;
  int32_t ntaps;   ///< 1 to 16384, 512 at first. With any other the notch passes the audio.
  int32_t ndelay;  ///< Samples, limited to 0 to 3072; 1024 at first.
} AutoNotchLengthRecord;
NOXA_ASSERT_SIZE(AutoNotchLengthRecord, 16);

/// The newest RDS symbols, oldest first.
typedef struct ScopePointsReply {
  uint32_t PointN;
  float Points[ScopePointCount][2];  ///< I, Q.
} ScopePointsReply;
NOXA_ASSERT_SIZE(ScopePointsReply, 1204);

typedef struct NotchRecord {
  uint32_t ChannelIdx;
  uint8_t On;         ///< Only 1 is on.
  int32_t Frequency;  ///< Hz from the channel's centre.
  int32_t BandWidth;  ///< Hz.
} NotchRecord;
NOXA_ASSERT_SIZE(NotchRecord, 13);

typedef struct NoiseBlankerRecord {
  uint32_t ChannelIdx;
  uint8_t On;        ///< Nonzero is on.
  int32_t Strength;  ///< 0 blanks above 10 times the mean magnitude; 1000 blanks everything.
} NoiseBlankerRecord;
NOXA_ASSERT_SIZE(NoiseBlankerRecord, 9);

#pragma pack(pop)

#endif
