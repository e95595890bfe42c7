/// Commands that record, play and cut WAV files.
#ifndef NOXA_DSPLIB_RECORDING_H
#define NOXA_DSPLIB_RECORDING_H

#include "noxa/base.h"

/// File names are UTF-16: 1 to 1023 units, none above 255. Any other name gives the result -1.
enum DspRecordingCommand {
  /// RecHeaderRecord: what the next recording's header says. Result 68.
  DspCmdSetRecHeader = 147,
  /// uint16_t, ms of IQ that go to the disk at a time; 200 at first. Takes effect at the next
  /// DspCmdSetRecFileLimits. At least one block goes, and at most 150 MiB.
  DspCmdSetIqWriterBufferMs = 124,
  /// RecFileLimitsRecord. Result 0; -1 when IQ is to be recorded and there is no channel 0 yet, but
  /// the limits hold all the same.
  DspCmdSetRecFileLimits = 145,
  /// RecHeaderRecord, of which only Type is read, then the first file's name with its NUL. The name
  /// ends in three digits and ".wav"; later files count up from 001. Result 0, also while a
  /// recording runs; -1 bad name, or no channel 0; -2 the file cannot be created, or is being
  /// played; -5 no memory; -6 it cannot be positioned; -4 and -7 as -2 and -6 for a GANTO's second
  /// file.
  DspCmdStartRecording = 20,
  /// -> StopRecordingReply. Ends the recording or, when none runs, the playback. Result 0, or -1
  /// with RecorderStopTimeout.
  DspCmdStopRecording = 21,

  /// A name with its NUL -> WavFileInfo; no reply while playing. Prepares the playback of that file
  /// from its start.
  DspCmdGetWavFileInfo = 24,
  /// A name with its NUL: the file that DspCmdGetWavFileInfo has read. It must be writable, since
  /// the tuning is stored back into an IQ recording. Result 0; -1 also without channel 0, and for a
  /// rate that no channel takes (48000 Hz for audio).
  DspCmdStartPlayback = 22,
  DspCmdPausePlayback = 32,
  /// Result 0 or -1.
  DspCmdResumePlayback = 33,
  /// uint32_t, ms into the current file. A time beyond its end changes nothing. Result 0, or -1
  /// without channel 0.
  DspCmdSetPlaybackPosition = 35,

  /// -> PlayRecStatus, then the current file's bare name in UTF-16 without a terminator.
  DspCmdGetPlayRecStatus = 23,
  /// -> uint32_t, ms recorded so far, or played of the current file.
  DspCmdGetPlayRecTime = 34,

  /// The source's and the destination's name, each a uint32_t byte count and that many bytes
  /// without a terminator, then CutRange. Result 0 or -1.
  DspCmdCutWavFile = 98
};

enum RecType {
  RecTypeIq = 0,    ///< Channel 0, 24 bits.
  RecTypeAudio = 1  ///< Receiver 0 of channel 0: 16 bits at 48000 Hz, stereo in wide FM and DRM.
};

enum FileCheck { FileCheckOwn = 0, FileCheckUnreadable = 254, FileCheckForeign = 255 };

enum PlayRecState { PlayRecIdle = 0, PlayRecRecording = 1, PlayRecPlaying = 2, PlayRecPaused = 3 };

enum RecorderStatusBit {
  RecorderFileLimit = 0x04,    ///< The last allowed file is full: the recording has ended.
  RecorderOpenFailed = 0x08,   ///< A next file could not be created: the recording has ended.
  RecorderBlocksLost = 0x20,   ///< The disk did not keep up.
  RecorderStopTimeout = 0x40,  ///< The disk did not finish within 10 s of the stop.
  RecorderWriteError = 0x100,
  RecorderWriteError2 = 0x200  ///< In a GANTO's second file.
};

#pragma pack(push, 1)

