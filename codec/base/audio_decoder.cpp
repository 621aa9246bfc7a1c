/*
 * Gives decoders their shared start and end: the input stream is remembered on open and forgotten
 * on close.
 */
#include "codec/base/audio_decoder.h"

#include "codec/base/interface_ids.h"

namespace Korvandel {

AudioDecoder::AudioDecoder(FUnknown* hostObject) : hostObject_(Ref<FUnknown>::share(hostObject)) {}

AudioDecoder::~AudioDecoder() = default;

tresult AudioDecoder::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IAudioDecoder)) return handOut<IAudioDecoder>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult AudioDecoder::openInput(IHostByteStream* stream, IHostAttributeList*) {
    // Only the pointer is kept; no reference is added, so closeInput has none to drop.
    stream_ = stream;
    return ResultOk;
}

tresult AudioDecoder::closeInput() {
    stream_ = nullptr;
    return ResultOk;
}

}  // namespace Korvandel
