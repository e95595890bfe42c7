/*
 * Checks the text file that describes an accessory's EEPROM and the reply built with it. The first
 * test turns lines into bytes, the second finds the file, and the third lets a scripted module
 * serve an EEPROM while DspCmdGetZtrInfo takes the layout from disk and answers.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "build_settings.h"
#include "dsplib/audio/ztr_layout.h"
#include "tests/support/dsp_host.h"

namespace noxa::test {
namespace {

using namespace std::literals;

TEST(AccessoryLayout, EachLineBecomesTheBytesOfItsValues) {
  const struct {
    std::string Text;
    std::vector<std::string> Records;
  } Cases[] = {
      {"ui 100000000\r\nus 65535\nss -2\nub 1 2\t259\nsi -1",
       {"\x00\xE1\xF5\x05"s, "\xFF\xFF", "\xFE\xFF", "\1\2\3", "\xFF\xFF\xFF\xFF"}},
      {"fx 1.5\nd 1.5", {"\0\0\xC0\x3F"s, "\0\0\0\0\0\0\xF8\x3F"s}},
      {"uh 0A1B 2c\nuh 0A1 zz\nst AB \t CD efgh", {"\x0A\x1B\x2C", "\x0A\0"s, "AB CD efgh"}},
      {"; comment\n\n \t\r\nub 1\n ; not a comment\nub 2", {"\1"}},
      {"d 0 0 0 0 0 0 0 0\nd 0 0 0 0 0 0 0 0 0\nub 1", {std::string(64, '\0')}},
      {"ub 1\nui\nub 2", {"\1"}},
      {"u 1\nub 2", {}},
      {"uh A\nub 2", {}}};
  // Values are cut to their type, so ub 259 becomes 3. A line that can't be used ends the reading
  // instead of being skipped, which is why the ub after it is missing: an indented semicolon, an
  // unknown type, a type without a value, a lone hex digit, or a record of 72 bytes, where 64
  // still fit.
  for (const auto& [Text, Records] : Cases) {
    std::istringstream File(Text);
    std::vector<std::string> Read;
    for (const auto& Record : ReadDataFile(File)) Read.push_back(Pack(Record));
    EXPECT_EQ(Read, Records) << Text;
  }
}

TEST(AccessoryLayout, IsOpenedInTheCurrentFolderOrElseWhereItWasFound) {
  const ScratchFolder Current;
  const auto Program = Current.Path() / "program";
  std::filesystem::create_directory(Program);
  EXPECT_FALSE(LoadZtrLayout(Program));

  WriteFile(Program / "other.txt", "");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(LoadZtrLayout(Program));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "The current directory is " +
                                                        (Program / "*.txt").string() +
                                                        "ztrv1_config.txt file not found");

  WriteFile(Program / "ztrv1_config.txt", "ub 1");
  EXPECT_EQ(LoadZtrLayout(Program), (ZtrLayout{{1}}));
  WriteFile("ztrv1_config.txt", "ub 2");
  EXPECT_EQ(LoadZtrLayout(Program), (ZtrLayout{{2}}));
}

TEST(Accessory, IsReadFieldByField) {
  const std::string Layout = "st a-text-of-20-letters\nui 0\nsi 0\nub 0\n";
  const std::string Fields = Pack(7, 100000000, uint8_t{1}) + std::string(8, '\0');
  const std::string WrongCheck = "ZTR-1\0\0\0\0\0\0\0\0\0\0?"s;
  const struct {
    std::string HwId, Layout, Eeprom;
    Reply Wanted;
  } Cases[] = {
      {"\1\1", Layout, WrongCheck + Fields, {0, Pack("ZTR-1"s, 100000000, uint8_t{1})}},
      {"\2\1",
       Layout,
       "AAAAAAAAAAAAAABB" + Pack(7, -1, uint8_t{2}),
       {0, Pack("AAAAAAAAAAAAAAB"s, -1, uint8_t{0})}},
      {"\2\1", "ub 0\nub 0\nus 0", WrongCheck + Fields, {0, Pack("ZTR-1"s, 0, uint8_t{0})}},
      {"\1\0"s, Layout, "", {0, Pack(0, uint8_t{0})}},
      {"\2\xF6", Layout, "", {0, Pack(0, uint8_t{0})}},
      {"\2\1", Layout, "AAAAAAAAAAAAAABC" + Fields, {-1, ""}},
      {"\2\1", Layout, WrongCheck, {-1, ""}},
      {"\2\1", Layout + "ub 0\nub 0\nub 0\nub 0", WrongCheck + Fields, {-1, ""}}};

  // The program's folder only has to list the file: the one in the current folder is read.
  WriteFile(TestFolder() / "ztrv1_config.txt", "");
  DspHost Host;
  Host.Init();
  // With the same hardware identifier, the text ending in BB is accepted and the one ending in BC
  // refused: fourteen A's cancel out under exclusive or and leave B for the sixteenth byte. The
  // two rows with an empty EEPROM succeed although a read would fail, so their reply needs none.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(&Case - Cases);
    WriteFile("ztrv1_config.txt", Case.Layout);
    Host.Hardware.OnCommand = [&](int32_t Code, uint8_t* Data, int32_t& Length) {
      if (Code == 53) {
        Length = int32_t(Case.HwId.copy(reinterpret_cast<char*>(Data), 2));
        return true;
      }
      const auto Range = Unpack<EepromRange>({reinterpret_cast<char*>(Data), 4});
      // An address below the base wraps round to a huge offset, so the one comparison below
      // refuses both ends. The data goes behind the four bytes of the range, hence the check for
      // Count + 4.
      const size_t Offset = Range.Address - ZtrEepromBase;
      if (Code != 0x200 || Length < Range.Count + 4 || Offset >= Case.Eeprom.size()) return false;
      Case.Eeprom.copy(reinterpret_cast<char*>(Data + 4), Range.Count, Offset);
      return true;
    };
    const Reply Answer = Host.Send(DspCmdGetZtrInfo);
    EXPECT_EQ(Answer.Result, Case.Wanted.Result);
    EXPECT_EQ(Answer.Bytes, Case.Wanted.Bytes);
  }
}

}  // namespace
}  // namespace noxa::test
