// EffectBundle: one effect plug-in bundle that travels among the module's own bundle resources (type "hyx"),
// loaded with its first open instance and unloaded with its last.
//
// Sequence: openEffect (loads the bundle, opens its resource map, loads the executable, calls the entry
// function, checks the record, sends open) ... closeEffect (sends close; the last one unloads and closes the
// resource map). HyxEffect (hyx_effect.h) is the only caller. All from the host's threads, one at a time.
#pragma once

#include "hyx/AEffect.h"
#include "platform/resources.h"

#include <cstdint>

namespace plat {
class Bundle;
}

class EffectBundle {
public:
    static constexpr int32_t kNameBytes = 1024;

    explicit EffectBundle(const char* name);  // the bundle's name, also the resource name looked up
    EffectBundle(const EffectBundle&) = delete;
    EffectBundle& operator=(const EffectBundle&) = delete;
    ~EffectBundle();  // the module is going away: unloads (instances still open are not closed)

    // Finds the bundle among the module bundle's resources and loads it. False when one is held already or
    // any step fails (nothing is left held then).
    bool load();
    void unload();  // unloads the executable, closes the resource map and releases the bundle
    // The entry function: "HYXPluginMain", else "main_macho"; null when the executable exports neither.
    HyxPluginEntry findEntry() const;

    // A new plug-in instance: the entry record with `hostWord` in its host word, after the open call; null
    // when the bundle does not load, has no entry, the entry throws or answers null or a record without the
    // interface's magic. A failed first open leaves the bundle unloaded.
    AEffect* openEffect(HyxHostCallback callback, intptr_t hostWord);
    // Sends close (the plug-in deletes itself); the last instance unloads the bundle.
    void closeEffect(AEffect* effect);

    int32_t useCount() const { return useCount_; }
    bool isLoaded() const { return bundle_ != nullptr; }
    // The plug-in's resource map while loaded (the editor view switches to it around its calls), else 0.
    plat::ResourceFile resourceMap() const { return resourceMap_; }

private:
    char name_[kNameBytes];
    plat::Bundle* bundle_ = nullptr;
    int32_t useCount_ = 0;
    plat::ResourceFile resourceMap_ = 0;
};

// The module's two plug-in bundles, "ZelvorOssraDigitalEncoder" and "ZelvorOssraDigitalDecoder".
EffectBundle& encoderBundle();
EffectBundle& decoderBundle();
