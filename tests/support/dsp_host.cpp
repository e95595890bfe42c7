/*
 * Drives the DSP library through its commands while a scripted module plays the hardware.
 * Constructing a host loads both and hands the module this host's script. Init then starts the
 * library, StartReceiving goes on to a running receiver, and Push delivers samples through the
 * callback that the library left in the script. Listen wraps such a feed in a recording and reads
 * the audio back from the file.
 */
#include "tests/support/dsp_host.h"

#include <map>

#include "build_settings.h"

namespace noxa::test {
namespace {

void Require(bool Condition, const char* What) {
  if (!Condition) throw std::runtime_error(std::string(What) + " failed");
}

std::string ModuleFile(ProductId Model) {
  const std::map<ProductId, std::string> Names = {
      {ProductIdTorva, "TORVA"}, {ProductIdDrimo, "DRIMO"}, {ProductIdBexola, "BEXOLA"},
      {ProductIdPelko, "PELKO"}, {ProductIdGanto, "GANTO"}, {ProductIdMirux, "MIRUX"}};
  return "ExtIOmc_NOXA_" + Names.at(Model) + ".dll";
}

}  // namespace

// Once the module is loaded, the library's search for its bare name finds it.
DspHost::DspHost(ProductId Model, const std::filesystem::path& Folder,
                 const std::filesystem::path& ModuleFolder)
    : DspExports(Folder), Model(Model), ModuleFolder(ModuleFolder) {
  AttachTo(Model);
}

void DspHost::TakeOverModule(const DspHost& Other) { AttachTo(Other.Model); }

void DspHost::AttachTo(ProductId Module) {
  decltype(&AttachHardware) Attach = nullptr;
  // The module must stay loaded after this temporary object is gone, both for the call of Attach
  // and for the library to find it by name.
  Require(platform::SharedLibrary(ModuleFolder / ModuleFile(Module)).Bind(Attach, "AttachHardware"),
          "loading the scripted module");
  Attach(&Hardware);
}

void DspHost::Init(bool NoHardware, bool EepromWriteEnable) {
  char Version[DspVersionTextBytes];
  InitDspLib(Version, MakerVendorId, Model, "SN1", NoHardware, EepromWriteEnable, 0);
}

void DspHost::StartReceiving(int Rate, std::vector<int32_t> SamplesPerCallback, StartRecord Start) {
  Hardware.Confs = {SamplesPerCallback};
  Init();
  Require(Send(DspCmdGetHwConfDesc, 0).Result == 0, "reading the configuration");
  Require(Send(DspCmdSelectHwConf, 0).Result == 0, "selecting the configuration");
  Reopen(Rate);
  Send(DspCmdStart, Start);
}

void DspHost::Reopen(int Rate) {
  Hardware.Rate = Rate;
  // On the first call from StartReceiving no channel is open yet, so the result is not checked.
  // The new rate is set before the channel opens.
  Send(DspCmdCloseChannel, 0);
  // The open commands report success as 1, the configuration commands above as 0.
  Require(Send(DspCmdOpenChannel, OpenChannelRecord{0, 0}).Result == 1, "opening the channel");
  Require(Send(DspCmdOpenRx, OpenRxRecord{Rx0, 0, 0, 0}).Result == 1, "opening the receiver");
}

void DspHost::Push(std::span<const Complex> Samples, int32_t Status) {
  // Needs a callback, which is null until the library has registered one with the module. The
  // callback takes a pointer to mutable samples, hence the cast.
  Hardware.Callback(int32_t(Samples.size()), Status, 0, const_cast<Complex*>(Samples.data()));
}

void DspHost::Feed(std::span<const Complex> Signal, size_t Count) {
  // A rest shorter than Count is dropped: of 30000 samples in blocks of 12288, two blocks go out
  // and 5424 samples do not. Count must not be 0, or the span would never shrink.
  for (; Signal.size() >= Count; Signal = Signal.subspan(Count)) Push(Signal.first(Count));
}

std::vector<Complex> DspHost::Listen(std::span<const Complex> Signal, size_t Count) {
  RecHeaderRecord Header{};
  Header.Type = RecTypeAudio;
  Require(Send(DspCmdStartRecording, Header, u"heard000.wav").Result == 0, "recording");
  Feed(Signal, Count);
  Send(DspCmdStopRecording);
  return ReadAudioRecording("heard000.wav");
}

std::vector<Complex> ReadAudioRecording(const std::filesystem::path& Path) {
  constexpr size_t BlockAlignAt = 32, SamplesAt = 316;
  const std::string File = ReadFile(Path);
  const size_t FrameBytes = Unpack<uint16_t>(File, BlockAlignAt);
  std::vector<Complex> Audio;
  for (size_t At = SamplesAt; At < File.size(); At += FrameBytes) {
    // Left is the first 16 bits of a frame and right the last. In a mono frame of 2 bytes both are
    // the same sample, so the two parts are equal; in a stereo frame of 4, right starts at byte 2.
    // An incomplete last frame makes Unpack throw.
    const Complex Frame(Unpack<int16_t>(File, At), Unpack<int16_t>(File, At + FrameBytes - 2));
    Audio.push_back(Frame / 32768.0f);
  }
  return Audio;
}

}  // namespace noxa::test
