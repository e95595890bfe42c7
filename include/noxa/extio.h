/// The hardware modules: the ExtIO interface with the family's multichannel extensions.
/// ExtIOmc_NOXA_MIRUX is the module of receiver MIRUX, and the details given here are its own.
///
/// A module serves one receiver per process. A host calls InitHW, one of the SetCallback exports,
/// OpenHW, SetHwConf and StartHW, in that order; then SetHWLO, Cmd_ExtIO, StopHW and StartHW in any
/// order; and CloseHW last. Exports may be called from any thread, and from inside the callback.
/// A stream that the callback itself has stopped keeps the module loaded until another thread calls
/// StopHW or CloseHW. On Windows the exports have their plain names.
#ifndef NOXA_EXTIO_H
#define NOXA_EXTIO_H

#include "noxa/base.h"

enum {
  ExtIoSampleTypeFloat32 = 7,
  ExtIoMaxChannels = 16,
  ExtIoTextBytes = 512,    ///< A configuration's description, and the module's own.
  ExtIoMaxRawBytes = 512,  ///< The largest Count of an EepromRange.
  ExtIoNoHwConf = -2
};

/// Receives each block on the module's own thread. The result is ignored.
///
/// @param Count    Complex samples in the block, all channels together.
/// @param Status   Bits 0 to 7: the last ExtIoError. Bits 8 and 9: the device's overload flags.
/// @param IqOffset 0.
/// @param Iq       Pairs of float I and Q with full scale 1, channel after channel. Valid only
///                 during the call.
typedef int32_t(NOXA_CDECL* IqCallback)(int32_t Count, int32_t Status, float IqOffset, void* Iq);

/// Writes the name and the model (10 bytes each at most) and ExtIoSampleTypeFloat32, closes an
/// open receiver and forgets the selection. Always true.
NOXA_EXPORT bool NOXA_API InitHW(char* Name, char* Model, int32_t* Type);

/// Each registers the callback and returns 0. SetCallbackNoxa is for the DSP library: OpenHW then
/// takes only the selected receiver, and calibration term 4 is left out.
NOXA_EXPORT int32_t NOXA_API SetCallback(IqCallback Callback);
NOXA_EXPORT int32_t NOXA_API SetCallbackNoxa(IqCallback Callback);
NOXA_EXPORT int32_t NOXA_API SetCallbackNoGui(IqCallback Callback);

/// Opens the receiver of ExtIoCmdSelectDevice, or else the first one. After a failure
/// ExtIoCmdGetOpenError says why.
NOXA_EXPORT bool NOXA_API OpenHW(void);
NOXA_EXPORT void NOXA_API CloseHW(void);

NOXA_EXPORT int32_t NOXA_API GetHwConfNum(void);
/// Rates (Hz) and ChannelSamples (in each callback) receive one value a channel, and Description
/// ExtIoTextBytes.
NOXA_EXPORT bool NOXA_API GetHwConfInfo(int32_t Conf, int32_t* NumChannels, int32_t* Rates,
                                        int32_t* ChannelSamples, char* Description);
/// Loads the FPGA or switches its rate. Refused while streaming.
NOXA_EXPORT bool NOXA_API SetHwConf(int32_t Conf);
/// ExtIoNoHwConf from OpenHW until a configuration is selected.
NOXA_EXPORT int32_t NOXA_API GetHwConf(void);
/// Hz; 0 for a channel that the configuration does not have.
NOXA_EXPORT int32_t NOXA_API GetHWSR(int32_t Channel);

/// Tunes each channel to its LoFrequencies entry (Hz) and starts the stream; true when it runs. A
/// failed transfer, as after an unplug, ends the stream.
NOXA_EXPORT bool NOXA_API StartHW(double* LoFrequencies);
/// No callback follows its return. On another thread it waits for a callback that is running.
NOXA_EXPORT void NOXA_API StopHW(void);

/// Tunes from 0 to below 500 MHz, and chooses the system clock that suits the frequency. Returns 0,
/// or 1 on failure.
NOXA_EXPORT int32_t NOXA_API SetHWLO(int32_t Channel, double Hz);
/// The frequency in Hz as read back from the FPGA.
NOXA_EXPORT double NOXA_API GetHWLO(int32_t Channel);

/// Runs one ExtIoCommand. Data holds its input and is overwritten by its reply; Length receives the
/// number of bytes taken or given. An unknown command is false with Length 0.
NOXA_EXPORT bool NOXA_API Cmd_ExtIO(int32_t Command, void* Data, int32_t* Length);

