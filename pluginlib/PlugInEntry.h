// The body of a plug-in bundle's entry functions: each bundle exports its own "main_macho" and "HYXPluginMain"
// and hands the host's callback here.
#pragma once

#include <utility>

#include "hyx/AEffect.h"

namespace PluginLib {

// The new plug-in's record, or null for a host that does not answer the version query and for a plug-in that
// fails to initialise (it is deleted again). The effect owns itself from then on: the host's close deletes it.
template <class PlugIn, class... Args>
AEffect* createPlugIn(HyxHostCallback host, Args&&... args) {
    if (host == nullptr || host(nullptr, kHyxHostVersion, 0, 0, nullptr, 0) == 0) return nullptr;
    auto* plugIn = new PlugIn(host, std::forward<Args>(args)...);
    if (!plugIn->initialize()) {
        delete plugIn;
        return nullptr;
    }
    return plugIn->getAeffect();
}

}  // namespace PluginLib
