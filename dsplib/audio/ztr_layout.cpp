/*
 * Reads a text file of typed values into byte records, one for each line. LoadZtrLayout finds and
 * opens the file, ReadDataFile splits its lines into words, and the first word of a line selects
 * from TypeCodes the parser for the rest. A bad line ends the reading, but the records before it
 * are kept.
 */
#include "dsplib/audio/ztr_layout.h"

#include <array>
#include <bit>
#include <fstream>
#include <span>
#include <string>

#include "dsplib/audio/text_scanner.h"
#include "platform/console.h"

namespace noxa {
namespace {

namespace fs = std::filesystem;

using Record = ZtrLayout::value_type;
using Tokens = std::span<const std::string_view>;

constexpr char LayoutFileName[] = "ztrv1_config.txt";
constexpr size_t MaxRecordBytes = 64;

std::vector<std::string_view> SplitString(std::string_view Text) {
  constexpr std::string_view Separator = " \t";
  std::vector<std::string_view> Pieces;
  for (size_t Start; (Start = Text.find_first_not_of(Separator)) != Text.npos;) {
    // After the last piece find_first_of gives npos, and substr limits the huge length that
    // results to the end of the text.
    Pieces.push_back(Text.substr(Start, Text.find_first_of(Separator, Start) - Start));
    Text.remove_prefix(Start + Pieces.back().size());
  }
  return Pieces;
}

// Integers are parsed in 64 bits and then narrowed, so 300 as uint8_t gives 44 and -1 as uint16_t
// gives FF FF. The bytes keep the host's order, and text that is no number gives 0.
template <class Stored, class Parsed = int64_t>
Record ParseValues(Tokens Values) {
  Record Bytes;
  for (const std::string_view Text : Values) {
    Parsed Value = 0;
    TextScanner(Text).Read(Value);
    const auto Field = std::bit_cast<std::array<uint8_t, sizeof(Stored)>>(Stored(Value));
    for (const uint8_t Byte : Field) Bytes.push_back(Byte);
  }
  return Bytes;
}

// Joins the words with single spaces, whatever white space stood between them in the line.
Record ParseTextValue(Tokens Values) {
  Record Bytes;
  for (const std::string_view Word : Values) {
    if (!Bytes.empty()) Bytes.push_back(' ');
    Bytes.insert(Bytes.end(), Word.begin(), Word.end());
  }
  return Bytes;
}

// Takes two digits a byte: "0A1B" gives 0A 1B. An odd last digit is dropped, and a pair that does
// not start with a hex digit leaves the new byte at 0.
Record ParseHexValues(Tokens Values) {
  Record Bytes;
  for (std::string_view Digits : Values) {
    for (; Digits.size() >= 2; Digits.remove_prefix(2)) {
      std::from_chars(Digits.data(), Digits.data() + 2, Bytes.emplace_back(), 16);
    }
  }
  return Bytes;
}

// A code counts by how it begins, so "float" selects "f". No prefix here begins another, so their
// order does not matter.
constexpr struct {
  std::string_view Prefix;
  Record (*Parse)(Tokens Values);
} TypeCodes[] = {{"f", ParseValues<float, float>}, {"d", ParseValues<double, double>},
                 {"si", ParseValues<int32_t>},     {"ss", ParseValues<int16_t>},
                 {"st", ParseTextValue},           {"ub", ParseValues<uint8_t>},
                 {"uh", ParseHexValues},           {"ui", ParseValues<uint32_t>},
                 {"us", ParseValues<uint16_t>}};

/// Empty for an unknown type code.
Record ParseRecord(Tokens Line) {
  for (const auto& [Prefix, Parse] : TypeCodes) {
    if (Line.front().starts_with(Prefix)) return Parse(Line.subspan(1));
  }
  return {};
}

/// The bare names that match "*.txt", in either case as on Windows.
std::vector<fs::path> ListFileNames(const fs::path& Folder) {
  std::vector<fs::path> Names;
  // With an error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  std::error_code Ignored;
  for (const auto& Entry : fs::directory_iterator(Folder, Ignored)) {
    auto Ending = Entry.path().extension().native();
    // Setting this bit turns ASCII capitals into small letters and leaves the dot, 0x2E, as it is.
    for (auto& Character : Ending) Character |= 0x20;
    if (Ending == fs::path(".txt")) Names.push_back(Entry.path().filename());
  }
  return Names;
}

/// The first listed name that contains the wanted one, from there on; or an empty name.
fs::path FindConfigFile(const fs::path& Folder) {
  platform::Print("The current directory is %s", (Folder / "*.txt").string().c_str());
  const auto Names = ListFileNames(Folder);
  for (const fs::path& Name : Names) {
    const size_t Start = Name.native().find(fs::path(LayoutFileName).native());
    if (Start != std::string::npos) return Name.native().substr(Start);
  }
  if (!Names.empty()) platform::Print("%s file not found", LayoutFileName);
  return {};
}

}  // namespace

ZtrLayout ReadDataFile(std::istream& File) {
  ZtrLayout listDataArrays;
  for (std::string Line; std::getline(File, Line);) {
    if (Line.ends_with('\r')) Line.pop_back();
    const auto Words = SplitString(Line);
    // Comes before the count of words, so that a comment of one word is not taken for a missing
    // field.
    if (Words.empty() || Line.starts_with(';')) continue;
    if (Words.size() == 1) {
      platform::Print("\tError data field missing");
      break;
    }
    const Record Bytes = ParseRecord(Words);
    // A record of 64 bytes still passes: eight doubles fit, while nine make 72 bytes and end the
    // reading.
    if (Bytes.empty() || Bytes.size() > MaxRecordBytes) break;
    listDataArrays.push_back(Bytes);
  }
  return listDataArrays;
}

std::optional<ZtrLayout> LoadZtrLayout(const fs::path& Folder) {
  const fs::path Name = FindConfigFile(Folder);
  if (Name.empty()) return std::nullopt;
  std::ifstream File(Name);
  // The bare name is tried in the current folder first, then in Folder. If neither opens, the
  // result is an empty layout, not nullopt.
  if (!File) File.open(Folder / Name);
  return ReadDataFile(File);
}

}  // namespace noxa
