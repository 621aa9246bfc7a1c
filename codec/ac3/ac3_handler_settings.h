// AC3HandlerSettings: the export options of AC-3 files in the host's codec settings dialog. Two host
// parameters, "AddWaveHeader" (id 100, a toggle: AC-3 in IEC 61937 bursts inside a WAVE file) and
// "SampleRate" (id 101, a list: "32 kHz", "44.1 kHz", "48 kHz"); two views, "Settings" (the host builds it
// from the module's "skin.xml") and "EncoderView" (the encoder plug-in's own editor); and the store and
// restore of all of it, with the encoder plug-in's whole program bank, through the host's attribute lists.
//
// Life: made by the file handler (makeSettings) on an encoder process -> host calls from its user-interface
// thread -> last reference dropped. The encoder process shares the one encoder plug-in instance with every
// encoder, so a bank restored here is the bank the next export starts with.
#pragma once

#include "codec/base/audio_codec_settings.h"
#include "codec/base/ref.h"

class AC3EncoderProcess;
class HyxEditorView;

class AC3HandlerSettings : public Korvandel::AudioCodecSettings {
public:
    static constexpr int32_t kWaveHeaderId = 100;
    static constexpr int32_t kSampleRateId = 101;

    // Takes over the caller's reference to `process`.
    AC3HandlerSettings(Korvandel::IHostCreator* creator, AC3EncoderProcess* process);

    // Writes "AC3EncoderPreset" (a memory stream with the encoder's bank), "AddWaveHeader", "AudioSampleSize",
    // "AudioSampleFormat" and "AudioSampleRate". ResultFailed (nothing written) without a memory stream.
    Korvandel::tresult storeSettings(Korvandel::IHostAttributeList* attributes) override;
    // Takes back what storeSettings wrote, and the time-stamp origin ("AudioOriginTime" with "MediaFrameRate"
    // and "MediaDropFrames"); absent keys change nothing.
    Korvandel::tresult restoreSettings(Korvandel::IHostAttributeList* attributes) override;
    // A new "SampleRate" reaches the encoder at once.
    Korvandel::tresult parameterChanged(Korvandel::IHostParameter* parameter, int32_t id) override;
    // "EncoderView", made on the first request and kept: every request answers the same view with one more
    // reference. Other names go to the base.
    Korvandel::tresult buildView(const char* name, Korvandel::FUnknown* context, Korvandel::IPlugView** view) override;

    // The sample rate of a "SampleRate" index: 0 32000, 2 48000, any other 44100.
    static float sampleRateOfIndex(int32_t index);

protected:
    ~AC3HandlerSettings() override;

private:
    Korvandel::Ref<AC3EncoderProcess> process_;
    Korvandel::Ref<HyxEditorView> encoderView_;
};
