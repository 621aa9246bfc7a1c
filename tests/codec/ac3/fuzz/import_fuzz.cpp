// libFuzzer target of the import path. Each input is a file's bytes: the frame parser walks every sync word in
// them, then the codec module's decoder imports them as the host does (probe, open, requests of a size taken
// from the input, a seek, more requests, close, a request after the close), with the real decoder plug-in.
// Nothing may read or write outside its buffers, and no request may answer more than it asked for.
#include "codec/ac3/ac3_frame_info.h"
#include "codec/base/kstring.h"
#include "host/codec_module.h"
#include "host/host_attribute_list.h"
#include "host/host_memory_stream.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Korvandel;

namespace {

host::CodecModule* gModule = nullptr;
// Held for the whole run: the decoder plug-in's executable stays loaded, as the fuzzer's coverage needs.
host::Ref<IAudioDecoder>* gKeeper = nullptr;

void check(bool condition) {
    if (!condition) std::abort();
}

// Every frame header the bytes hold, from an exact copy of them, so that a read past the end shows.
void parseFrames(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    String text;
    for (int32_t at = 0; at < int32_t(bytes.size());) {
        const int32_t i = AC3FrameInfo::findSync(bytes.data() + at, int32_t(bytes.size()) - at);
        if (i < 0) break;
        at += i;
        AC3FrameInfo info;
        const int32_t n = int32_t(bytes.size()) - at;
        info.parseHeader(bytes.data() + at, n);
        if (info.parse(bytes.data() + at, n) > 0) {
            info.infoText(text);
            check(info.channelCount() >= 1 && info.channelCount() <= 6);
            (void)info.originTime();
        }
        ++at;
    }
}

int64_t integer(host::HostAttributeList& list, const char* key) {
    const AttributeValue* value = list.find(key);
    return value ? value->integer() : 0;
}

void import(const uint8_t* data, size_t size) {
    host::Ref<IAudioDecoder> decoder = gModule->makeDecoder();
    host::Ref<host::HostMemoryStream> stream(new host::HostMemoryStream(std::vector<uint8_t>(data, data + size)));
    host::Ref<host::HostAttributeList> attributes(new host::HostAttributeList);
    decoder->probeInput(data, int32_t(size));
    if (decoder->openInput(stream.get(), attributes.get()) != ResultOk) {
        int16_t pcm[8];
        check(decoder->readSamples(pcm, 1) == -1);
        return;
    }
    const int64_t channels = integer(*attributes, "AudioChannels");
    check(channels >= 1 && channels <= 6);
    const int32_t request = 1 + int32_t(size * 2654435761u % 5000);
    std::vector<int16_t> pcm(size_t(request) * size_t(channels));
    int64_t delivered = 0;
    auto readAll = [&](int reads) {
        for (int r = 0; r < reads; ++r) {
            const int32_t n = decoder->readSamples(pcm.data(), request);
            check(n <= request);
            if (n <= 0) break;
            delivered += n;
        }
    };
    readAll(40);
    decoder->seekInput(int64_t(size % 7) * 1536 + int64_t(size % 1536));
    readAll(4);
    decoder->seekInput(0);
    readAll(2);
    decoder->closeInput();
    check(decoder->readSamples(pcm.data(), request) == -1);
    (void)delivered;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gModule = new host::CodecModule(CODEC_BUNDLE);
    gKeeper = new host::Ref<IAudioDecoder>(gModule->makeDecoder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseFrames(data, size);
    import(data, size);
    return 0;
}
