#include "host/audio_import.h"

#include "codec/base/attribute_value.h"
#include "host/audio_export.h"
#include "host/host_attribute_list.h"
#include "host/host_error.h"
#include "host/host_file_stream.h"
#include "host/pcm_output.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace Korvandel;

namespace host {

namespace {

constexpr int32_t kBlockFrames = 4096;

struct CodingMode {
    const char* text;           // as the stream description names it
    std::vector<int> front;     // before the LFE
    std::vector<int> surround;  // behind it
};

const CodingMode kModes[] = {
    {"Ch1, Ch2", {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT}, {}},
    {"1/0 (C)", {SF_CHANNEL_MAP_CENTER}, {}},
    {"2/0 (L, R)", {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT}, {}},
    {"3/0 (L, C, R)", {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER}, {}},
    {"2/1 (L, R, S)", {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT}, {SF_CHANNEL_MAP_REAR_CENTER}},
    {"3/1 (L, C, R, S)",
     {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER},
     {SF_CHANNEL_MAP_REAR_CENTER}},
    {"2/2 (L, R, SL, SR)",
     {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT},
     {SF_CHANNEL_MAP_SIDE_LEFT, SF_CHANNEL_MAP_SIDE_RIGHT}},
    {"3/2 (L, C, R, SL, SR)",
     {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER},
     {SF_CHANNEL_MAP_SIDE_LEFT, SF_CHANNEL_MAP_SIDE_RIGHT}},
};

AttributeValue attribute(HostAttributeList& list, const char* key) {
    const AttributeValue* value = list.find(key);
    return value ? *value : AttributeValue();
}

// The channels of a stream in the order the module delivers them (L R C LFE, then the surrounds), as
// libsndfile's channel ids, from its description ("AudioInfo": the line "Audio Coding Mode: ..."). Empty
// without a coding mode of `channels` channels.
std::vector<int> streamChannelMap(const std::string& audioInfo, int channels) {
    static const std::string kLabel = "Audio Coding Mode: ";
    const size_t at = audioInfo.find(kLabel);
    if (at != std::string::npos) {
        const size_t start = at + kLabel.size();
        const std::string line = audioInfo.substr(start, audioInfo.find('\n', start) - start);
        for (const CodingMode& mode : kModes) {
            const std::string text = mode.text;
            if (line != text && line != text + " LFE") continue;
            std::vector<int> map = mode.front;
            if (line != text) map.push_back(SF_CHANNEL_MAP_LFE);
            map.insert(map.end(), mode.surround.begin(), mode.surround.end());
            if (int(map.size()) == channels) return map;
        }
    }
    return {};
}

}  // namespace

ImportResult importAudio(CodecModule& module, const ImportRequest& request) {
    Ref<HostFileStream> stream(HostFileStream::open(request.input.c_str(), HostFileStream::ReadOnly));
    if (!stream) throw HostError("cannot read " + request.input + ": " + std::strerror(errno));
    Ref<IAudioDecoder> decoder = module.makeDecoder();
    Ref<HostAttributeList> attributes(new HostAttributeList);
    if (decoder->openInput(stream.get(), attributes.get()) != ResultOk)
        throw HostError(request.input + ": not an AC-3 file (no AC-3 frame at its start)");

    ImportResult result;
    result.channels = int(attribute(*attributes, "AudioChannels").integer());
    result.sampleRate = int(attribute(*attributes, "AudioSampleRate").real());
    const int64_t expected = attribute(*attributes, "MediaFrameCount").integer();
    const AttributeValue info = attribute(*attributes, "AudioInfo");
    const std::vector<int> map = streamChannelMap(info.text() ? info.text() : "", result.channels);

    try {
        prepareOutputs({request.output}, request.force);
        PcmOutput output(request.output, result.sampleRate, result.channels, map);
        std::vector<int16_t> block(size_t(kBlockFrames) * size_t(std::max(result.channels, 0)));
        for (int32_t n; (n = decoder->readSamples(block.data(), kBlockFrames)) != 0;) {
            if (n < 0) throw HostError(request.input + ": reading or decoding failed");
            output.write(block.data(), n);
            result.frames += n;
            if (request.progress && expected > 0)
                request.progress(std::min(1.0, double(result.frames) / double(expected)));
        }
        decoder->closeInput();
        output.close();
    } catch (...) {
        decoder->closeInput();
        throw;
    }
    return result;
}

}  // namespace host
