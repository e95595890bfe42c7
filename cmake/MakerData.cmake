# The maker's data files. A setting <name>File takes each; while it is empty, a placeholder of the
# same size and form is assembled from standins/placeholders/.

# noxa_maker_data(<name> ABOUT <text> [BYTES <size>] PLACEHOLDER <file.s> [VARIANT <number>])
#
# Makes the static library <name>, which holds the function <name>() of common/maker_data.h.
function(noxa_maker_data Name)
  cmake_parse_arguments(PARSE_ARGV 1 Arg "" "ABOUT;BYTES;PLACEHOLDER;VARIANT" "")
  set(${Name}File "" CACHE FILEPATH "${Arg_ABOUT}")
  set(File ${${Name}File})
  string(TOUPPER ${DeviceInterfaceGuid} Guid)

  if(File)
    file(SIZE ${File} Bytes)
    if(Arg_BYTES AND NOT Bytes EQUAL Arg_BYTES)
      message(SEND_ERROR "${Name}File must hold ${Arg_BYTES} bytes, not ${Bytes}.")
    endif()
    set(Content ".incbin \"${File}\"")
  elseif(MakerVendorId EQUAL DefaultMakerVendorId AND Guid STREQUAL DefaultDeviceInterfaceGuid)
    set(File ${PROJECT_SOURCE_DIR}/standins/placeholders/${Arg_PLACEHOLDER})
    set(Content ".include \"${File}\"")
    if(DEFINED Arg_VARIANT)
      string(PREPEND Content ".set Variant, ${Arg_VARIANT}\n  ")
    endif()
  else()
    message(SEND_ERROR "${Name}File is not set. With a MakerVendorId or DeviceInterfaceGuid of "
                       "your own, its placeholder could be sent to a real receiver.")
  endif()

  set(Section .rodata)
  if(WIN32)
    set(Section ".rdata, \"dr\"")
  endif()
  set(Source ${PROJECT_BINARY_DIR}/generated/${Name}.cpp)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/maker_data.cpp.in ${Source} @ONLY)
  set_source_files_properties(${Source} PROPERTIES OBJECT_DEPENDS "${File}")
  noxa_static_library(${Name} SOURCES ${Source})
endfunction()

foreach(Number 0 4 5 6)
  noxa_maker_data(FpgaImage${Number} ABOUT "FPGA image ${Number}" BYTES 2453092
                  PLACEHOLDER fpga_image.s VARIANT ${Number})
endforeach()
noxa_maker_data(ClockMap122 ABOUT "The clock generator's 349 entries for 122.88 MHz" BYTES 1047
                PLACEHOLDER clock_map.s VARIANT 0x0800)
noxa_maker_data(ClockMap98 ABOUT "The clock generator's 349 entries for 98.304 MHz" BYTES 1047
                PLACEHOLDER clock_map.s VARIANT 0x0A80)
noxa_maker_data(FirmwareImage ABOUT "The receiver's FX3 boot image" PLACEHOLDER firmware_image.s)
