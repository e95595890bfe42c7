set(CMAKE_C_STANDARD 11)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

find_program(CMAKE_CXX_COMPILER_LAUNCHER ccache)
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER "")
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion -Werror)
add_compile_options(-ffunction-sections -fno-math-errno)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  # A complex product is four products and two sums, with no call to rescue infinities.
  add_compile_options(-fcx-limited-range -Wshadow=local)
  # GCC 12 sees an overlap in every "literal" + std::string (its bug 105651).
  add_compile_options(-Wno-restrict)
endif()

if(WIN32)
  # Callers align the stack to 4 bytes only, and x87 arithmetic would differ from the native build.
  add_compile_options(-mstackrealign -msse2 -mfpmath=sse)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _FILE_OFFSET_BITS=64)
  add_link_options(-static)
else()
  add_compile_options(-fno-semantic-interposition)
  add_link_options(LINKER:--as-needed)
endif()
add_link_options(LINKER:--gc-sections)

set(Sanitizers "" CACHE STRING "The value of -fsanitize, or empty")
if(Sanitizers)
  set(CMAKE_CXX_FLAGS_RELEASE "-O2 -g1 -D_GLIBCXX_ASSERTIONS")
  add_compile_options(-fsanitize=${Sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${Sanitizers})
  if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
    # A hardware module's bool is taken as a byte on purpose, which this check calls a wrong type.
    add_compile_options(-fno-sanitize=function)
  endif()
endif()
