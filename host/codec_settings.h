// CodecSettings: the codec module's settings object as the host keeps it: made through the module's file
// handler, changed as the user changes it in the codec settings dialog, stored into an attribute list and
// restored from one (storeSettings / restoreSettings). The encoder bank travels with it: restoring settings
// hands their bank to the module's encoder, which the next export starts from.
//
// Life: made -> [restore] -> setParameter ... -> store; held through an export as the host's dialog holds it.
#pragma once

#include "codec/base/audio_codec_settings.h"
#include "codec/base/plug_view.h"
#include "codec/base/ref.h"
#include "host/codec_module.h"
#include "host/host_attribute_list.h"

#include <optional>
#include <string>
#include <vector>

namespace host {

using Korvandel::Ref;  // the module's holder of one counted reference

class CodecSettings {
public:
    // Throws HostError when the module makes no settings.
    explicit CodecSettings(CodecModule& module);

    // True for the settings object's own parameters ("AddWaveHeader", "SampleRate").
    bool hasParameter(const std::string& name);
    // Sets one from its text ("AddWaveHeader": 0, 1, Off, On; "SampleRate": one of its items, such as
    // "48 kHz") as the user's edit does; throws HostError for a text it does not take.
    void setParameter(const std::string& name, const std::string& text);
    // The text of one ("Off", "48 kHz"); throws HostError for a name the settings do not have.
    std::string parameterText(const std::string& name);

    void restore(HostAttributeList& attributes);
    // Hands an encoder program bank to the settings as the host does: restored from an attribute list.
    void restoreBank(const std::vector<uint8_t>& bank);
    // Throws HostError when the settings cannot be stored.
    Ref<HostAttributeList> store();
    // The view of that name ("Settings", "EncoderView"), or null when the settings build none.
    Ref<Korvandel::IPlugView> buildView(const char* name);

private:
    Korvandel::IHostParameter* parameter(const std::string& name);

    Ref<Korvandel::IAudioCodecSettings> settings_;
    Ref<Korvandel::IPlugController> controller_;
};

// What an export takes from stored settings: the header choice, the sample rate asked for (0 when the list
// names none) and the encoder bank (empty when it carries none).
struct ExportSettings {
    bool wave = false;
    double sampleRate = 0;
    std::vector<uint8_t> bank;
    std::optional<double> originTime;  // "AudioOriginTime": the time code the export's headers start from
};
ExportSettings exportSettings(const HostAttributeList& stored);

}  // namespace host
