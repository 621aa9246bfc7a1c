// Entry functions of the encoder bundle: the host looks up "HYXPluginMain" first, then "main_macho".
#include "pluginlib/PlugInEntry.h"
#include "plugins/encoder/OssraDigitalHyxPlugIn.h"

HYX_EXPORT AEffect* main_macho(HyxHostCallback host) {
    return PluginLib::createPlugIn<ossra_encoder::OssraDigitalHyxPlugIn>(host);
}

HYX_EXPORT AEffect* HYXPluginMain(HyxHostCallback host) { return main_macho(host); }
