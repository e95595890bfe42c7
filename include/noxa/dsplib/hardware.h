/// Commands that reach the receiver through its hardware module.
#ifndef NOXA_DSPLIB_HARDWARE_H
#define NOXA_DSPLIB_HARDWARE_H

#include "noxa/base.h"

/// Unless another is given, the result is 0, or -1 when the module refuses. A flag is a uint8_t,
/// nonzero for on. A command marked "Live" sends nothing, and succeeds, while the library is set to
/// run without hardware.
enum DspHardwareCommand {
  /// HwLoRecord. Before Start it sets the starting frequency. Result 0. Live.
  DspCmdSetHwLo = 3,
  /// -> uint32_t HwStatusBit word of InitDspLib or of the last Start. Result 0.
  DspCmdGetHwStatus = 18,
  /// -> the hardware's name and its version, each with its NUL; OutSize is 64. Result 0.
  DspCmdGetHwName = 19,
  /// -> HwCallbackStatusReply. Result 1.
  DspCmdGetHwCallbackStatus = 26,
  /// -> char[512], the module's description. Result 1.
  DspCmdGetHwInfoText = 52,
  /// -> the hardware id as digit, point, digit.
  DspCmdGetHwIdText = 80,
  /// -> uint32_t, the converter's corrected sample rate in Hz.
  DspCmdGetHwAdcFs = 97,
  /// -> the down-converter's name (OutSize - 5 bytes), uint32_t its frequency, uint8_t 1 when it
  /// swaps I and Q. Needs the layout file ztrv1_config.txt beside the host program.
  DspCmdGetZtrInfo = 112,

  /// Flag: the front end's band follows the frequency. Result 1. Live.
  DspCmdSetHwAutoBand = 37,
  /// Flag. Result 1. Live.
  DspCmdSetHwAttenuator1 = 38,
  /// uint32_t 0 to 3: bit 0 is attenuator 1, bit 1 attenuator 2. Result 1. Live.
  DspCmdSetHwAttenuator = 131,
  /// As DspCmdSetHwAttenuator, and 4 acts as 0.
  DspCmdSetHwAttenuatorEx = 157,
  /// Flag. Result 1. Live.
  DspCmdSetHwPreamp = 158,
  /// uint8_t input, 0 to 2. Result 1. Live.
  DspCmdSetHwFrontEndSelector = 159,
  /// uint8_t filter bits, set through the control word. Live.
  DspCmdSetHwHfFilter = 162,
  /// uint8_t filter bits, set through the filter register. Live.
  DspCmdSetHwHfFilterReg = 79,
  /// uint8_t: 1 exchanges I and Q. Live.
  DspCmdSetHwIqSwap = 96,
  /// Sets the FPGA's control value to 4. Live.
  DspCmdSetHwFpgaCtrl4 = 89,
  /// Flag. Result 1. Live.
  DspCmdSetHwFpgaCtrlBit1 = 160,
  /// Flag. Result 1. Live.
  DspCmdSetHwFpgaCtrlBit3 = 161,

  /// A text with its NUL, of which 32 bytes go into the EEPROM. Result 1 or -1.
  DspCmdSetHwSerialNumber = 39,
  /// -> char[32]. Result 1 or -1.
  DspCmdGetHwSerialNumber = 40,
  /// Digit, point, digit: goes into the EEPROM.
  DspCmdSetHwVersion = 87,
  /// -> digit, point, digit.
  DspCmdGetHwVersion = 88,
  /// Flag: tune with the corrected clock. Result 0.
  DspCmdSetHwFreqCorrectionOn = 45,
  /// int32_t, the error in Hz at the current frequency: goes into the EEPROM.
  DspCmdSetHwFreqOffset = 46,
  /// -> HwFreqOffsetReply.
  DspCmdGetHwFreqOffset = 140,

