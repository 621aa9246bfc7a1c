/*
 * Loads the codec bundle, finds the audio file handler in its plug-in factory and makes encoders,
 * decoders and settings from it. The constructor either ends with a handler attached to the host
 * or throws; close undoes its steps in reverse. Objects from the make methods run code of the
 * loaded module, so release them before the CodecModule is destroyed.
 */
#include "host/codec_module.h"

#include "codec/base/interface_ids.h"
#include "codec/base/plugin_factory.h"
#include "host/host_error.h"
#include "platform/bundle.h"

#include <filesystem>
#include <string_view>

using namespace Korvandel;

namespace host {

CodecModule::CodecModule(const std::string& bundlePath) : creator_(new HostCreator) {
    bundle_ = plat::Bundle::create(bundlePath);
    if (!bundle_) throw HostError("no codec module at " + bundlePath);
    if (!bundle_->loadExecutable()) {
        // Copied before the release, after which the bundle can no longer be asked.
        const std::string why = bundle_->loadError();
        bundle_->release();
        throw HostError("cannot load the codec module: " + why);
    }
    auto entry = reinterpret_cast<bool (*)(void*)>(bundle_->functionPointer("bundleEntry"));
    exit_ = reinterpret_cast<bool (*)()>(bundle_->functionPointer("bundleExit"));
    auto getFactory = reinterpret_cast<IPluginFactory2* (*)()>(bundle_->functionPointer("GetPluginFactory"));
    if (!entry || !exit_ || !getFactory) {
        // bundleEntry has not run yet, so close must not call bundleExit. The close is explicit
        // because a constructor that throws never reaches the destructor.
        exit_ = nullptr;
        close();
        throw HostError(bundlePath + " is not a codec module");
    }
    entry(bundle_);
    factory_ = Ref<IPluginFactory2>(getFactory());
    ClassInfo info{};
    // Takes the first class of the category that also yields an instance; one that fails is passed
    // over. A null factory ends the loop at once and leaves handler_ empty.
    for (int32_t i = 0; factory_ && i < factory_->classCount(); ++i) {
        if (factory_->describeClass(i, &info) != ResultOk || std::string_view(info.category) != "AudioFileHandler")
            continue;
        void* object = nullptr;
        if (factory_->makeInstance(info.cid, iid::IAudioFileHandler, &object) == ResultOk) {
            handler_ = Ref<IAudioFileHandler>(static_cast<IAudioFileHandler*>(object));
            break;
        }
    }
    if (!handler_) {
        close();
        throw HostError(bundlePath + " offers no audio file handler");
    }
    handler_->attachHost(creator_->unknown());
}

CodecModule::~CodecModule() { close(); }

void CodecModule::close() {
    if (handler_) handler_->detachHost();
    // Handler and factory go before bundleExit and the unloading, since releasing them still calls
    // into the module.
    handler_ = Ref<IAudioFileHandler>();
    factory_ = Ref<IPluginFactory2>();
    if (exit_) exit_();
    exit_ = nullptr;
    if (bundle_) {
        bundle_->unloadExecutable();
        bundle_->release();
    }
    // With the pointers cleared, a second close does nothing.
    bundle_ = nullptr;
}

Ref<IAudioEncoder> CodecModule::makeEncoder() {
    Ref<IAudioEncoder> encoder(handler_->makeEncoder());
    if (!encoder) throw HostError("the codec module makes no encoder (is its encoder plug-in missing?)");
    return encoder;
}

Ref<IAudioDecoder> CodecModule::makeDecoder() {
    Ref<IAudioDecoder> decoder(handler_->makeDecoder());
    if (!decoder) throw HostError("the codec module makes no decoder (is its decoder plug-in missing?)");
    return decoder;
}

Ref<IAudioCodecSettings> CodecModule::makeSettings() {
    Ref<IAudioCodecSettings> settings(handler_->makeSettings());
    if (!settings) throw HostError("the codec module makes no settings (is its encoder plug-in missing?)");
    return settings;
}

std::string defaultCodecBundle() {
    std::error_code error;
    // A program at /opt/ac3/bin/ac3host gives /opt/ac3/bundles/AC3FileCodec.bundle. If the link
    // cannot be read the path is empty, and the result is relative to the working directory.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (program.parent_path().parent_path() / "bundles" / "AC3FileCodec.bundle").string();
}

}  // namespace host
