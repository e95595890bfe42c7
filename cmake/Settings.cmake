# What a build for real hardware must be told. The defaults are made up.
set(DefaultMakerVendorId 0xF0A7)
set(DefaultDeviceInterfaceGuid 6E6F7861-51A7-4D0C-9B52-73696D756C61)

set(MakerVendorId ${DefaultMakerVendorId} CACHE STRING "The maker's USB vendor ID")
set(DeviceInterfaceGuid ${DefaultDeviceInterfaceGuid}
    CACHE STRING "The device-interface class of the receivers' driver, without braces")
set(DrmInitValue 0 CACHE STRING "The value that the DRM decoder's initialisation requires")
set(ZtrEepromBase 0x5000 CACHE STRING "The EEPROM address of the down-converter's first field")

string(REPEAT "[0-9A-Fa-f]" 4 Hex4)
if(NOT DeviceInterfaceGuid MATCHES
   "^(${Hex4}${Hex4})-(${Hex4})-(${Hex4})-(${Hex4})-(${Hex4}${Hex4}${Hex4})$")
  message(FATAL_ERROR "DeviceInterfaceGuid must look like ${DefaultDeviceInterfaceGuid}")
endif()
set(GuidWords "0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}, 0x${CMAKE_MATCH_3}")
string(REGEX REPLACE "(..)" "0x\\1," GuidBytes "${CMAKE_MATCH_4}${CMAKE_MATCH_5}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in generated/build_settings.h)
