/*
 * Switches resource map and port for the lifetime of one stack object and carries the drawing
 * settings from call to call in the shared state.
 */
#include "codec/ac3/plugin_port_state.h"

#include "platform/window.h"

PluginPortSwitch::PluginPortSwitch(PluginPortState& state) : state_(state), previousPort_(plat::currentPort()) {
    if (state_.resFile > 0) {
        previousResFile_ = plat::currentResourceFile();
        plat::useResourceFile(state_.resFile);
    }
    plat::Port& port = state_.window->port();
    plat::setCurrentPort(&port);
    // Before the first capture the port keeps its own settings.
    if (state_.saved) port.state() = state_.drawing;
}

PluginPortSwitch::~PluginPortSwitch() {
    state_.saved = 1;
    state_.drawing = state_.window->port().state();
    plat::setCurrentPort(previousPort_);
    if (previousResFile_ > 0) plat::useResourceFile(previousResFile_);
}