/// Described as "input -> reply". A flag is a uint8_t, nonzero for on. A command marked "FPGA"
/// succeeds without effect until a configuration is selected.
enum ExtIoCommand {
  ExtIoCmdSelectDevice = 29,         ///< DeviceSelection, for the next OpenHW.
  ExtIoCmdGetOpenError = 3,          ///< -> int32_t OpenSearchResult.
  ExtIoCmdGetModuleInfo = 31,        ///< -> char[ExtIoTextBytes].
  ExtIoCmdGetModuleVersion = 65,     ///< -> uint8_t[3].
  ExtIoCmdReadHwId = 53,             ///< -> uint8_t[2].
  ExtIoCmdGetAdcSampleRate = 56,     ///< -> int32_t, the corrected system clock in Hz.
  ExtIoCmdGetVariableClock = 0x400,  ///< -> uint8_t, 1 if tuning chooses the clock. Length: 1.

  ExtIoCmdSetAutoBand = 6,           ///< Flag: the front end's band follows the frequency. FPGA.
  ExtIoCmdSetAttenuator1 = 7,        ///< Flag. FPGA.
  ExtIoCmdSetAttenuator2 = 70,       ///< Flag. FPGA.
  ExtIoCmdSetPreamp = 84,            ///< Flag; with an attenuator on, it switches off.
  ExtIoCmdSetFrontEndSelector = 85,  ///< uint8_t input, 0 to 2.
  ExtIoCmdSetHfFilter = 48,          ///< HfFilterRecord; Length becomes 1. FPGA.
  ExtIoCmdSetIqSwap = 55,            ///< uint8_t: 1 exchanges I and Q.
  ExtIoCmdSetFpgaCtrl4 = 51,         ///< Sets the FPGA's control value to 4.
  ExtIoCmdSetFpgaCtrlBit1 = 86,      ///< Flag.
  ExtIoCmdSetFpgaCtrlBit3 = 87,      ///< Flag.

  /// uint8_t: bit 0 keeps the EEPROM unlocked, and makes OpenHW ignore the DSP library's selection.
  ExtIoCmdSetEepromWriteEnable = 54,
  ExtIoCmdWriteSerialBlock = 8,      ///< char[32].
  ExtIoCmdReadSerialBlock = 9,       ///< -> char[32].
  ExtIoCmdWriteHwVersion = 10,       ///< uint8_t major, minor.
  ExtIoCmdReadHwVersion = 11,        ///< -> uint8_t major, minor.
  ExtIoCmdWriteFreqOffset = 26,      ///< int32_t, the error in Hz at the current frequency.
  ExtIoCmdReadFreqOffset = 27,       ///< -> int32_t that error, int32_t the clock's correction, Hz.
  ExtIoCmdSetFreqCorrectionOn = 28,  ///< uint8_t: bit 0 tunes with the corrected clock.

  // For these three, Length gives the size of Data on entry.
  ExtIoCmdWriteEepromRaw = 0x100,       ///< EepromRange, then its bytes. Needs the write enable.
  ExtIoCmdReadEepromRaw = 0x200,        ///< EepromRange -> the same, then its bytes.
  ExtIoCmdGetEepromParamBlock = 0x300,  ///< -> the 128 bytes at 0x4000, int32_t 1: 132 in all.

  /// The nine terms of the level calibration (see noxa/dsplib/hardware.h), each a float in dB.
  /// Write stores a term in the EEPROM, Read replies it, and Set changes it in the module only.
  ExtIoCmdWriteOffsetValue0 = 32,
  ExtIoCmdReadOffsetValue0 = 37,
  ExtIoCmdSetOffsetValue0 = 42,
  ExtIoCmdWriteOffsetValue1 = 33,
  ExtIoCmdReadOffsetValue1 = 38,
  ExtIoCmdSetOffsetValue1 = 43,
  ExtIoCmdWriteOffsetValue2 = 34,
  ExtIoCmdReadOffsetValue2 = 39,
  ExtIoCmdSetOffsetValue2 = 44,
  ExtIoCmdWriteOffsetValue3 = 75,
  ExtIoCmdReadOffsetValue3 = 76,
  ExtIoCmdSetOffsetValue3 = 74,
  ExtIoCmdWriteOffsetValue4 = 36,
  ExtIoCmdReadOffsetValue4 = 41,
  ExtIoCmdSetOffsetValue4 = 46,
  ExtIoCmdWriteOffsetValue5 = 71,
  ExtIoCmdReadOffsetValue5 = 72,
  ExtIoCmdSetOffsetValue5 = 69,
  ExtIoCmdWriteOffsetValue6 = 79,
  ExtIoCmdReadOffsetValue6 = 80,
  ExtIoCmdSetOffsetValue6 = 78,
  ExtIoCmdWriteOffsetValue7 = 82,
  ExtIoCmdReadOffsetValue7 = 83,
  ExtIoCmdSetOffsetValue7 = 81,
  ExtIoCmdWriteOffsetValue8 = 35,
  ExtIoCmdReadOffsetValue8 = 40,
  ExtIoCmdSetOffsetValue8 = 45,

