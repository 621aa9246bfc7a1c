// AudioCodecSettings: the base of a codec settings object, through which the host shows and edits a codec's
// export options. It serves the host's settings, controller and view-builder interfaces, keeps the codec's
// host parameters in a PValueContainer, has the host build the "Settings" view from the module's "skin.xml",
// and answers the host's questions for parameters by name.
//
// Life: made by the file handler with the handler's host creator (or null) -> the description is loaded at
// once -> host calls (store/restore, views, parameters) from its user-interface thread -> last reference
// dropped. References: one held on the creator and one on the skin builder; parameters as the container
// holds them; `parameterByName` lends, `buildView` and `newHostMemoryStream` hand out a reference.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_interfaces.h"
#include "codec/base/host_skin_builder.h"
#include "codec/base/plug_controller.h"
#include "codec/base/plug_view.h"
#include "codec/base/pvalue_container.h"
#include "codec/base/ref.h"

namespace Korvandel {

class IAudioCodecSettings : public FUnknown {
public:
    // Move the settings to and from the host's attribute list (borrowed for the call).
    virtual tresult storeSettings(IHostAttributeList* attributes) = 0;
    virtual tresult restoreSettings(IHostAttributeList* attributes) = 0;

protected:
    ~IAudioCodecSettings() = default;
};

class AudioCodecSettings : public FObject,
                           public IAudioCodecSettings,
                           public IPlugController,
                           public IPlugController2,
                           public IViewBuilder {
public:
    // The description name the module's "skin.xml" holds the "Settings" view under.
    static constexpr const char* kDescriptionName = "AudioCodecSettings";

    explicit AudioCodecSettings(IHostCreator* creator);

    KORVANDEL_FOBJECT_REFERENCES
    // IAudioCodecSettings, IPlugController, IPlugController2 and IViewBuilder, then FObject's rules.
    tresult findInterface(const TUID& iid, void** obj) override;

    // The base stores and restores nothing: ResultOk.
    tresult storeSettings(IHostAttributeList* attributes) override;
    tresult restoreSettings(IHostAttributeList* attributes) override;

    tresult parameterByName(const char* name, IHostParameter** parameter) override;
    tresult parameterChanged(IHostParameter* parameter, int32_t id) override;
    tresult reserved() override { return ResultFalse; }

    // "Settings", built by the host's skin builder from the loaded description.
    tresult buildView(const char* name, FUnknown* context, IPlugView** view) override;

    // The text of parameter `id` into `buffer` of `size` bytes, cut to fit and terminated; empty when there
    // is no such parameter. Returns the buffer.
    char* parameterText(int32_t id, char* buffer, int32_t size);
    void setParameterText(int32_t id, const char* text);
    // True when the host's skin builder has the "Settings" description for this object.
    bool requestSkin();
    // A new host memory stream carrying one reference for the caller, or null.
    IHostByteStream* newHostMemoryStream();

    PValueContainer& parameters() { return *parameters_; }
    IHostCreator* hostCreator() const { return creator_.get(); }  // borrowed; null without one

protected:
    ~AudioCodecSettings() override;

private:
    IPlugController* controller() { return this; }

    Ref<IHostCreator> creator_;
    Ref<IHostSkinBuilder> skinBuilder_;
    PValueContainer* parameters_;
};

}  // namespace Korvandel
