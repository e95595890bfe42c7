/// What every public header shares. All of them are valid as C11 and as C++.
#ifndef NOXA_BASE_H
#define NOXA_BASE_H

#include <assert.h>
#include <stdbool.h>
#include <stdint.h>

#ifdef _WIN32
#define NOXA_API __stdcall  ///< The calling convention of every export.
#define NOXA_CDECL __cdecl  ///< The calling convention of callbacks.
#else
#define NOXA_API
#define NOXA_CDECL
#endif

#ifdef __cplusplus
#define NOXA_EXPORT extern "C"
#else
#define NOXA_EXPORT extern
#endif

/// Records are packed and little-endian; this pins the size of one.
#define NOXA_ASSERT_SIZE(Record, Bytes) static_assert(sizeof(Record) == (Bytes), #Record)

/// USB product IDs of the receiver family.
enum ProductId {
  ProductIdTorva = 0x0610,
  ProductIdDrimo = 0x0618,
  ProductIdBexola = 0x061A,
  ProductIdPelko = 0x061C,
  ProductIdGanto = 0x0621,  ///< Delivers one input as two streams.
  ProductIdMirux = 0x0628,
  ProductIdBootLoader = 0x0629  ///< A MIRUX that waits for its firmware.
};

#endif
