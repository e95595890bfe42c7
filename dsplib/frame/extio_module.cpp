/*
 * Finds the hardware module that belongs to a model and binds its entries by name. Old bindings
 * are cleared first, so entries after a failure do nothing instead of calling an earlier module.
 */
#include "dsplib/frame/extio_module.h"

#include "platform/shared_library.h"

namespace noxa {
namespace {

constexpr struct {
  ProductId Model;
  const char* File;
} ModuleFiles[] = {
    {ProductIdTorva, "ExtIOmc_NOXA_TORVA.dll"},   {ProductIdDrimo, "ExtIOmc_NOXA_DRIMO.dll"},
    {ProductIdBexola, "ExtIOmc_NOXA_BEXOLA.dll"}, {ProductIdPelko, "ExtIOmc_NOXA_PELKO.dll"},
    {ProductIdGanto, "ExtIOmc_NOXA_GANTO.dll"},   {ProductIdMirux, "ExtIOmc_NOXA_MIRUX.dll"}};

platform::SharedLibrary LoadFileOf(uint16_t HwModel) {
  for (const auto& [Model, File] : ModuleFiles) {
    if (Model == HwModel) return platform::SharedLibrary(File);
  }
  // An unknown model gives an empty library, which the caller reports as NoModule.
  return {};
}

}  // namespace

int ExtIoModule::LoadExtIoModule(uint16_t HwModel) {
  *this = {};
  const platform::SharedLibrary Library = LoadFileOf(HwModel);
  if (!Library) return NoModule;

  // Counts down once for each name tried. If StartHW, the seventh, is missing, the result is -1 -
  // 7 = -8.
  int Missing = NoModule;
  const auto Bind = [&](auto& Target, const char* Name) {
    --Missing;
    return Library.Bind(Target.Function, Name);
  };
  // The && chain stops at the first missing name, so the order of the names fixes the error codes
  // and must not change.
  const bool All = Bind(InitHW, "InitHW") && Bind(OpenHW, "OpenHW") &&
                   Bind(GetHwConfNum, "GetHwConfNum") && Bind(GetHwConfInfo, "GetHwConfInfo") &&
                   Bind(SetHwConf, "SetHwConf") && Bind(GetHwConf, "GetHwConf") &&
                   Bind(StartHW, "StartHW") && Bind(StopHW, "StopHW") && Bind(CloseHW, "CloseHW") &&
                   Bind(GetHWSR, "GetHWSR") && Bind(SetHWLO, "SetHWLO") &&
                   Bind(GetHWLO, "GetHWLO") && Bind(SetCallbackNoxa, "SetCallbackNoxa") &&
                   Bind(Cmd_ExtIO, "Cmd_ExtIO");
  return All ? 0 : Missing;
}

}  // namespace noxa
