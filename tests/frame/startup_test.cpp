/*
 * Drives the DSP library through its exported commands and checks start-up, shutdown and the
 * reporting of failures. DspHost puts a scripted module behind the library: Hardware.Calls logs
 * what reaches it, while OnCommand and the result fields decide what it answers. DspExports alone
 * serves the tests that run without a module. Failures show up as bits, in the result of the start
 * command or in the status that HwStatus reads.
 */
#include <gtest/gtest.h>

#include "tests/support/dsp_host.h"

namespace noxa::test {
namespace {

using Calls = std::vector<std::string>;
using namespace std::literals;

// The third field works in reverse: 0 starts the hardware and 1 leaves it alone.
constexpr StartRecord WithHardwareStart = {0, 0, 0, 1, AudioStreamOff};
constexpr StartRecord WithoutHardwareStart = {0, 0, 1, 1, AudioStreamOff};

uint32_t HwStatus(DspExports& Dsp) { return Dsp.Send(DspCmdGetHwStatus).As<uint32_t>(); }

TEST(Startup, WithoutIdsNothingIsOpened) {
  DspExports Dsp;
  char Version[16];
  EXPECT_EQ(Dsp.InitDspLib(Version, 0, 0, nullptr, 0, 0, 0), 0);
  EXPECT_STREQ(Version, "2.0.3");
  EXPECT_EQ(Dsp.GetIppError(), 0);
  EXPECT_EQ(HwStatus(Dsp), 0u);
}

TEST(Startup, OpensStartsAndClosesTheHardwareInOrder) {
  DspHost Host;
  std::string Selection;
  Host.Hardware.OnCommand = [&](int32_t Command, uint8_t* Data, int32_t& Length) {
    // The selection holds both ids, low byte first, and then at most 32 characters of the serial
    // with no terminator, 36 bytes here.
    if (Command == 29) Selection.assign(reinterpret_cast<char*>(Data), Length);
    if (Command == 11) std::tie(Data[0], Data[1], Length) = std::tuple(uint8_t{12}, uint8_t{3}, 2);
    return true;
  };
  const std::string LongSerial(40, 'S');
  Host.InitDspLib(nullptr, 0x1234, 0x0618, LongSerial.c_str(), 0, 0, 0);
  EXPECT_EQ(Selection, "\x34\x12\x18\x06" + LongSerial.substr(0, 32));
  // The octal escape takes exactly three digits, so the 1 after it is text. With its zero padding
  // the reply has 8 + 1 + 3 + 52 = 64 bytes.
  EXPECT_EQ(Host.Send(DspCmdGetHwName).Bytes, "SCRIPTED\0001.3"s + std::string(52, '\0'));

  Host.Send(DspCmdGetHwConfDesc, 0);
  Host.Send(DspCmdSelectHwConf, 0);
  // This frequency lies above INT32_MAX, so passing it through a signed 32-bit value would change
  // the numbers logged below.
  Host.Send(DspCmdSetHwLo, HwLoRecord{0, 3'000'000'000});
  const Reply Started = Host.Send(DspCmdStart, WithHardwareStart);
  EXPECT_EQ(Started.Result, 0);
  EXPECT_EQ(Started.Bytes, Pack(StartReply{"SCRIPTED", "1.3"}));
  Host.Send(DspCmdStop);
  Host.Send(DspCmdStop);
  Host.Send(DspCmdShutdown);
  // Two stop commands lead to a single StopHW, and StartHW receives the frequency that was set
  // before the start.
  EXPECT_EQ(Host.Hardware.Calls, (Calls{"InitHW", "Cmd_ExtIO 54", "Cmd_ExtIO 29", "OpenHW",
                                        "Cmd_ExtIO 11", "SetHwConf 0", "SetHWLO 0 3000000000",
                                        "StartHW 3000000000", "StopHW", "CloseHW"}));

  Host.Hardware.Calls.clear();
  // Started this way, the library skips command 29, so the module gets no selection.
  Host.Init(false, true);
  EXPECT_EQ(Host.Hardware.Calls, (Calls{"InitHW", "Cmd_ExtIO 54", "OpenHW", "Cmd_ExtIO 11"}));
}

TEST(Startup, StatusTellsWhatFailed) {
  constexpr int Unreadable = 99;
  const struct {
    bool Init;
    int SampleType;
    bool Open;
    int Answer;  // the open error or the version
    uint32_t Status;
  } Cases[] = {{true, 7, true, 0, 0x00},          {false, 7, true, 0, 0x01},
               {true, 3, true, 0, 0x02},          {true, 7, true, Unreadable, 0xFFFFFFFF},
               {true, 7, false, -1, 0x04},        {true, 7, false, -2, 0x24},
               {true, 3, false, -3, 0x86},        {true, 7, false, -6, 0x05},
               {true, 7, false, Unreadable, 0x04}};
  DspHost Host;
  for (const auto& Case : Cases) {
    Host.Hardware.InitResult = Case.Init;
    Host.Hardware.SampleType = Case.SampleType;
    Host.Hardware.OpenResult = Case.Open;
    // Answer serves two questions: command 3 takes it as a four-byte open error and command 11 as
    // a two-byte version. The value 99 makes every command fail instead.
    Host.Hardware.OnCommand = [&](int32_t Command, uint8_t* Data, int32_t& Length) {
      Length = Command == 3 ? 4 : Command == 11 ? 2 : 0;
      std::memcpy(Data, &Case.Answer, Length);
      return Case.Answer != Unreadable;
    };
    // One host runs all cases, so Init must also replace the status of the case before. Causes
    // combine as bits: sample type 3 gives 0x02, a failed open 0x04 and error -3 another 0x80,
    // together 0x86.
    Host.Init();
    EXPECT_EQ(HwStatus(Host), Case.Status);
  }
}

TEST(Startup, RunsOnWithoutAModule) {
  for (const uint16_t Model : {uint16_t{1553}, uint16_t{1600}, uint16_t{ProductIdBexola}}) {
    DspExports Dsp;
    Dsp.InitDspLib(nullptr, 1, Model, "", 0, 0, 0);
    EXPECT_EQ(HwStatus(Dsp), 0x05u);
    EXPECT_EQ(Dsp.Send(DspCmdGetHwConfCount).Result, 0);
    EXPECT_EQ(Dsp.Send(DspCmdGetHwConfDesc, 0).Result, -1);
    EXPECT_EQ(Dsp.Send(DspCmdSelectHwConf, 0).Result, -1);
    EXPECT_EQ(Dsp.Send(DspCmdOpenChannel, OpenChannelRecord{0, 0}).Result, -1);
    EXPECT_EQ(Dsp.Send(DspCmdStart, WithHardwareStart).Result, 0x10);
  }
}

TEST(Startup, EntriesAfterAMissingOneStayUnbound) {
  DspHost Host(ProductIdPelko, BinFolder(), TestFolder() / "incomplete");
  Host.Init();
  // Without the later entries no command can be sent and no callback is set, yet the module is
  // still initialised and opened. Its version stays unknown, which gives the same status as an
  // unreadable one.
  EXPECT_EQ(Host.Hardware.Calls, (Calls{"InitHW", "OpenHW"}));
  EXPECT_EQ(Host.Hardware.Callback, nullptr);
  EXPECT_EQ(HwStatus(Host), 0xFFFFFFFF);
  EXPECT_EQ(Host.Send(DspCmdGetHwVersion).Result, -1);
}

TEST(Startup, ASecondStartKeepsWhatRuns) {
  DspHost Host;
  Host.StartReceiving();
  const Reply Again = Host.Send(DspCmdStart, WithoutHardwareStart);
  EXPECT_EQ(Again.Result, 0x08);
  EXPECT_EQ(Again.Bytes, "");
  // The second start asked for no hardware, but the stop must still reach what the first one
  // started.
  Host.Send(DspCmdStop);
  EXPECT_EQ(Host.Hardware.Calls.back(), "StopHW");
}

TEST(Startup, StartReportsWhatFailed) {
  DspHost Host;
  Host.Init();
  // The third field is 1, so no hardware start can add its own bit to 0x40.
  EXPECT_EQ(Host.Send(DspCmdStart, StartRecord{1, 250, 1, 1, AudioStreamOff}).Result, 0x40);
  Host.Send(DspCmdStop);
  EXPECT_EQ(Host.Send(DspCmdStart, WithHardwareStart).Result, 0x10) << "no configuration";
  EXPECT_EQ(Host.Hardware.Calls.back(), "StartHW 0");

  Host.Hardware.StartResult = false;
  Host.StartReceiving();
  EXPECT_EQ(HwStatus(Host), 0x10u);
}

TEST(Commands, UnknownCodesAndMissingBuffersDoNoHarm) {
  DspHost Host;
  Host.Init();
  for (const uint32_t Code : {0u, 14u, 41u, 64u, 73u, 163u, ~0u}) {
    std::string Data = "as sent";
    uint32_t OutSize = 9;
    // OutSize starts at 9 to show that the library really writes the 0. Code 41 is the one that
    // answers 1.
    EXPECT_EQ(Host.DecodeCmdDspLib(Code, Data.data(), &OutSize), Code == 41 ? 1 : 0);
    EXPECT_EQ(OutSize, 0u);
    EXPECT_EQ(Data, "as sent");
  }
  // A command that has to return data fails without a buffer, while one that returns none still
  // works.
  EXPECT_EQ(Host.DecodeCmdDspLib(DspCmdGetHwStatus, nullptr, nullptr), -1);
  EXPECT_EQ(Host.DecodeCmdDspLib(DspCmdStop, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace noxa::test
