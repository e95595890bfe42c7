/*
 * Checks how commands to the library become requests to the hardware module, and how the module's
 * answers become replies. Setters() is a table shared by two tests: one compares the requests that
 * each command sends, the other runs the same rows without hardware. The getter test goes the
 * other way, from a scripted answer to the bytes of the reply. In the first and the last,
 * OnCommand plays the module and is set anew for each row before the command goes out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/support/dsp_host.h"

namespace noxa::test {
namespace {

using namespace std::literals;

struct Request {
  int32_t Code;
  std::string Data;  // what the library sends, or what the module answers

  bool operator==(const Request&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const Request& Sent) {
  return Out << Sent.Code << testing::PrintToString(Sent.Data);
}

// One command and what must follow from it: the requests in their order, the result when the
// module accepts them and the result when it refuses. NeedsHardware marks commands that are held
// back, yet report Succeeded, when the host was started without hardware.
struct Setter {
  uint32_t Code;
  std::string Record;
  std::vector<Request> Sent;
  int Succeeded, Failed;
  bool NeedsHardware = false;
};

std::vector<Setter> Setters() {
  const std::string Serial = "AB12" + std::string(28, '\0'), Long(40, 'L');
  const Request ReadOffset = {27, std::string(8, '\0')};
  // Where a 7 is sent on as 1, the value is a switch. Texts are fitted to the request: 39 stops at
  // the first zero and pads to 32 bytes, or cuts there. Where a row lists two requests, their
  // order counts. 131 with 4, 157 with 5 and 92 with 6.5 or NaN send nothing, but the first two
  // still report 1 while 92 reports -1.
  std::vector<Setter> Rows = {{28, "\7", {{2, "\1"}}, 1, -1},
                              {37, "\7", {{6, "\1"}}, 1, 1, true},
                              {38, "\0"s, {{7, "\0"s}}, 1, 1, true},
                              {39, "AB12\0x"s, {{8, Serial}}, 1, -1},
                              {39, Long, {{8, Long.substr(0, 32)}}, 1, -1},
                              {45, "\7", {ReadOffset, {28, "\1"}}, 0, 0},
                              {46, Pack(-900), {{26, Pack(-900)}, ReadOffset}, 0, -1},
                              {79, "\x85", {{48, "\x85\1"}}, 0, -1, true},
                              {162, "\x85", {{48, "\x85\0"s}}, 0, -1, true},
                              {87, "2.1", {{10, "\2\1"}}, 0, -1},
                              {89, "", {{51, "\0"s}}, 0, -1, true},
                              {90, "", {{52, "\x42\0"s}}, 0, -1, true},
                              {91, "\1", {{52, "\x42\x08"}, {52, "\x25\0"s}}, 0, -1},
                              {91, "\0"s, {{52, "\x25\x08"}}, 0, -1},
                              {92, Pack(2.25f), {{52, "\x42\x08"}, {52, "\x25\x40"}}, 0, -1},
                              {92, Pack(6.0f), {{52, "\x42\x08"}, {52, "\x25\xC0"}}, 0, -1},
                              {92, Pack(6.5f), {}, -1, -1},
                              {92, Pack(std::nanf("")), {}, -1, -1},
                              {93, "\1", {{52, "\x42\x08"}, {52, "\x3D\x20"}}, 0, -1, true},
                              {93, "\0"s, {{52, "\x3D\0"s}}, 0, -1, true},
                              {96, "\7", {{55, "\7"}}, 0, -1, true},
                              {126, Long, {{64, Long.substr(0, 16)}}, 0, 0},
                              {129, "\7", {{68, "\7"}}, 0, -1},
                              {131, Pack(2), {{7, "\0"s}, {70, "\1"}}, 1, 1, true},
                              {131, Pack(4), {}, 1, 1, true},
                              {157, Pack(1), {{7, "\1"}, {70, "\0"s}}, 1, 1, true},
                              {157, Pack(4), {{7, "\0"s}, {70, "\0"s}}, 1, 1, true},
                              {157, Pack(5), {}, 1, 1, true},
                              {158, "\7", {{84, "\1"}}, 1, 1, true},
                              {159, "\2", {{85, "\2"}}, 1, 1, true},
                              {160, "\7", {{86, "\1"}}, 1, 1, true},
                              {161, "\7", {{87, "\1"}}, 1, 1, true}};
  // Maps the library's command to the module's request. The float goes through unchanged, so one
  // value serves for each pair.
  const std::map<uint32_t, int32_t> OffsetRequests = {
      {54, 32}, {55, 33}, {56, 34}, {148, 75}, {58, 36}, {132, 71}, {151, 79}, {154, 82}, {57, 35},
      {74, 42}, {75, 43}, {76, 44}, {150, 74}, {78, 46}, {134, 69}, {153, 78}, {156, 81}, {77, 45}};
  for (const auto& [Code, Asked] : OffsetRequests) {
    Rows.push_back({Code, Pack(-1.5f), {{Asked, Pack(-1.5f)}}, 0, -1});
  }
  return Rows;
}

TEST(HardwareCommands, SettersReachTheirRequests) {
  DspHost Host;
  Host.Init();
  for (const Setter& Row : Setters()) {
    SCOPED_TRACE(Row.Code);
    std::vector<Request> Sent;
    Host.Hardware.OnCommand = [&](int32_t Code, uint8_t* Data, int32_t& Length) {
      // The expected row tells how many bytes to keep, and at() throws if the library sends more
      // requests than the row lists.
      const size_t Bytes = Row.Sent.at(Sent.size()).Data.size();
      Sent.push_back({Code, std::string(Data, Data + Bytes)});
      // 48 takes two bytes but answers with one.
      Length = Code == 48 ? 1 : int32_t(Bytes);
      return true;
    };
    EXPECT_EQ(Host.Send(Row.Code, Row.Record).Result, Row.Succeeded);
    EXPECT_EQ(Sent, Row.Sent);

    Host.Hardware.OnCommand = [](int32_t, uint8_t*, int32_t&) { return false; };
    EXPECT_EQ(Host.Send(Row.Code, Row.Record).Result, Row.Failed);
  }
}

TEST(HardwareCommands, OnlySomeAreHeldBackWithoutHardware) {
  DspHost Host;
  Host.Init(true);
  Host.Send(DspCmdSetHwLo, HwLoRecord{0, 7100000});
  EXPECT_TRUE(Host.Hardware.Calls.empty());
  for (const Setter& Row : Setters()) {
    Host.Hardware.Calls.clear();
    // Commands that do reach the module come back as Failed here, which tells them from those held
    // back, reported as Succeeded. Rows that send nothing leave the list of calls empty either
    // way.
    EXPECT_EQ(Host.Send(Row.Code, Row.Record).Result,
              Row.NeedsHardware ? Row.Succeeded : Row.Failed)
        << Row.Code;
    EXPECT_EQ(Host.Hardware.Calls.empty(), Row.NeedsHardware || Row.Sent.empty()) << Row.Code;
  }
}

TEST(HardwareCommands, GettersReplyOnlyAWholeAnswer) {
  const auto Zeros = [](size_t Count) { return std::string(Count, '\0'); };
  const auto Untouched = [](size_t Count) { return std::string(Count, DspHost::Filler); };
  const std::string Text(512, 'T'), Word = Pack(0x01020304);
  // Failed is the reply to an answer that is one byte short. Zeros and Untouched tell two outcomes
  // apart: either the library writes zeros over the caller's buffer, or it leaves the filler in
  // place.
  struct Getter {
    uint32_t Code;
    Request Answer;
    Reply Succeeded, Failed;
  };
  std::vector<Getter> Rows = {
      {27, {1, "\7"}, {1, "\7"}, {1, Zeros(1)}},
      {31, {5, Word}, {0, "\4"}, {0, Zeros(1)}},
      {40, {9, Text.substr(0, 32)}, {1, Text.substr(0, 32)}, {-1, Zeros(32)}},
      {52, {31, Text}, {1, Text}, {1, Zeros(512)}},
      {53, {30, Word}, {0, Word}, {0, Zeros(4)}},
      {80, {53, "\2\1"}, {0, "2.1"}, {-1, Untouched(3)}},
      {88, {11, "\3\4"}, {0, "3.4"}, {-1, Untouched(3)}},
      {97, {56, Word}, {0, Word}, {-1, Word}},
      {123, {60, Word}, {0, Word}, {-1, Untouched(4)}},
      {127, {63, Text.substr(0, 16)}, {0, Text.substr(0, 16)}, {-1, ""}},
      {128, {67, "\7"}, {0, "\1"}, {0, Zeros(1)}},
      {130, {66, "\xF3\x44"}, {0, "\3"}, {-1, Untouched(1)}},
      {139, {73, "\5\6"}, {0, "\5\6"}, {-1, Zeros(2)}},
      {140, {27, Pack(10, -20)}, {0, Pack(10, -20)}, {-1, Untouched(8)}}};
  const std::map<uint32_t, int32_t> OffsetRequests = {
      {59, 37}, {60, 38}, {61, 39}, {149, 76}, {63, 41}, {133, 72}, {152, 80}, {155, 83}, {62, 40}};
  for (const auto& [Code, Asked] : OffsetRequests) {
    Rows.push_back({Code, {Asked, Word}, {0, Word}, {-1, Zeros(4)}});
  }

  DspHost Host;
  Host.Init();
  for (const Getter& Row : Rows) {
    for (const int Missing : {0, 1}) {
      SCOPED_TRACE(Row.Code);
      Host.Hardware.OnCommand = [&](int32_t Code, uint8_t* Data, int32_t& Length) {
        // The whole answer is written even when one byte counts as missing, so Length is the one
        // sign that it is incomplete.
        std::ranges::copy(Row.Answer.Data, Data);
        Length = int32_t(Row.Answer.Data.size()) - Missing;
        return Code == Row.Answer.Code;
      };
      const Reply Answer = Host.Send(Row.Code), &Wanted = Missing ? Row.Failed : Row.Succeeded;
      EXPECT_EQ(Answer.Result, Wanted.Result);
      EXPECT_EQ(Answer.Bytes, Wanted.Bytes);
    }
  }
}

}  // namespace
}  // namespace noxa::test
