#include "host/audio_export.h"

#include "codec/base/attribute_value.h"
#include "host/host_attribute_list.h"
#include "host/host_error.h"
#include "host/host_file_object.h"
#include "host/host_file_stream.h"
#include "host/host_memory_stream.h"
#include "host/pcm_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

using namespace Korvandel;

namespace host {

namespace {

constexpr int32_t kBlockFrames = 4096;

// The name a WAVE export ends with, as the module renames it: cut at the last "." of the last component,
// then ".wav".
std::string wavePath(const std::string& path) {
    const size_t name = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const size_t dot = path.rfind('.');
    return path.substr(0, dot != std::string::npos && dot >= name ? dot : path.size()) + ".wav";
}

void removeAll(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

std::string openFailure(tresult result) {
    switch (result) {
        case ResultInvalidArgument: return "the codec module refuses this sample format";
        case ResultFalse: return "the codec module has no file to write the WAVE output to";
        default: return "the encoder cannot be prepared for this input";
    }
}

void set(HostAttributeList& list, const char* key, const AttributeValue& value) { list.set(key, &value, 0); }

}  // namespace

std::vector<std::string> exportOutputs(const ExportRequest& request) {
    std::vector<std::string> outputs{request.output};
    if (request.wave && wavePath(request.output) != request.output) outputs.push_back(wavePath(request.output));
    return outputs;
}

void prepareOutputs(const std::vector<std::string>& outputs, bool force) {
    for (const std::string& path : outputs) {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) continue;
        if (!force) throw HostError(path + " exists (--force replaces it)");
        if (std::filesystem::is_directory(path, error)) throw HostError(path + " is a folder");
        if (!std::filesystem::remove(path, error)) throw HostError("cannot remove " + path + ": " + error.message());
    }
}

std::string exportAudio(CodecModule& module, const ExportRequest& request) {
    PcmInput input(request.input);
    // The stand-in does not resample: the input must have the rate the settings export at.
    if (request.sampleRate != 0 && request.sampleRate != input.sampleRate()) {
        char asked[32];
        std::snprintf(asked, sizeof asked, "%.0f", request.sampleRate);
        throw HostError(request.input + " is at " + std::to_string(input.sampleRate()) +
                        " Hz, the settings export at " + asked + " Hz (ac3host does not resample)");
    }
    const std::vector<std::string> outputs = exportOutputs(request);
    prepareOutputs(outputs, request.force);
    Ref<IAudioEncoder> encoder = module.makeEncoder();

    Ref<HostFileStream> stream(HostFileStream::open(request.output.c_str(), HostFileStream::CreateNew));
    if (!stream) throw HostError("cannot create " + request.output + ": " + std::strerror(errno));
    try {
        Ref<HostAttributeList> attributes(new HostAttributeList);
        Ref<HostFileObject> file(new HostFileObject(request.output));
        set(*attributes, "AudioSampleSize", AttributeValue::ofInteger(16));
        set(*attributes, "AudioSampleRate", AttributeValue::ofFloat(input.sampleRate()));
        set(*attributes, "AudioChannels", AttributeValue::ofInteger(PcmInput::kPositions));
        set(*attributes, "AddWaveHeader", AttributeValue::ofInteger(request.wave ? 1 : 0));
        set(*attributes, "FilePath", AttributeValue::ofObject(file->unknown()));
        if (!request.bank.empty()) {
            Ref<HostMemoryStream> bank(new HostMemoryStream(request.bank));
            set(*attributes, "AC3EncoderPreset", AttributeValue::ofObject(bank->unknown()));
        }
        const tresult opened = encoder->openOutput(stream.get(), attributes.get());
        if (opened != ResultOk) throw HostError(request.output + ": " + openFailure(opened));

        std::vector<int16_t> block(size_t(kBlockFrames) * PcmInput::kPositions);
        int64_t done = 0;
        bool written = true;
        for (int32_t n; written && (n = input.read(block.data(), kBlockFrames)) > 0; done += n) {
            written = encoder->writeSamples(block.data(), n) == n;
            if (request.progress && input.frames() > 0) request.progress(double(done + n) / double(input.frames()));
        }
        // The empty write flushes the frames the encoder still holds, as a host must before closing.
        written = written && encoder->writeSamples(block.data(), 0) == 0;
        const tresult closed = encoder->closeOutput();
        if (!written) throw HostError(request.output + ": encoding or writing failed");
        if (closed != ResultOk) throw HostError(request.output + ": finishing the file failed");
        if (!stream->close()) throw HostError(request.output + ": writing failed: " + std::strerror(errno));
        return file->path();
    } catch (...) {
        stream = Ref<HostFileStream>();
        removeAll(outputs);
        throw;
    }
}

}  // namespace host
