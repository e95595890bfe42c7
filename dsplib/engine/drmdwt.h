// The entries and records of drmdwt, the outside decoder for Digital Radio Mondiale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "noxa/base.h"

namespace noxa {

inline constexpr size_t DrmServiceCount = 4;
inline constexpr size_t DrmFramePairs = 19200;  // a transmission frame's 400 ms of audio

struct DrmInitRecord {
  uint32_t Reserved[8];
};

struct DrmControlRecord {
  int32_t ResetRequest;  // 1 makes the decoder restart; it clears this
  uint16_t AudioService;
  uint16_t DataService;
  uint32_t Reserved[5];
};

struct DrmAudioPair {
  int16_t Left, Right;
};

/// Its texts may fill their fields without a NUL.
struct DrmService {
  enum Flag { Audio = 1, TextMessage = 2, Multimedia = 4, Data = 8 };

  int32_t Flags;  // 0: there is no such service
  std::array<char, 256> Label, Country, Language, ProgrammeType;
  double AudioBitRate;  // bit/s, like the other two
  double Reserved;
  double MultimediaBitRate;
  double DataBitRate;
};

struct DrmAudioFormat {
  int32_t AudioCoding;  // 0 AAC, 1 CELP, 2 HVXC
  int32_t Sbr;          // 1: with spectral band replication
  int32_t AudioMode;    // 0 mono, 1 parametric stereo, 2 stereo
  int32_t Reserved;
};

/// The decoder's record is 4560 bytes long: it ends before the last format's reserved word.
struct DrmResultRecord {
  int32_t Valid;  // 1: the rest describes a decoded signal
  std::array<int32_t, 4> SyncFlags;
  int32_t Reserved20;
  int32_t RobustnessMode;  // 0 to 3: A to D
  int32_t Reserved28;
  double Occupancy;     // kHz
  int32_t Interleaver;  // 0 short, 1 long
  int16_t SdcQam, MscQam;
  int32_t Protection;  // 0 standard, 1 symmetric, 2 mixed
  int32_t Reserved52[7];
  double Snr;  // dB
  std::array<char, 152> TextMessage;
  std::array<DrmService, DrmServiceCount> Services;
  int32_t AudioInfoValid;  // 1: the formats are filled in
  std::array<DrmAudioFormat, DrmServiceCount> Formats;
};

static_assert(sizeof(DrmInitRecord) == 32 && sizeof(DrmControlRecord) == 28);
static_assert(sizeof(DrmService) == 1064 && offsetof(DrmService, AudioBitRate) == 1032);
static_assert(offsetof(DrmResultRecord, Occupancy) == 32 && offsetof(DrmResultRecord, Snr) == 80);
static_assert(offsetof(DrmResultRecord, Services) == 240);
static_assert(offsetof(DrmResultRecord, Formats) == 4500);

extern "C" {

int32_t NOXA_CDECL DrmCdLibInit(DrmInitRecord* Record, uint32_t Value);
void NOXA_CDECL DrmCdLibClearControl(DrmControlRecord* Control);

/// Takes real samples at 48000 Hz with the signal around 12 kHz. When they complete a frame, Out
/// receives DrmFramePairs pairs and OutCount says so; else it becomes 0. Negative on an error.
int32_t NOXA_CDECL DrmCdLibProcess(DrmControlRecord* Control, int16_t* In, int32_t InCount,
                                   DrmAudioPair* Out, int32_t* OutCount, DrmResultRecord* Result);
int32_t NOXA_CDECL DrmCdLibDone();
}

}  // namespace noxa
