// Entry functions of the test plug-in bundles, the same as those of the real plug-ins.
#include "TestEffect.h"
#include "pluginlib/PlugInEntry.h"

#ifndef TEST_EFFECT_ID
#define TEST_EFFECT_ID "ZtEf"
#endif

HYX_EXPORT AEffect* main_macho(HyxHostCallback host) {
    return PluginLib::createPlugIn<test_effect::TestEffect>(host, true, hyxFourCC(TEST_EFFECT_ID));
}

HYX_EXPORT AEffect* HYXPluginMain(HyxHostCallback host) { return main_macho(host); }
