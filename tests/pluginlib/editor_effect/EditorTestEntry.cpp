// Entry functions of the editor test effect's bundle, the same as those of the real plug-ins.
#include "pluginlib/PlugInEntry.h"
#include "tests/pluginlib/editor_effect/EditorTestEffect.h"

HYX_EXPORT AEffect* main_macho(HyxHostCallback host) {
    return PluginLib::createPlugIn<editor_test::EditorTestEffect>(host);
}

HYX_EXPORT AEffect* HYXPluginMain(HyxHostCallback host) { return main_macho(host); }
