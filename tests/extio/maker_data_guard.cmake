# Configures the project with IDs and data files of a user's own, in the scratch folder Folder.
function(expect_configure Complaint)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${Source} -B ${Folder} -G Ninja -DGoogleTestSource=
                          -UMakerVendorId -UDeviceInterfaceGuid -U*File ${ARGN}
                  RESULT_VARIABLE Failed ERROR_VARIABLE Errors OUTPUT_QUIET)
  if(NOT Errors MATCHES "${Complaint}" OR (Complaint AND NOT Failed) OR (Failed AND NOT Complaint))
    message(FATAL_ERROR "Expected '${Complaint}' from ${ARGN}, but got: ${Errors}")
  endif()
endfunction()

file(REMOVE_RECURSE ${Folder})
string(REPEAT x 2453092 Image)
string(REPEAT x 1047 Map)
file(WRITE ${Folder}/image ${Image})
file(WRITE ${Folder}/map ${Map})
foreach(Name FpgaImage0 FpgaImage4 FpgaImage5 FpgaImage6 FirmwareImage)
  list(APPEND Files -D${Name}File=${Folder}/image)
endforeach()
list(APPEND Files -DClockMap122File=${Folder}/map)

expect_configure("FpgaImage0File is not set" -DMakerVendorId=0x1234)
expect_configure("ClockMap98File is not set" ${Files}
                 -DDeviceInterfaceGuid=01234567-89AB-CDEF-0123-456789ABCDEF)
expect_configure("ClockMap98File must hold 1047 bytes" ${Files} -DClockMap98File=${Folder}/image)
expect_configure("" ${Files} -DClockMap98File=${Folder}/map -DMakerVendorId=0x1234)
file(REMOVE_RECURSE ${Folder})
