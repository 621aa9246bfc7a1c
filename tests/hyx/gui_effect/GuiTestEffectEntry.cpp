// Entry functions of the test bundles.
#include "GuiTestEffect.h"

HYX_EXPORT AEffect* main_macho(HyxHostCallback host) {
    // The version is asked with a null effect because none exists yet; an answer of 0 refuses
    // loading.
    if (!host || host(nullptr, kHyxHostVersion, 0, 0, nullptr, 0) == 0) return nullptr;
    return (new gui_effect::GuiTestEffect(host))->getAeffect();
}

HYX_EXPORT AEffect* HYXPluginMain(HyxHostCallback host) { return main_macho(host); }
