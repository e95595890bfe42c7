/// Commands that build, start and stop the receive chain, and route its audio to sound cards.
#ifndef NOXA_DSPLIB_CONTROL_H
#define NOXA_DSPLIB_CONTROL_H

#include "noxa/base.h"

enum { DspMaxChannels = 4, DspMaxReceivers = 4 /* in each channel */ };

enum DspControlCommand {
  /// StartRecord -> StartReply, when it starts the hardware. Result: the HwStatusBit word.
  DspCmdStart = 1,
  /// Ends reception or playback and removes every receiver; the channels stay.
  DspCmdStop = 2,
  /// Finishes a running recording, closes the hardware and removes every channel.
  DspCmdShutdown = 105,

  /// -> uint32_t, the number of hardware configurations, which is also the result.
  DspCmdGetHwConfCount = 118,
  /// uint32_t index -> uint32_t channel count, then a description of at most 512 bytes and its NUL.
  /// Result 0 or -1.
  DspCmdGetHwConfDesc = 119,
  /// uint32_t index of a configuration that DspCmdGetHwConfDesc has read. Takes half a second.
  /// Result 0 or -1.
  DspCmdSelectHwConf = 120,

  /// OpenChannelRecord -> int8_t Outcome, which is also the result. The channel's rate must be
  /// 192000 Hz times 1, 2, 4 ... 128; any other gives OutcomeRefused.
  DspCmdOpenChannel = 114,
  /// uint32_t ChannelIdx -> int8_t Outcome, which is also the result.
  DspCmdCloseChannel = 115,
  /// OpenRxRecord -> int8_t Outcome, which is also the result. Receiver 0 of channel 0 sets the
  /// rhythm of all outputs, and is the one that is recorded and streamed.
  DspCmdOpenRx = 116,
  /// RxTarget -> int8_t Outcome, which is also the result. Closes the receiver's own output.
  DspCmdCloseRx = 117,
  /// uint32_t ChannelIdx -> float, Hz; 0 without the channel.
  DspCmdGetInputSampleRate = 44,

  /// IqModeRecord. Result 1.
  DspCmdSetIqMode = 142,
  /// IqCorrectionRecord. Result 1, or -1 for a gain of -1, NaN, or an infinite phase.
  DspCmdSetIqCorrection = 143,

  /// -> uint8_t count (at most 200), then each device's name with its NUL (at most 32 bytes each).
  DspCmdGetAudioOutDevices = 25,
  /// RxOutVolumeRecord. Volumes start at 0, and can be set once the output is on.
  DspCmdSetRxOutVolume = 50,
  /// int32_t, ms of sound-card buffering from the next Start without hardware; 500 when it is less
  /// than one block of 64 ms.
  DspCmdSetSoundCardBufferSize = 113,

  DspCmdReserved14 = 14,
  DspCmdReserved15 = 15,
  DspCmdReserved16 = 16,
  DspCmdReserved41 = 41,  ///< Result 1.
  DspCmdReserved42 = 42,  ///< Result 1.
  DspCmdReserved51 = 51,
  DspCmdReserved111 = 111
};

/// Every bit is set when the receiver opened but its hardware version could not be read.
enum HwStatusBit {
  HwStatusInitFailed = 0x01,
  HwStatusWrongSampleType = 0x02,
  HwStatusOpenFailed = 0x04,
  HwStatusAlreadyRunning = 0x08,
  HwStatusStartFailed = 0x10,
  HwStatusWrongIds = 0x20,
  HwStatusSoundCardFailed = 0x40,
  HwStatusWrongSerial = 0x80
};

/// How adding or removing a channel or receiver ended.
enum Outcome {
  OutcomeDone = 1,
  OutcomeNothingToDo = 0,  ///< It exists already, or is absent already.
  OutcomeRefused = -1,     ///< Its own index is out of range, or it cannot be created.
  OutcomeNoChannel = -2,
  OutcomeBadChannelIdx = -3
};

/// The signal that a receiver's own sound-card output plays.
enum RxOutKind {
  RxOutAudio48k = 0,  ///< Demodulated audio.
  RxOutIq192k = 1,    ///< Tuned baseband, I left and Q right.
  RxOutIq48k = 2,
  RxOutMpx192k = 3  ///< The multiplex of wide FM.
};

/// What channel 0 becomes on a GANTO, from its streams A and B. Any other value leaves it A.
enum IqMode { IqModeB = 1, IqModeAPlusB = 2, IqModeAMinusB = 3, IqModeBMinusA = 4 };

enum { AudioStreamOff = 255 };

#pragma pack(push, 1)

/// Leads the record of every receiver command.
typedef struct RxTarget {
  uint32_t ChannelIdx;
  uint32_t RxIdx;
} RxTarget;
NOXA_ASSERT_SIZE(RxTarget, 8);

typedef struct StartRecord {
  uint8_t SoundCardOut;         ///< Nonzero: play the mix of all receivers.
  uint8_t SoundCardDevice;      ///< Index in the list of DspCmdGetAudioOutDevices.
  uint8_t NoHardware;           ///< Nonzero: the player drives the receivers.
  uint8_t SpectrumSampleBytes;  ///< 1 or 2: the size of a point of the scaled spectra.
  uint8_t AudioStreamConfIdx;   ///< N of the file AudioStreamConf-N.txt, or AudioStreamOff.
} StartRecord;
NOXA_ASSERT_SIZE(StartRecord, 5);

typedef struct StartReply {
  char HwName[16];
  char HwVersionText[16];
} StartReply;
NOXA_ASSERT_SIZE(StartReply, 32);

typedef struct OpenChannelRecord {
  uint32_t ChannelIdx;
  uint8_t RateFromFile;  ///< Nonzero: the rate of the recording last read, not of the hardware.
} OpenChannelRecord;
NOXA_ASSERT_SIZE(OpenChannelRecord, 5);

typedef struct OpenRxRecord {
  RxTarget Target;
  uint8_t RxOutOn;  ///< Nonzero: the receiver gets a sound-card output of its own.
  uint8_t RxOutDevice;
  uint8_t Kind;  ///< RxOutKind
} OpenRxRecord;
NOXA_ASSERT_SIZE(OpenRxRecord, 11);

typedef struct IqModeRecord {
  uint32_t Mode;      ///< IqMode
  uint32_t IqCorrOn;  ///< Nonzero: stream B is corrected first.
} IqModeRecord;
NOXA_ASSERT_SIZE(IqModeRecord, 8);

/// Stream B is multiplied by 2 / (1 + gain) * exp(-j * phase).
typedef struct IqCorrectionRecord {
  double HwGainCorrection;
  double HwPhaseCorrection;  ///< Radians.
} IqCorrectionRecord;
NOXA_ASSERT_SIZE(IqCorrectionRecord, 16);

typedef struct RxOutVolumeRecord {
  RxTarget Target;
  uint8_t DevIdx;  ///< Chooses the main mix, the receiver's own output, or both, by their device.
  float VolL;      ///< Linear.
  float VolR;
} RxOutVolumeRecord;
NOXA_ASSERT_SIZE(RxOutVolumeRecord, 17);

#pragma pack(pop)

#endif
