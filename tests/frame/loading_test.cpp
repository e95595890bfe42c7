/*
 * Checks how the library is loaded and left: which module and audio library it picks up, whether
 * it keeps the caller's floating-point mode, and whether the process can exit while callbacks run.
 * BareLibrary provides a folder with just two files, to which a test adds what it wants found.
 */
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <thread>

#include "tests/support/dsp_host.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

/// A copy of the library and of the decoder that it imports, and nothing else.
class BareLibrary : public ScratchFolder {
 public:
  BareLibrary() {
    for (const char* Name : {"NOXA_DspLib.so", "drmdwt.so"}) fs::copy(BinFolder() / Name, Path());
  }
};

TEST(Loading, EachModelFindsItsModuleBesideTheLibrary) {
  const BareLibrary Copy;
  fs::copy(TestFolder() / "modules", Copy.Path());
  for (const ProductId Model : {ProductIdTorva, ProductIdDrimo, ProductIdBexola, ProductIdPelko,
                                ProductIdGanto, ProductIdMirux}) {
    DspHost Host(Model, Copy.Path(), Copy.Path());
    Host.Init();
    EXPECT_EQ(Host.Send(DspCmdGetHwStatus).As<uint32_t>(), 0u) << Model;
    EXPECT_EQ(Host.Hardware.Calls.at(0), "InitHW") << Model;
  }
}

TEST(Loading, RunsWithoutTheAudioServer) {
  const BareLibrary Copy;
  const auto Console = [&] {
    DspExports Dsp(Copy.Path());
    testing::internal::CaptureStdout();
    Dsp.InitDspLib(nullptr, 0, 0, "", 1, 0, 0);
    EXPECT_EQ(Dsp.Send(DspCmdStart, StartRecord{0, 0, 1, 1, 0}).Result, 0);
    return testing::internal::GetCapturedStdout();
  };
  EXPECT_EQ(Console(), "Unable to load dynamic library\n");
  // A library with the right name but without the audio functions gets past loading and fails at
  // the lookup.
  fs::copy(TestFolder() / "modules/ExtIOmc_NOXA_TORVA.so", "libnoxa_audio.so");
  EXPECT_EQ(Console(), "Unable to get function address\n");
}

TEST(Loading, AMiruxKeepsUnequalShares) {
  const BareLibrary Copy;
  DspHost Host(ProductIdMirux, Copy.Path());
  Host.StartReceiving(192000, {24576, 12288});
  // Channel 0 gets 24576 of the 36864 samples, two blocks of 12288, and each becomes 3072 frames
  // at a quarter of the rate.
  EXPECT_EQ(Host.Listen(std::vector<Complex>(3 * 12288), 3 * 12288).size(), 2 * 3072u);
}

TEST(Loading, TheHostsFloatingPointModeIsLeftAsItWas) {
  DspHost Host;
  Host.StartReceiving();
  const std::vector<Complex> Silence(12288);
  const unsigned Before = _mm_getcsr();
  // Division by zero and invalid operations are left unmasked, so the logarithm of 0 would end the
  // process if it ran in the caller's mode.
  const unsigned Trapping = _MM_MASK_INEXACT | _MM_MASK_DENORM | _MM_ROUND_UP;
  _mm_setcsr(Trapping);
  Host.Push(Silence);
  Host.Send(DspCmdGetChannelSpectrum, 0);  // the logarithm of 0
  const unsigned After = _mm_getcsr();
  _mm_setcsr(Before);
  EXPECT_EQ(After, Trapping);
}

TEST(LoadingDeathTest, AHostMayExitWhileBlocksFlow) {
  const ScratchFolder Parent;
  const auto ExitWhileRunning = [&] {
    // std::exit() destroys no local objects, so temporary files of the child would stay behind.
    // Inside Parent they go when the test ends.
    setenv("TMPDIR", Parent.Path().c_str(), 1);
    DspHost Host;
    Host.StartReceiving(192000, {12288}, {1, 0, 0, 1, AudioStreamOff});
    std::thread([&] {
      for (const std::vector<Complex> Block(12288);;) Host.Push(Block, 1);
    }).detach();
    Eventually([&] { return Host.Send(DspCmdGetHwCallbackStatus).As<int>() == 1; });
    std::exit(0);
  };
  EXPECT_EXIT(ExitWhileRunning(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace noxa::test
