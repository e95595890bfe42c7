# Fails when a source includes a folder that its own folder may not depend on, or when one outside
# platform/ includes a header of the operating system.
#
#   cmake -DRoot=<project> -P layering.cmake
cmake_minimum_required(VERSION 3.25)

set(MayUse_platform standins/receiver)  # on Linux the driver seam leads to the simulated bus
set(MayUse_primitives "")
set(MayUse_common platform)
set(MayUse_extio common platform)
set(MayUse_fx3basic common platform)
set(MayUse_dsplib/engine primitives)
set(MayUse_dsplib/audio primitives platform)
set(MayUse_dsplib/frame dsplib/engine dsplib/audio primitives platform)

foreach(Folder platform primitives common extio fx3basic dsplib/engine dsplib/audio dsplib/frame)
  list(JOIN MayUse_${Folder} "/|" Others)
  file(GLOB_RECURSE Sources RELATIVE ${Root} ${Root}/${Folder}/*.h ${Root}/${Folder}/*.cpp)
  foreach(Source ${Sources})
    file(STRINGS ${Root}/${Source} Includes REGEX "^#include")
    list(FILTER Includes EXCLUDE REGEX "\"(${Folder}/|${Others}/|noxa/|build_settings.h)")
    list(FILTER Includes EXCLUDE REGEX "<([a-z_]+|[a-z]+intrin.h|cpuid.h)>")
    if(Folder STREQUAL platform)
      list(FILTER Includes EXCLUDE REGEX "<")
    endif()
    if(Includes)
      message(SEND_ERROR "${Source} may not have: ${Includes}")
    endif()
  endforeach()
endforeach()
