/*
 * Supplies the defaults of an encoder: it remembers the output stream between open and close and
 * takes no samples itself.
 */
#include "codec/base/audio_encoder.h"

#include "codec/base/interface_ids.h"

namespace Korvandel {

AudioEncoder::AudioEncoder(IHostCreator* creator) : creator_(Ref<IHostCreator>::share(creator)) {}

AudioEncoder::~AudioEncoder() = default;

tresult AudioEncoder::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IAudioEncoder)) return handOut<IAudioEncoder>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult AudioEncoder::openOutput(IHostByteStream* stream, IHostAttributeList*) {
    stream_ = stream;
    return ResultOk;
}

int32_t AudioEncoder::writeSamples(const int16_t*, int32_t) { return -1; }

tresult AudioEncoder::closeOutput() {
    // Only the pointer is cleared, since openOutput added no reference to the stream.
    stream_ = nullptr;
    return ResultOk;
}

}  // namespace Korvandel
