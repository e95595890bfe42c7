/// NOXA_basic_USB_FX3: lists receivers, and brings them from the boot loader to running firmware.
///
/// A host goes through the indexes below FindDeviceCount_fx3, at most ten, and calls
/// FindDeviceInfo_fx3 and then ReadSN_fx3 for each before it goes on to the next; a call out of
/// turn fails after 2 s, and one that restarts a receiver waits 10 s for it. Exports may be called
/// from any thread. On Windows they are exported under their plain names, except _IsDllProcessON@0.
///
/// The library may be unloaded between any two calls. While it is still setting up its hidden
/// window, or showing an error about that, FreeLibrary returns at once and the unloading follows.
#ifndef NOXA_FX3BASIC_H
#define NOXA_FX3BASIC_H

#include "noxa/base.h"

enum Fx3Result {
  Fx3Ok = 0,
  Fx3Error = -1,
  Fx3WrongIds = -2,
  Fx3RequestFailed = -3,  ///< Or the serial number differs.
  Fx3NoDevice = -6
};

enum FirmwareSource {
  FirmwareEmbedded = 0,
  FirmwareAskUser = 1,  ///< A file dialog; cancelling it chooses the embedded image.
  FirmwareFromPath = 2
};

enum { Fx3VersionTextBytes = 16, Fx3SerialReplyBytes = 34 };

/// Writes the library's version: Fx3VersionTextBytes. Returns 0.
NOXA_EXPORT int32_t NOXA_API InitBasicLibUsb_fx3(char* VersionText);

/// 1 while the library's watcher of device arrivals exists.
NOXA_EXPORT uint8_t NOXA_API IsDllProcessON(void);

/// The number of devices under the receivers' driver, or Fx3Error.
NOXA_EXPORT int32_t NOXA_API FindDeviceCount_fx3(void);

/// Gives a receiver's USB IDs. One in the boot loader first gets its firmware, and the call waits
/// until it is back. Returns an Fx3Result.
NOXA_EXPORT int32_t NOXA_API FindDeviceInfo_fx3(int32_t Index, uint16_t* VendorId,
                                                uint16_t* ProductId);

/// Writes Fx3SerialReplyBytes: the serial text, padded with NULs to 32 bytes, and the two digits of
/// the hardware id. Returns an Fx3Result.
NOXA_EXPORT int32_t NOXA_API ReadSN_fx3(int32_t Index, uint8_t* Reply);

/// Chooses the FirmwareSource of the next download only. A null or empty Path keeps the stored one.
/// Returns Fx3Ok, or Fx3Error for a path of more than 259 characters.
NOXA_EXPORT int32_t NOXA_API SetFwUpdateToRamOptions_fx3(uint32_t Option, const char* Path);

/// Restarts the receiver into its boot loader, if it has this serial number, and waits until it is
/// back. Returns an Fx3Result.
NOXA_EXPORT int32_t NOXA_API ResetDevice_fx3(int32_t Index, const char* SerialNumber);

#endif
