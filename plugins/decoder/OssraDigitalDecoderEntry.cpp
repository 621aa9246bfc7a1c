// Entry functions of the decoder bundle: the host looks up "HYXPluginMain" first, then "main_macho".
#include "pluginlib/PlugInEntry.h"
#include "plugins/decoder/OssraDigitalDecoderPlugIn.h"

HYX_EXPORT AEffect* main_macho(HyxHostCallback host) {
    return PluginLib::createPlugIn<ossra_decoder::OssraDigitalDecoderPlugIn>(host);
}

HYX_EXPORT AEffect* HYXPluginMain(HyxHostCallback host) { return main_macho(host); }