  // The rest serves other models; a MIRUX gives fixed answers and does nothing.
  ExtIoCmdGetValue1 = 1,            ///< -> uint8_t 0.
  ExtIoCmdSetValue2 = 2,            ///< uint8_t -> uint8_t 0.
  ExtIoCmdGetStreamCounters = 4,    ///< -> int32_t 0, 0.
  ExtIoCmdGetValue5 = 5,            ///< -> int32_t 80.
  ExtIoCmdGetTaps = 30,             ///< -> int32_t 4096.
  ExtIoCmdGetValue49 = 49,          ///< -> int32_t 1, but false with Length 0.
  ExtIoCmdReadRegisterReply = 50,   ///< -> uint8_t 0.
  ExtIoCmdWriteRegister = 52,       ///< uint8_t register, value.
  ExtIoCmdReserved57 = 57,          ///< Length 4.
  ExtIoCmdReserved58 = 58,          ///< int32_t n; Length n + 8.
  ExtIoCmdReserved59 = 59,          ///< int32_t n; Length n + 8.
  ExtIoCmdGetFrequency = 60,        ///< -> uint32_t, left as it is.
  ExtIoCmdReserved61 = 61,          ///< Length 1.
  ExtIoCmdGetData16 = 63,           ///< -> uint8_t[16], left as they are.
  ExtIoCmdSetData16 = 64,           ///< uint8_t[16].
  ExtIoCmdGetTransceiverType = 66,  ///< -> uint8_t[2], left as they are.
  ExtIoCmdGetValue67 = 67,          ///< -> uint8_t. Unknown to a MIRUX.
  ExtIoCmdSetValue68 = 68,          ///< uint8_t. Unknown to a MIRUX.
  ExtIoCmdGetStatusWord = 73        ///< -> uint8_t[2], left as they are.
};

/// How the search of the last OpenHW ended. After OpenFound it can still fail at the clock.
enum OpenSearchResult {
  OpenFound = 0,
  OpenIoError = -1,
  OpenWrongIds = -2,
  OpenWrongSerial = -3,
  OpenInUse = -4,
  OpenBadDescriptor = -5,
  OpenNoDevice = -6
};

/// The last failure; it stays until the next one or the next OpenHW.
enum ExtIoError {
  ExtIoErrorNone = 0,
  ExtIoErrorFpgaBegin = 4,
  ExtIoErrorFpgaTransfer = 5,
  ExtIoErrorFpgaNotDone = 6,
  ExtIoErrorTuning = 11,
  ExtIoErrorNullPointer = 13,
  ExtIoErrorEepromRequest = 14,
  ExtIoErrorOpen = 16,
  ExtIoErrorFrontEnd = 17,  ///< No band holds the frequency, or the control word was not sent.
  ExtIoErrorStreamThread = 20,
  ExtIoErrorHfFilter = 21,
  ExtIoErrorOffsetValueReadBack = 24,
  ExtIoErrorOffsetValueWrite = 25,
  ExtIoErrorFreqOffsetReadBack = 26,
  ExtIoErrorFreqOffsetWrite = 27,
  ExtIoErrorFreqOffsetConvReadBack = 28,
  ExtIoErrorFreqOffsetConvWrite = 29,
  ExtIoErrorHwVersionReadBack = 30,
  ExtIoErrorHwVersionWrite = 31,
  ExtIoErrorClockRead = 32,
  ExtIoErrorClockWrite = 33,
  ExtIoErrorSerialReadBack = 34,
  ExtIoErrorSerialWrite = 35,
  ExtIoErrorHardwareId = 36,
  ExtIoErrorNotOpen = 40,
  ExtIoErrorStreaming = 41,
  ExtIoErrorBadHwConf = 42,
  ExtIoErrorBandSwitch = 47,
  ExtIoErrorFpgaImage = 51,
  ExtIoErrorClockOrRateSwitch = 53
};

#pragma pack(push, 1)

typedef struct DeviceSelection {
  uint16_t VendorId;
  uint16_t ProductId;
  char SerialNumber[32];  ///< Padded with NULs.
} DeviceSelection;
NOXA_ASSERT_SIZE(DeviceSelection, 36);

typedef struct HfFilterRecord {
  uint8_t FilterBits;
  uint8_t ViaRegister;  ///< Nonzero: through the filter register, not the control word.
} HfFilterRecord;
NOXA_ASSERT_SIZE(HfFilterRecord, 2);

typedef struct EepromRange {
  uint16_t Address;
  uint16_t Count;  ///< Bytes.
} EepromRange;
NOXA_ASSERT_SIZE(EepromRange, 4);

#pragma pack(pop)

#endif
