// An effect plug-in bundle loaded for a test the way the codec module loads one: the bundle, its resource map
// and its executable, the entry function "HYXPluginMain", else "main_macho".
#pragma once

#include <string>

#include "hyx/AEffect.h"
#include "platform/resources.h"

namespace plat {
class Bundle;
}

namespace ossra::test {

class PluginBundle {
public:
    explicit PluginBundle(const std::string& path);  // what fails to load fails the calling test
    ~PluginBundle();                                 // unloads the executable, closes the map, releases the bundle
    PluginBundle(const PluginBundle&) = delete;
    PluginBundle& operator=(const PluginBundle&) = delete;

    bool loaded() const { return m_loaded; }
    // Null when the executable is not loaded or exports neither entry function.
    HyxPluginEntry entry() const;
    plat::Bundle* bundle() const { return m_bundle; }
    plat::ResourceFile resourceMap() const { return m_map; }

private:
    plat::Bundle* m_bundle = nullptr;
    plat::ResourceFile m_map = 0;
    bool m_loaded = false;
};

// Whether the shared object at `path` is in the process (loaded by anyone).
bool imageLoaded(const std::string& path);

}  // namespace ossra::test
