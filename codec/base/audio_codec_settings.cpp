/*
 * Serves the host a codec's settings object: parameters kept in a container it owns, and one view
 * made by the host's skin builder. The constructor does the host work once, fetching the builder
 * and loading the view description; the view calls later rely on that builder and refuse when
 * there is none. Parameter calls go to the container, by name for the host's lookup and by id for
 * the text helpers. Storing, restoring and change notices are accepted with no effect unless a
 * derived class overrides them.
 */
#include "codec/base/audio_codec_settings.h"

#include "codec/base/interface_ids.h"
#include "codec/base/module_entry.h"

#include <cstring>

namespace Korvandel {

AudioCodecSettings::AudioCodecSettings(IHostCreator* creator) : creator_(Ref<IHostCreator>::share(creator)) {
    if (creator_) {
        void* made = nullptr;
        creator_->createObject(iid::IHostSkinBuilder, &made);
        skinBuilder_.reset(static_cast<IHostSkinBuilder*>(made));
    }
    parameters_ = new PValueContainer(creator_.get(), controller());
    // A description that does not load shows as requestSkin false and a "Settings" view that is not built.
    if (skinBuilder_) skinBuilder_->loadDescription(moduleBundle, "skin.xml");
}

// The container goes first, while the creator it was given is still held: members are released
// only after this body has run.
AudioCodecSettings::~AudioCodecSettings() { delete parameters_; }

tresult AudioCodecSettings::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IAudioCodecSettings)) return handOut<IAudioCodecSettings>(this, obj);
    if (sameId(iid, iid::IPlugController)) return handOut<IPlugController>(this, obj);
    if (sameId(iid, iid::IPlugController2)) return handOut<IPlugController2>(this, obj);
    if (sameId(iid, iid::IViewBuilder)) return handOut<IViewBuilder>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult AudioCodecSettings::storeSettings(IHostAttributeList*) { return ResultOk; }

tresult AudioCodecSettings::restoreSettings(IHostAttributeList*) { return ResultOk; }

tresult AudioCodecSettings::parameterByName(const char* name, IHostParameter** parameter) {
    if (!parameter) return ResultInvalidArgument;
    *parameter = parameters_->findByName(name);
    return *parameter ? ResultOk : ResultFalse;
}

tresult AudioCodecSettings::parameterChanged(IHostParameter*, int32_t) { return ResultOk; }

tresult AudioCodecSettings::buildView(const char* name, FUnknown*, IPlugView** view) {
    if (!view) return ResultInvalidArgument;
    *view = nullptr;
    // `*view` is already null here, so each refusal from here on leaves the caller without a stale
    // pointer.
    if (!skinBuilder_ || !name || std::strcmp(name, "Settings") != 0) return ResultFalse;
    IPlugView* built = nullptr;
    if (skinBuilder_->createView(kDescriptionName, controller(), &built) != ResultOk || !built) return ResultFalse;
    *view = built;
    return ResultOk;
}

char* AudioCodecSettings::parameterText(int32_t id, char* buffer, int32_t size) {
    if (!buffer || size < 1) return buffer;
    buffer[0] = '\0';
    if (IHostParameter* p = parameters_->findById(id)) {
        // The terminator's place depends on `size` and not on this copy: with 16 bytes and an
        // answer of 40, the last byte set is still buffer[15].
        int32_t capacity = size;  // the host may answer the size it needed
        p->getString(buffer, &capacity);
        buffer[size - 1] = '\0';
    }
    return buffer;
}

void AudioCodecSettings::setParameterText(int32_t id, const char* text) {
    if (!text) return;
    if (IHostParameter* p = parameters_->findById(id)) p->setString(text, 0);
}

bool AudioCodecSettings::requestSkin() {
    return skinBuilder_ && skinBuilder_->hasDescription(kDescriptionName, controller()) == ResultOk;
}

IHostByteStream* AudioCodecSettings::newHostMemoryStream() {
    if (!creator_) return nullptr;
    void* made = nullptr;
    creator_->createObject(cid::HostMemoryStream, &made);
    if (!made) return nullptr;
    // The object and its stream share one count: once the object's reference drops, the caller holds exactly
    // the creation's reference, through the stream, or nothing is left when the object has no stream.
    const Ref<FUnknown> object(static_cast<FUnknown*>(made));
    // The return value is made before `object` is destroyed, so the count goes from 1 to 2 and
    // back to 1.
    return findRef<IHostByteStream>(object.get(), iid::IHostByteStream).detach();
}

}  // namespace Korvandel
