/*
 * Reads the accessory's EEPROM field by field, in the order and mostly with the sizes that the
 * layout file gives. The hardware id decides first whether there is anything to read. Records are
 * then fetched at a running offset and decoded by index into one ZtrInfo, and the first failure
 * ends the reading without a result.
 */
#include "dsplib/audio/ztr_reader.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <thread>

#include "dsplib/audio/ztr_layout.h"
#include "platform/console.h"
#include "platform/folders.h"

namespace noxa {
namespace {

enum Field : size_t { IdField = 0, FrequencyField = 2, SwapField = 3, FieldCount = 7 };

constexpr size_t IdFieldBytes = 16;  // 15 of text and a check byte, whatever the layout says
constexpr auto EepromPause = std::chrono::milliseconds(10);

// The second byte counts tenths, so {1, 1} passes and {1, 0} does not. Rounding to float makes {0,
// 10}, which in double lies just above 1, count as exactly 1.
bool HasAccessory(std::array<uint8_t, 2> FwVer) {
  return float(int8_t(FwVer[0]) + int8_t(FwVer[1]) * double{0.1f}) > 1;
}

uint8_t XorChecksum(std::span<const uint8_t> Bytes) {
  return std::accumulate(Bytes.begin(), Bytes.end() - 1, uint8_t{0}, std::bit_xor<uint8_t>());
}

bool DecodeEepromField(size_t Index, std::span<const uint8_t> Bytes, ZtrInfo& Info) {
  switch (Index) {
    case IdField:
      Info.ZTRV1_IdString.assign(Bytes.begin(), std::find(Bytes.begin(), Bytes.end() - 1, 0));
      // A wrong check byte is forgiven when the text begins with ZTR.
      if (XorChecksum(Bytes) == Bytes.back() || Info.ZTRV1_IdString.starts_with("ZTR")) return true;
      platform::Print("\tA field: error cheksum control. Hex Value doesn't match => ");
      return false;
    case FrequencyField:
      std::memcpy(&Info.DwConvFreq, Bytes.data(), std::min(Bytes.size(), sizeof Info.DwConvFreq));
      return true;
    case SwapField:
      Info.Swap = Bytes.front() == 1;
      return true;
    // Other fields up to index 6 are read but not kept; an eighth record makes the whole read
    // fail.
    default:
      return Index < FieldCount;
  }
}

}  // namespace

std::optional<ZtrInfo> ReadZtrConfig(std::array<uint8_t, 2> FwVer,
                                     const ZtrEepromReader& ReadZtrEeprom) {
  ZtrInfo Info;
  if (!HasAccessory(FwVer)) return Info;
  const auto Layout = LoadZtrLayout(platform::ExecutableFolder());
  if (!Layout) return std::nullopt;

  size_t Offset = 0;
  for (size_t Index = 0; Index < Layout->size(); ++Index) {
    std::vector<uint8_t> Bytes(Index == IdField ? IdFieldBytes : (*Layout)[Index].size());
    std::this_thread::sleep_for(EepromPause);
    if (!ReadZtrEeprom(Bytes, Offset)) {
      platform::Print("\tError reading eeprom ZTR");
      return std::nullopt;
    }
    if (!DecodeEepromField(Index, Bytes, Info)) return std::nullopt;
    // Advances by what was read, so field 1 starts at 16 even if the layout gives field 0 another
    // size.
    Offset += Bytes.size();
    std::this_thread::sleep_for(EepromPause);
  }
  return Info;
}

}  // namespace noxa
