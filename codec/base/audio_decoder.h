// A decoder reads a file into interleaved 16-bit PCM (IAudioDecoder). AudioDecoder is the module's base: it
// keeps the input stream and an optional host object and answers the defaults.
//
// Life: made by a handler -> openInput (stream borrowed until closeInput) -> readSamples / seekInput ... ->
// closeInput -> released. The host owns the stream and the attribute list.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_interfaces.h"
#include "codec/base/ref.h"

namespace Korvandel {

class IAudioDecoder : public FUnknown {
public:
    virtual tresult openInput(IHostByteStream* stream, IHostAttributeList* attributes) = 0;
    // ResultOk when the bytes start a stream this decoder reads, else ResultFalse.
    virtual tresult probeInput(const void* bytes, int32_t count) = 0;
    // Sample frames delivered, or -1 on failure.
    virtual int32_t readSamples(int16_t* samples, int32_t frames) = 0;
    // The position reached, in sample frames, or -1.
    virtual int64_t seekInput(int64_t frame) = 0;
    virtual tresult closeInput() = 0;

protected:
    ~IAudioDecoder() = default;
};

class AudioDecoder : public FObject, public IAudioDecoder {
public:
    explicit AudioDecoder(FUnknown* hostObject);  // one reference kept on a non-null object

    KORVANDEL_FOBJECT_REFERENCES
    tresult findInterface(const TUID& iid, void** obj) override;

    // Derived classes call these at the end of their own and answer their result.
    tresult openInput(IHostByteStream* stream, IHostAttributeList* attributes) override;
    tresult probeInput(const void*, int32_t) override { return ResultNotImplemented; }
    int32_t readSamples(int16_t*, int32_t) override { return -1; }
    int64_t seekInput(int64_t) override { return -1; }
    tresult closeInput() override;

    IHostByteStream* inputStream() const { return stream_; }

protected:
    ~AudioDecoder() override;

private:
    IHostByteStream* stream_ = nullptr;
    Ref<FUnknown> hostObject_;
};

}  // namespace Korvandel
