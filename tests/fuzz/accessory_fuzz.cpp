// The input is the accessory's layout file, a NUL, and its EEPROM.
#include <algorithm>

#include "dsplib/audio/ztr_reader.h"
#include "noxa/extio.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/environment.h"

using namespace noxa;
using namespace noxa::test;

int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const ScratchFolder Folder;
  FuzzInput Eeprom(Data, Size);
  // Without a NUL the whole input is the layout and the EEPROM is empty.
  WriteFile("ztrv1_config.txt", Eeprom.TakeBytes(std::find(Data, Data + Size, 0) - Data));
  Eeprom.Take();

  size_t Next = 0;
  const auto Info = ReadZtrConfig({1, 1}, [&](std::span<uint8_t> Field, size_t Offset) {
    // The reader must ask for the fields in order and without gaps, so Next always equals the
    // bytes requested so far.
    Check(!Field.empty() && Field.size() <= ExtIoMaxRawBytes, "a field fits one request");
    Check(Offset == Next, "each field follows the last");
    Next += Field.size();
    const std::string_view Bytes = Eeprom.TakeBytes(Field.size());
    std::ranges::copy(Bytes, Field.begin());
    // A short read reports failure, which lets an input end in the middle of a field.
    return Bytes.size() == Field.size();
  });
  Check(!Info || Info->ZTRV1_IdString.size() <= 15, "the name ends before its check byte");
  return 0;
}
