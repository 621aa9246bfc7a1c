// Entry functions of the decoder bundle: the host looks up "HYXPluginMain" first, then "main_macho".
#include "plugins/decoder/OssraDigitalDecoderPlugIn.h"

HYX_EXPORT AEffect* main_macho(HyxHostCallback host) {
  if (host == nullptr || host(nullptr, kHyxHostVersion, 0, 0, nullptr, 0) == 0) return nullptr;
  auto* plugIn = new ossra_decoder::OssraDigitalDecoderPlugIn(host);
  if (!plugIn->initialize()) {
    delete plugIn;
    return nullptr;
  }
  return plugIn->getAeffect();
}

HYX_EXPORT AEffect* HYXPluginMain(HyxHostCallback host) {
  return main_macho(host);
}
