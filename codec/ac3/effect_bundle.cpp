#include "codec/ac3/effect_bundle.h"

#include "codec/ac3/plugin_call.h"
#include "codec/base/kstring.h"
#include "codec/base/module_entry.h"
#include "platform/bundle.h"

#include <string>

namespace {

EffectBundle gEncoderBundle("ZelvorOssraDigitalEncoder");
EffectBundle gDecoderBundle("ZelvorOssraDigitalDecoder");

}  // namespace

EffectBundle& encoderBundle() { return gEncoderBundle; }
EffectBundle& decoderBundle() { return gDecoderBundle; }

EffectBundle::EffectBundle(const char* name) { Korvandel::copyTerminated(name_, sizeof name_, name); }

EffectBundle::~EffectBundle() { unload(); }

bool EffectBundle::load() {
    if (bundle_) return false;
    auto* module = static_cast<plat::Bundle*>(Korvandel::moduleBundle);
    if (!module) return false;
    const std::string path = module->resourcePath(name_, "hyx");
    if (path.empty()) return false;
    bundle_ = plat::Bundle::create(path);
    if (!bundle_) return false;
    resourceMap_ = bundle_->openResourceMap();
    if (resourceMap_ <= 0 || !bundle_->loadExecutable()) {
        unload();
        return false;
    }
    return true;
}

void EffectBundle::unload() {
    if (!bundle_) return;
    bundle_->unloadExecutable();
    // Closed with the executable: a map left open would keep answering lookups for a plug-in that is gone.
    if (resourceMap_ > 0) plat::closeResourceMap(resourceMap_);
    resourceMap_ = 0;
    bundle_->release();
    bundle_ = nullptr;
}

HyxPluginEntry EffectBundle::findEntry() const {
    if (!bundle_) return nullptr;
    void* entry = bundle_->functionPointer("HYXPluginMain");
    if (!entry) entry = bundle_->functionPointer("main_macho");
    return reinterpret_cast<HyxPluginEntry>(entry);
}

AEffect* EffectBundle::openEffect(HyxHostCallback callback, intptr_t hostWord) {
    if (useCount_ == 0 && !load()) return nullptr;
    const HyxPluginEntry entry = findEntry();
    AEffect* effect = entry ? pluginCall([&] { return entry(callback); }) : nullptr;
    // The magic is the one proof that the record is what the dispatcher expects: without it nothing is
    // called, not even close.
    if (!effect || effect->magic != kHyxMagic) {
        if (useCount_ == 0) unload();
        return nullptr;
    }
    effect->hostReserved = hostWord;  // before the first call, so that every request finds its instance
    pluginCall([&] { return effect->dispatcher(effect, kHyxOpen, 0, 0, nullptr, 0.0f); });
    ++useCount_;
    return effect;
}

void EffectBundle::closeEffect(AEffect* effect) {
    if (!effect) return;
    pluginCall([&] { return effect->dispatcher(effect, kHyxClose, 0, 0, nullptr, 0.0f); });
    if (--useCount_ <= 0) {
        useCount_ = 0;
        unload();
    }
}
