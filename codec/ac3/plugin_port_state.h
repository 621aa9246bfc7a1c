// PluginPortState: the drawing environment of an effect plug-in's editor in the overlay window that carries
// it. The plug-in's port settings (pen, colours, text) and its resource map are made current for each call
// into its editor and the host's are made current again afterwards, so that neither disturbs the other.
//
// One state per overlay; a PluginPortSwitch lives on the stack for one call. Main (event) thread.
#pragma once

#include "platform/port.h"
#include "platform/resources.h"

#include <cstdint>

namespace plat {
class Window;
}

struct PluginPortState {
    plat::Window* window = nullptr;  // the overlay window; borrowed from the overlay
    plat::DrawingState drawing;      // the plug-in's settings, as its last call left them
    plat::ResourceFile resFile = 0;  // the plug-in bundle's resource map; 0: none to switch to
    int32_t saved = 0;               // 1 once the plug-in's settings were captured
};

// Enter: the plug-in's resource map and the overlay's port become current, and the port takes the plug-in's
// settings of its last call. Leave (the destructor, so also when the call throws): the port's settings are
// captured for the next call, and the host's port and resource map are current again.
class PluginPortSwitch {
public:
    explicit PluginPortSwitch(PluginPortState& state);
    PluginPortSwitch(const PluginPortSwitch&) = delete;
    PluginPortSwitch& operator=(const PluginPortSwitch&) = delete;
    ~PluginPortSwitch();

private:
    PluginPortState& state_;
    plat::Port* previousPort_;
    plat::ResourceFile previousResFile_ = 0;  // 0: unchanged
};
