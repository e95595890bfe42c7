#include "tests/extio/extio_host.h"

namespace noxa::test {
namespace {

using ExtIoCommands = ExtIoHost;

TEST_F(ExtIoCommands, FixedAnswersSendNothingAndWriteNoMoreThanTheirs) {
  Prepare(0);
  const struct {
    int32_t Code;
    bool Ok;
    int32_t Length;
    sim::Bytes Written{};
  } Cases[] = {{1, true, 1, {0}},
               {2, true, 1, {0}},
               {4, true, 8, sim::Bytes(8)},
               {5, true, 4, {80, 0, 0, 0}},
               {30, true, 4, {0, 16, 0, 0}},
               {49, false, 0, {1, 0, 0, 0}},
               {50, true, 1, {0}},
               {52, true, 2},
               {57, true, 4},
               {58, true, 0x0707070F},
               {59, true, 0x0707070F},
               {60, true, 4},
               {61, true, 1},
               {63, true, 16},
               {64, true, 16},
               {65, true, 3, {0, 0, 18}},
               {66, true, 2},
               {73, true, 2},
               {0x400, false, 0},
               {-1, false, 0},
               {0, false, 0},
               {12, false, 0},
               {47, false, 0},
               {62, false, 0},
               {67, false, 0},
               {68, false, 0},
               {77, false, 0},
               {88, false, 0},
               {0x500, false, 0}};
  for (const auto& Case : Cases) {
    sim::Bytes Expected = Case.Written;
    Expected.resize(20, 7);
    const Reply Answer = Command(Case.Code, sim::Bytes(20, 7));
    EXPECT_EQ(std::tie(Answer.Ok, Answer.Length, Answer.Data),
              std::tie(Case.Ok, Case.Length, Expected))
        << "command " << Case.Code;
  }
  EXPECT_EQ(Sent(), Lines());
}

TEST_F(ExtIoCommands, TheModuleAndTheDeviceTellWhatTheyAre) {
  std::string Info =
      "ExtIO_NOXAmc_MIRUX_v0_18beta.dll\n122.88MHz/98.304MHz variable system clock oscillator for "
      "group A, group B implementations\n\t at rates 1x192kS, 1x384kS, 1x1536kS, 1x3072kS, "
      "1x6144kS\n122.88MHz fixed system clock oscillator for group C, D implementations\n\t at "
      "rates 1x12288kS, 1x24576kS\n";
  Info.resize(512);
  EXPECT_EQ(Command(31, sim::Bytes(512, 7)).Data, sim::Bytes(Info.begin(), Info.end()));

  Prepare(0);
  EXPECT_EQ(Command(53, {0, 0}).Data, (sim::Bytes{1, 2}));
  Receiver->Inject({sim::FaultKind::Shorten});
  EXPECT_FALSE(Command(53, {0, 0}).Ok);
  EXPECT_EQ(LastError(), 36);
}

TEST_F(ExtIoCommands, MissingArgumentsDoNoHarm) {
  Prepare(0);
  for (const int32_t Code : {3, 7, 8, 26, 29, 31, 0x200}) {
    EXPECT_FALSE(Cmd_ExtIO(Code, nullptr, nullptr)) << Code;
  }
  EXPECT_FALSE(StartHW(nullptr));
  EXPECT_EQ(GetHWLO(16), 0);
  EXPECT_EQ(Sent(), Lines());
}

}  // namespace
}  // namespace noxa::test
