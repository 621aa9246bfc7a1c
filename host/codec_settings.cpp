/*
 * Wraps one settings object of the codec module, held through two interfaces: one to store and
 * restore it whole, one to read and edit its parameters by name. State crosses as an attribute
 * list: restore and restoreBank pass one in, store returns a newly made one, and exportSettings
 * picks from such a list what an export needs. A parameter that cannot be set or read, or a failed
 * store, ends in HostError, while hasParameter and buildView answer with false or null.
 */
#include "host/codec_settings.h"

#include "codec/base/interface_ids.h"
#include "host/host_error.h"
#include "host/host_memory_stream.h"
#include "host/host_parameter.h"
#include "host/settings_file.h"

#include <cstring>

using namespace Korvandel;

namespace host {

CodecSettings::CodecSettings(CodecModule& module) : settings_(module.makeSettings()) {
    void* controller = nullptr;
    if (settings_->findInterface(iid::IPlugController, &controller) != ResultOk || !controller)
        throw HostError("the codec module's settings have no parameters");
    controller_ = Ref<IPlugController>(static_cast<IPlugController*>(controller));
}

// Null stands for an unknown name, so each caller chooses between an answer and an error. The
// pointer is lent, so it must not outlive the settings.
IHostParameter* CodecSettings::parameter(const std::string& name) {
    IHostParameter* found = nullptr;  // lent by the settings
    return controller_->parameterByName(name.c_str(), &found) == ResultOk ? found : nullptr;
}

bool CodecSettings::hasParameter(const std::string& name) { return parameter(name) != nullptr; }

void CodecSettings::setParameter(const std::string& name, const std::string& text) {
    IHostParameter* p = parameter(name);
    if (!p) throw HostError("the codec settings have no " + name);
    if (p->setString(text.c_str(), HostParameter::kNotifyController) == ResultOk) return;
    // The refusal text goes by name: anything but SampleRate is reported as a switch, so a
    // parameter with other values needs its own message here.
    if (name == "SampleRate") throw HostError("SampleRate takes 32 kHz, 44.1 kHz or 48 kHz, not " + text);
    throw HostError(name + " takes 0 or 1, not " + text);
}

std::string CodecSettings::parameterText(const std::string& name) {
    IHostParameter* p = parameter(name);
    if (!p) throw HostError("the codec settings have no " + name);
    char text[256] = {};
    int32_t size = sizeof text;
    if (p->getString(text, &size) != ResultOk) throw HostError("the codec settings do not show " + name);
    // The bounded length keeps the read inside the buffer even when the text fills all 256 bytes
    // without an end.
    return std::string(text, strnlen(text, sizeof text));
}

void CodecSettings::restore(HostAttributeList& attributes) { settings_->restoreSettings(&attributes); }

// The list made here holds the bank alone; AddWaveHeader and the sample rate are not named in it.
void CodecSettings::restoreBank(const std::vector<uint8_t>& bank) {
    Ref<HostMemoryStream> stream(new HostMemoryStream(bank));
    Ref<HostAttributeList> attributes(new HostAttributeList);
    const AttributeValue value = AttributeValue::ofObject(stream->unknown());
    attributes->set("AC3EncoderPreset", &value, 0);
    restore(*attributes);
}

Ref<IPlugView> CodecSettings::buildView(const char* name) {
    void* builder = nullptr;
    if (settings_->findInterface(iid::IViewBuilder, &builder) != ResultOk || !builder) return nullptr;
    Ref<IViewBuilder> views(static_cast<IViewBuilder*>(builder));
    IPlugView* view = nullptr;
    if (views->buildView(name, nullptr, &view) != ResultOk) return nullptr;
    return Ref<IPlugView>(view);
}

Ref<HostAttributeList> CodecSettings::store() {
    Ref<HostAttributeList> attributes(new HostAttributeList);
    if (settings_->storeSettings(attributes.get()) != ResultOk) throw HostError("the codec settings cannot be stored");
    return attributes;
}

// A missing key leaves its default: a list with only AddWaveHeader = 1 gives wave true, sampleRate
// 0, an empty bank and no originTime. Being optional, originTime tells a stored 0 from none.
ExportSettings exportSettings(const HostAttributeList& stored) {
    ExportSettings taken;
    if (const AttributeValue* wave = stored.find("AddWaveHeader")) taken.wave = wave->integer() != 0;
    if (const AttributeValue* rate = stored.find("AudioSampleRate")) taken.sampleRate = rate->real();
    if (const AttributeValue* bank = stored.find("AC3EncoderPreset"); bank && bank->isObject())
        taken.bank = streamBytes(bank->object());
    if (const AttributeValue* origin = stored.find("AudioOriginTime")) taken.originTime = origin->real();
    return taken;
}

}  // namespace host