  /// The level calibration is a sum of nine terms, each a float in dB. Write stores a term in the
  /// EEPROM, Get replies it, and Set changes it in the module only.
  DspCmdWriteHwOffsetValue0 = 54,  ///< The base term.
  DspCmdGetHwOffsetValue0 = 59,
  DspCmdSetHwOffsetValue0 = 74,
  DspCmdWriteHwOffsetValue1 = 55,  ///< Below 54 MHz.
  DspCmdGetHwOffsetValue1 = 60,
  DspCmdSetHwOffsetValue1 = 75,
  DspCmdWriteHwOffsetValue2 = 56,  ///< Attenuator 1, below 54 MHz.
  DspCmdGetHwOffsetValue2 = 61,
  DspCmdSetHwOffsetValue2 = 76,
  DspCmdWriteHwOffsetValue3 = 148,  ///< From 74 to 108 MHz.
  DspCmdGetHwOffsetValue3 = 149,
  DspCmdSetHwOffsetValue3 = 150,
  DspCmdWriteHwOffsetValue4 = 58,  ///< Under a host other than this library.
  DspCmdGetHwOffsetValue4 = 63,
  DspCmdSetHwOffsetValue4 = 78,
  DspCmdWriteHwOffsetValue5 = 132,  ///< Attenuator 2, below 54 MHz.
  DspCmdGetHwOffsetValue5 = 133,
  DspCmdSetHwOffsetValue5 = 134,
  DspCmdWriteHwOffsetValue6 = 151,  ///< Attenuator 1, other bands.
  DspCmdGetHwOffsetValue6 = 152,
  DspCmdSetHwOffsetValue6 = 153,
  DspCmdWriteHwOffsetValue7 = 154,  ///< Attenuator 2, other bands.
  DspCmdGetHwOffsetValue7 = 155,
  DspCmdSetHwOffsetValue7 = 156,
  DspCmdWriteHwOffsetValue8 = 57,  ///< The preamplifier.
  DspCmdGetHwOffsetValue8 = 62,
  DspCmdSetHwOffsetValue8 = 77,

  // What the rest means is up to each model's module; on a MIRUX they have no effect.
  DspCmdGetHwValue1 = 27,            ///< -> uint8_t. Result 1.
  DspCmdSetHwValue2 = 28,            ///< Flag. Result 1 or -1.
  DspCmdGetHwValue5 = 31,            ///< -> uint8_t. Result 0.
  DspCmdGetHwTaps = 53,              ///< -> uint32_t. Result 0.
  DspCmdClearHwReg66 = 90,           ///< Live.
  DspCmdSetHwReg37Switch = 91,       ///< Flag.
  DspCmdSetHwReg37Level = 92,        ///< float, 0 to 6 in steps of 0.5.
  DspCmdSetHwReg61Switch = 93,       ///< Flag. Live.
  DspCmdGetHwFreq = 123,             ///< -> uint32_t.
  DspCmdSetHwData16 = 126,           ///< uint8_t[16]. Result 0.
  DspCmdGetHwData16 = 127,           ///< -> uint8_t[16].
  DspCmdGetHwValue67 = 128,          ///< -> uint8_t, 0 or 1. Result 0.
  DspCmdSetHwValue68 = 129,          ///< uint8_t.
  DspCmdGetHwTransceiverType = 130,  ///< -> uint8_t.
  DspCmdGetHwModuleStatus = 139      ///< -> uint8_t[2].
};

#pragma pack(push, 1)

typedef struct HwLoRecord {
  uint32_t ChannelIdx;
  uint32_t LoFrequency;  ///< The channel's centre, Hz. Its receivers keep their offsets.
} HwLoRecord;
NOXA_ASSERT_SIZE(HwLoRecord, 8);

typedef struct HwCallbackStatusReply {
  uint32_t LastCallbackStatus;  ///< As IqCallback in noxa/extio.h describes it.
  uint32_t Reserved[2];
} HwCallbackStatusReply;
NOXA_ASSERT_SIZE(HwCallbackStatusReply, 12);

typedef struct HwFreqOffsetReply {
  int32_t FreqOffset;      ///< Hz, as the host set it.
  int32_t FreqOffsetConv;  ///< Hz, the correction of the clock that follows from it.
} HwFreqOffsetReply;
NOXA_ASSERT_SIZE(HwFreqOffsetReply, 8);

#pragma pack(pop)

#endif
