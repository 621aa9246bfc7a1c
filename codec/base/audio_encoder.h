// An encoder writes a file from interleaved 16-bit PCM (IAudioEncoder). AudioEncoder is the module's base: it
// keeps the output stream and the host creator and answers the defaults.
//
// Life: made by a handler -> openOutput (stream borrowed until closeOutput) -> writeSamples ... ->
// writeSamples(.., 0) to flush -> closeOutput -> released. The host owns the stream and the attribute list.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_interfaces.h"
#include "codec/base/ref.h"

namespace Korvandel {

class IAudioEncoder : public FUnknown {
public:
    virtual tresult openOutput(IHostByteStream* stream, IHostAttributeList* attributes) = 0;
    // A slot of the interface family that this module does not provide: answers ResultNotImplemented.
    virtual tresult reserved() = 0;
    // Sample frames taken, or -1 on failure; 0 frames flushes.
    virtual int32_t writeSamples(const int16_t* samples, int32_t frames) = 0;
    virtual tresult closeOutput() = 0;

protected:
    ~IAudioEncoder() = default;
};

class AudioEncoder : public FObject, public IAudioEncoder {
public:
    explicit AudioEncoder(IHostCreator* creator);  // one reference kept on a non-null creator

    KORVANDEL_FOBJECT_REFERENCES
    tresult findInterface(const TUID& iid, void** obj) override;

    // Derived classes call these at the end of their own and answer their result.
    tresult openOutput(IHostByteStream* stream, IHostAttributeList* attributes) override;
    tresult reserved() override { return ResultNotImplemented; }
    int32_t writeSamples(const int16_t* samples, int32_t frames) override;
    tresult closeOutput() override;

    IHostByteStream* outputStream() const { return stream_; }
    IHostCreator* hostCreator() const { return creator_.get(); }

protected:
    ~AudioEncoder() override;

private:
    IHostByteStream* stream_ = nullptr;
    Ref<IHostCreator> creator_;
};

}  // namespace Korvandel