typedef struct UtcTime {
  uint16_t Year, Month, DayOfWeek /* 0 is Sunday */, Day, Hour, Minute, Second, Milliseconds;
} UtcTime;
NOXA_ASSERT_SIZE(UtcTime, 16);

/// The body of a recording's "auxi" chunk.
typedef struct AuxiChunk {
  UtcTime StartTime;
  UtcTime StopTime;
  uint32_t CenterFreq;  ///< These four come from RecHeaderRecord.
  uint32_t ADFrequency;
  uint32_t IFFrequency;
  uint32_t Bandwidth;
  uint32_t IQOffset;  ///< 0.
  uint32_t Reserved[4];
  char NextFilename[96];  ///< The next file of the recording, without a folder; empty in the last.
} AuxiChunk;
NOXA_ASSERT_SIZE(AuxiChunk, 164);

/// The body of a recording's "noxa" chunk. The Host fields come from RecHeaderRecord.
typedef struct MakerChunk {
  uint32_t HostValue;
  int32_t TuningFrequency;  ///< These three are the settings of receiver 0 of channel 0.
  uint32_t BandWidth;
  uint16_t Mode;  ///< DemodMode
  uint8_t HostByteA;
  uint8_t HostByteB;
  uint16_t HostWordA;
  uint16_t HostWordB;
  char HostText[32];
  uint8_t HostByteC;
  uint8_t Flags;  ///< Bit 0: the player leaves this chunk as it is. Bits 1 and 2: RecType.
  uint8_t Reserved;
  uint8_t Valid;  ///< 1.
  uint32_t CenterFreqCopy;
  uint32_t ReservedWords[8];
} MakerChunk;
NOXA_ASSERT_SIZE(MakerChunk, 92);

/// All but Type is stored as it is, and means nothing to the library.
typedef struct RecHeaderRecord {
  uint8_t Type;  ///< RecType
  uint32_t CenterFreq;
  uint32_t ADFrequency;
  uint32_t IFFrequency;
  uint32_t Bandwidth;
  uint8_t HostByteA;
  uint8_t HostByteB;
  uint16_t HostWordA;
  uint16_t HostWordB;
  char HostText[32];
  uint8_t HostByteC;
  uint32_t HostValue;
  uint8_t Reserved[8];
} RecHeaderRecord;
NOXA_ASSERT_SIZE(RecHeaderRecord, 68);

typedef struct RecFileLimitsRecord {
  uint8_t Reserved;
  uint32_t MaxRecFile;      ///< Files in one recording, 4 at first; 0 for no limit.
  uint32_t MaxFileSizeMiB;  ///< 512 at first.
} RecFileLimitsRecord;
NOXA_ASSERT_SIZE(RecFileLimitsRecord, 9);

typedef struct StopRecordingReply {
  uint32_t RecorderStatus;  ///< RecorderStatusBit
  uint32_t BlocksInHalf;    ///< The last IQ blocks, which were not written.
  uint32_t BlocksWritten;   ///< IQ blocks, each the samples of one callback.
} StopRecordingReply;
NOXA_ASSERT_SIZE(StopRecordingReply, 12);

typedef struct WavFileInfo {
  uint8_t Check;        ///< FileCheck
  uint32_t SampleRate;  ///< Hz.
  uint32_t DurationMs;
  AuxiChunk Auxi;
  MakerChunk Maker;
} WavFileInfo;
NOXA_ASSERT_SIZE(WavFileInfo, 265);

typedef struct PlayRecStatus {
  uint32_t State;  ///< PlayRecState
  WavFileInfo File;
} PlayRecStatus;
NOXA_ASSERT_SIZE(PlayRecStatus, 269);

typedef struct CutRange {
  uint32_t TimeStart_ms;  ///< Both are rounded to the nearest block, and both blocks are copied.
  uint32_t TimeStop_ms;
  UtcTime StartTime;  ///< For the new file's header.
  UtcTime StopTime;
} CutRange;
NOXA_ASSERT_SIZE(CutRange, 40);

#pragma pack(pop)

#endif
