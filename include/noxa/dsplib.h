/// NOXA_DspLib: the receive chain, from IQ samples to sound cards, spectra and recordings.
///
/// The library is one instance per process. A host calls InitDspLib and then sends commands, one at
/// a time, from any thread. Signals are processed on a thread of the hardware module (or of the
/// player), and a setting takes effect at the next block. On Windows the exports are named
/// _InitDspLib@28, _DecodeCmdDspLib@12 and _GetIppError@0.
///
/// The headers below describe the commands in the form "Record -> reply". Where nothing else is
/// said a command has no record, no reply and the result 0, and one whose channel or receiver does
/// not exist changes nothing.
#ifndef NOXA_DSPLIB_H
#define NOXA_DSPLIB_H

#include "noxa/base.h"
#include "noxa/dsplib/control.h"
#include "noxa/dsplib/hardware.h"
#include "noxa/dsplib/receiver.h"
#include "noxa/dsplib/recording.h"
#include "noxa/dsplib/spectrum.h"

enum {
  DspVersionTextBytes = 16,
  DspMaxReplyBytes = 131112  ///< A buffer of this size holds the reply of any command.
};

/// Loads the hardware module of HwModel and opens the receiver. Not to be called while running.
/// Always returns 0: failures show in DspCmdGetHwStatus.
///
/// @param VersionText        Receives the library's version: DspVersionTextBytes.
/// @param HwVendorId,HwModel USB IDs of the wanted receiver; both 0 opens nothing.
/// @param SerialNumber       Its serial text, of which 32 bytes count.
/// @param NoHardware         Nonzero: open nothing, for playback only.
/// @param EepromWriteEnable  Nonzero: keep the EEPROM unlocked, and open the first receiver found.
/// @param Reserved           Not used.
NOXA_EXPORT int32_t NOXA_API InitDspLib(char* VersionText, uint16_t HwVendorId, uint16_t HwModel,
                                        const char* SerialNumber, uint8_t NoHardware,
                                        uint8_t EepromWriteEnable, uint8_t Reserved);

/// Runs one command. Data holds its record and is overwritten by its reply, so it must be large
/// enough for both; OutSize receives the reply's length in bytes. An unknown code returns 0, and a
/// command that runs out of memory -1.
NOXA_EXPORT int32_t NOXA_API DecodeCmdDspLib(uint32_t Code, void* Data, uint32_t* OutSize);

/// The result of InitDspLib: 0.
NOXA_EXPORT int32_t NOXA_API GetIppError(void);

#endif
