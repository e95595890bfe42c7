# Everything that a host needs at run time lies side by side in bin/, and finds the rest there.
set(BinFolder ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${BinFolder})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${BinFolder})
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_INSTALL_RPATH $ORIGIN)

find_package(Threads REQUIRED)

# Sources name what they include from the project's root.
add_library(internal INTERFACE)
target_include_directories(internal INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(internal INTERFACE headers Threads::Threads)

# noxa_static_library(<name> SOURCES <file>... [DEPENDS <target>...])
function(noxa_static_library Name)
  cmake_parse_arguments(PARSE_ARGV 1 Arg "" "" "SOURCES;DEPENDS")
  add_library(${Name} STATIC ${Arg_SOURCES})
  target_link_libraries(${Name} PUBLIC internal ${Arg_DEPENDS})
endfunction()

# noxa_shared_library(<name> EXPORTS <file.def> SOURCES <file>... [DEPENDS <target>...])
#
# Makes <name>.dll or <name>.so, which exports what the .def file lists and nothing else. A line
# there is a symbol, such as `InitHW@12`, and after `==` the name that Windows hosts look up.
function(noxa_shared_library Name)
  cmake_parse_arguments(PARSE_ARGV 1 Arg "" "EXPORTS" "SOURCES;DEPENDS")
  add_library(${Name} SHARED ${Arg_SOURCES})
  target_link_libraries(${Name} PRIVATE internal ${Arg_DEPENDS})
  set_target_properties(${Name} PROPERTIES PREFIX "")
  if(WIN32)
    target_sources(${Name} PRIVATE ${Arg_EXPORTS})
    return()
  endif()

  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${Arg_EXPORTS})
  file(STRINGS ${Arg_EXPORTS} Symbols REGEX "^  _?[A-Za-z]")
  list(TRANSFORM Symbols REPLACE "^  _?([A-Za-z0-9_]+).*" "\\1")
  set(Script ${CMAKE_CURRENT_BINARY_DIR}/${Name}.map)
  file(CONFIGURE OUTPUT ${Script} CONTENT "{ global: ${Symbols}; local: *; };\n")
  target_link_options(${Name} PRIVATE LINKER:--version-script=${Script})
  set_target_properties(${Name} PROPERTIES LINK_DEPENDS ${Script})
  if(NOT Sanitizers)
    target_link_options(${Name} PRIVATE LINKER:--no-undefined)
  endif()
endfunction()
