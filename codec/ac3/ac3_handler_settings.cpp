/*
 * Moves the AC-3 export options between the host's dialog parameters, its attribute lists and the
 * encoder process. Storing takes a snapshot of the encoder's bank and the two parameters;
 * restoring loads the bank first, then applies the rate, the header toggle and the time origin,
 * each only when its key is present. A rate picked in the dialog goes straight to the encoder, and
 * the encoder's editor view is made on demand and kept. The process may be null, so each use of it
 * is guarded.
 */
#include "codec/ac3/ac3_handler_settings.h"

#include "codec/ac3/ac3_encoder_process.h"
#include "codec/ac3/hyx_editor_view.h"
#include "codec/base/attribute_value.h"
#include "codec/base/interface_ids.h"

#include <cmath>
#include <cstring>

using namespace Korvandel;

namespace {

// The null entry ends the list. The order must match the index constants below, since the
// parameter's integer is a position in this list.
const char* const kSampleRates[] = {"32 kHz", "44.1 kHz", "48 kHz", nullptr};
enum : int32_t { k32kHz = 0, k44kHz = 1, k48kHz = 2 };

constexpr double kDefaultFrameRate = 30.0;
constexpr int64_t kSampleSizeBits = 16;
constexpr int64_t kSampleFormat = 1;

// The value under the key, owned by the caller; false when the list does not have the key.
bool lookUp(IHostAttributeList* attributes, const char* key, AttributeValue& value) {
    return attributes->get(key, &value) == ResultOk;
}

void store(IHostAttributeList* attributes, const char* key, const AttributeValue& value) {
    attributes->set(key, &value, 0);
}

}  // namespace

AC3HandlerSettings::AC3HandlerSettings(IHostCreator* creator, AC3EncoderProcess* process)
    : AudioCodecSettings(creator), process_(process) {
    parameters().addToggleParameter(kWaveHeaderId, "AddWaveHeader", 0, 0);
    parameters().addListParameter(kSampleRateId, "SampleRate", kSampleRates, nullptr, 0);
}

AC3HandlerSettings::~AC3HandlerSettings() = default;

float AC3HandlerSettings::sampleRateOfIndex(int32_t index) {
    return index == k32kHz ? 32000.0f : index == k48kHz ? 48000.0f : 44100.0f;
}

tresult AC3HandlerSettings::storeSettings(IHostAttributeList* attributes) {
    if (!attributes) return ResultInvalidArgument;
    const Ref<IHostByteStream> bank(newHostMemoryStream());
    if (!bank) return ResultFailed;
    // Without a process the stream is still stored, with no bank written to it.
    if (process_) process_->savePreset(bank.get());
    store(attributes, "AC3EncoderPreset", AttributeValue::ofObject(bank.get()));  // the list holds its own

    IHostParameter* waveHeader = parameters().findById(kWaveHeaderId);
    IHostParameter* sampleRate = parameters().findById(kSampleRateId);
    // Any nonzero toggle is stored as 1, a missing parameter as 0.
    store(attributes, "AddWaveHeader", AttributeValue::ofInteger(waveHeader && waveHeader->getInt() ? 1 : 0));
    store(attributes, "AudioSampleSize", AttributeValue::ofInteger(kSampleSizeBits));
    store(attributes, "AudioSampleFormat", AttributeValue::ofInteger(kSampleFormat));
    store(attributes, "AudioSampleRate",
          AttributeValue::ofFloat(sampleRateOfIndex(sampleRate ? sampleRate->getInt() : k44kHz)));
    return ResultOk;
}

tresult AC3HandlerSettings::restoreSettings(IHostAttributeList* attributes) {
    if (!attributes) return ResultInvalidArgument;
    AttributeValue value;
    if (lookUp(attributes, "AC3EncoderPreset", value) && value.object() && process_) {
        if (const auto stream = findRef<IHostByteStream>(value.object(), iid::IHostByteStream))
            process_->loadPreset(stream.get());
    }
    // One value serves several lookups, so what it holds is given up before the next one fills it.
    value.dispose();
    if (lookUp(attributes, "AudioSampleRate", value)) {
        const double rate = value.real();
        // The encoder gets the stored rate even when the list has no such entry. For the list,
        // 48000.7 truncates to 48000 and selects index 2, while 96000 gives -1 and leaves the
        // selection alone.
        if (process_) process_->setRate(float(rate));
        const double whole = std::trunc(rate);  // NaN matches no rate
        const int32_t index = whole == 44100 ? k44kHz : whole == 48000 ? k48kHz : whole == 32000 ? k32kHz : -1;
        IHostParameter* sampleRate = parameters().findById(kSampleRateId);
        if (sampleRate && index >= 0) sampleRate->setInt(index, 0);
    }
    value.dispose();
    // Only an integer can turn the toggle on; a value of another kind sets it to 0.
    if (lookUp(attributes, "AddWaveHeader", value)) {
        if (IHostParameter* waveHeader = parameters().findById(kWaveHeaderId))
            waveHeader->setInt(value.isInteger() && value.integer() != 0 ? 1 : 0, 0);
    }
    value.dispose();
    // The frame rate and the drop flag are read only along with an origin. A missing frame rate
    // counts as 30, a missing drop flag as 0.
    if (lookUp(attributes, "AudioOriginTime", value)) {
        const double origin = value.real();
        AttributeValue frameRate, dropFrames;
        const double fps = lookUp(attributes, "MediaFrameRate", frameRate) ? frameRate.real() : kDefaultFrameRate;
        const int32_t drop = lookUp(attributes, "MediaDropFrames", dropFrames) && dropFrames.integer() > 0 ? 1 : 0;
        if (process_) process_->setOriginTime(origin, fps, drop);
    }
    return ResultOk;
}

tresult AC3HandlerSettings::parameterChanged(IHostParameter* parameter, int32_t id) {
    if (id == kSampleRateId && process_) {
        if (IHostParameter* sampleRate = parameters().findById(kSampleRateId))
            process_->setRate(sampleRateOfIndex(sampleRate->getInt()));
    }
    return AudioCodecSettings::parameterChanged(parameter, id);
}

tresult AC3HandlerSettings::buildView(const char* name, FUnknown* context, IPlugView** view) {
    if (!view || !process_ || !name || std::strcmp(name, "EncoderView") != 0)
        return AudioCodecSettings::buildView(name, context, view);
    // A failed creation leaves the member null, so the next request tries again.
    if (!encoderView_) encoderView_.reset(process_->makeEditorView());
    *view = encoderView_.get();
    if (!encoderView_) return ResultFalse;
    encoderView_->addReference();  // the caller's
    return ResultOk;
}
