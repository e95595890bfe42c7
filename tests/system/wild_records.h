#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace noxa::test {

/// Makes records that have a command's layout, with values that are as often wild as sane. The file
/// names among them stay inside the current folder.
class WildRecords {
 public:
  explicit WildRecords(uint32_t Seed) : Random(Seed) {}

  std::string For(uint32_t Code);

  std::mt19937 Random;

 private:
  template <class T>
  T OneOf(std::initializer_list<T> Values) {
    return Values.begin()[Random() % Values.size()];
  }

  std::string Field(char Kind);
  uint32_t Index(uint32_t Usual);
  int32_t Integer();
  float Real();
  std::string Text();
  std::u16string FileName();
};

}  // namespace noxa::test
