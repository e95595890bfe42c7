#pragma once

#include <span>
#include <vector>

#include "primitives/samples.h"
#include "tests/support/dsp_exports.h"
#include "tests/support/scripted_hardware.h"

namespace noxa::test {

inline constexpr RxTarget Rx0 = {0, 0};

/// Holds the script, which must outlive the library.
struct WithHardware {
  ScriptedHardware Hardware;
};

/// The built DSP library on a scripted hardware module, in a scratch folder of its own.
class DspHost : public WithHardware, public ScratchFolder, public DspExports {
 public:
  /// Loads both; a test may change the script before Init. The scripted module can stand in for a
  /// MIRUX only where Folder holds no real one.
  explicit DspHost(ProductId Model = ProductIdDrimo,
                   const std::filesystem::path& Folder = BinFolder(),
                   const std::filesystem::path& ModuleFolder = TestFolder() / "modules");

  void Init(bool NoHardware = false, bool EepromWriteEnable = false);

  /// Init, a configuration with these samples of each channel in a callback, channel 0 at Rate,
  /// Rx0, and Start. Takes half a second.
  void StartReceiving(int Rate = 192000, std::vector<int32_t> SamplesPerCallback = {12288},
                      StartRecord Start = {0, 0, 0, 1, AudioStreamOff});

  /// Replaces channel 0 and Rx0 with new ones, at once.
  void Reopen(int Rate);

  /// One IQ callback, on this thread.
  void Push(std::span<const Complex> Samples, int32_t Status = 0);

  /// One callback for each whole Count samples of the signal.
  void Feed(std::span<const Complex> Signal, size_t Count = InputBlockSamples);

  /// Feeds the signal and gives Rx0's audio as the recorder writes it.
  std::vector<Complex> Listen(std::span<const Complex> Signal, size_t Count = InputBlockSamples);

  /// Makes the scripted module of Other run on this host's script, for a host that outlives the
  /// host of that model: the library calls the module that it loaded last.
  void TakeOverModule(const DspHost& Other);

 private:
  void AttachTo(ProductId Module);

  ProductId Model;
  std::filesystem::path ModuleFolder;
};

/// Its 16 bits scaled to full scale 1, left in the real part and right in the imaginary part.
std::vector<Complex> ReadAudioRecording(const std::filesystem::path& Path);

}  // namespace noxa::test
