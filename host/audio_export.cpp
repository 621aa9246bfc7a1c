/*
 * Encodes the PCM of an audio file through the codec module into an AC-3 file, or into a WAVE file
 * when the request asks for one. exportOutput prepares the target with its temporary file;
 * exportAudio then checks the input against the request, opens the encoder on that file and feeds
 * it blocks of samples. The module may rename the temporary file on the way, so its new path goes
 * back to the OutputFile before the error checks and the commit. Failures are thrown, while
 * warnings go through request.warn and stop nothing.
 */
#include "host/audio_export.h"

#include "codec/base/attribute_value.h"
#include "fileio/data_chunk.h"
#include "host/host_attribute_list.h"
#include "host/host_error.h"
#include "host/host_file_object.h"
#include "host/host_file_stream.h"
#include "host/host_memory_stream.h"
#include "host/pcm_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Korvandel;

namespace host {

namespace {

constexpr int32_t kBlockFrames = 4096;
// The temporary file of a WAVE export ends like an AC-3 file, so that the module's rename to ".wav" keeps it
// beside the final name, under a name of its own.
constexpr const char* kWaveTemporarySuffix = ".ac3";

// Turns a failed openOutput into its message; a result without a case of its own gets the general
// one.
std::string openFailure(tresult result) {
    switch (result) {
        case ResultInvalidArgument: return "the codec module refuses this sample format";
        case ResultFalse: return "the codec module has no file to write the WAVE output to";
        default: return "the encoder cannot be prepared for this input";
    }
}

void set(HostAttributeList& list, const char* key, const AttributeValue& value) { list.set(key, &value, 0); }

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

void warn(const ExportRequest& request, const std::string& message) {
    if (request.warn) request.warn(message);
}

// The input's channels against what the coding mode carries: none of them is refused, some left out said.
void checkCoding(const ExportRequest& request, const PcmInput& input) {
    // Indexed by the numbers of PcmInput::positions(), so the order must follow them. The spelling
    // must match coding.carries, as the names are compared as strings.
    static const char* const kPositionNames[PcmInput::kPositions] = {"L", "R", "C", "LFE", "Ls", "Rs"};
    const EncoderPlugin::Coding& coding = request.coding;
    // With no list to check against, the data rate warning at the end is skipped too.
    if (coding.carries.empty()) return;
    std::vector<std::string> channels, leftOut;
    for (int position : input.positions()) {
        const std::string name = kPositionNames[position];
        channels.push_back(name);
        if (std::find(coding.carries.begin(), coding.carries.end(), name) == coding.carries.end())
            leftOut.push_back(name);
    }
    const std::string mode = "coding mode " + coding.mode + " (" + joined(coding.carries) + ")";
    // For an input of L R C and a mode that carries L R, leftOut holds one name of three and the
    // export goes on with a warning; it stops only when every channel is left out.
    if (leftOut.size() == channels.size())
        throw HostError(request.input + ": " + mode + " carries none of its channels (" + joined(channels) +
                        "); AudioCodingMode and LFEEnable choose the mode");
    if (!leftOut.empty())
        warn(request, request.input + ": " + mode + " has no place for its " + joined(leftOut) +
                          ", which the export leaves out");
    if (coding.usedKbps != coding.askedKbps)
        warn(request, "DataRate " + std::to_string(coding.askedKbps) + " kbit/s is below the lowest " + coding.mode +
                          " takes: the export uses " + std::to_string(coding.usedKbps) + " kbit/s");
}

}  // namespace

std::string wavePath(const std::string& path) {
    // Start of the last component. A dot before it belongs to a directory and must not be cut at:
    // "a.b/mix" gives "a.b/mix.wav", the same as "a.b/mix.ac3".
    const size_t name = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const size_t dot = path.rfind('.');
    return path.substr(0, dot != std::string::npos && dot >= name ? dot : path.size()) + ".wav";
}

std::unique_ptr<fileio::OutputFile> exportOutput(const ExportRequest& request, std::vector<std::string> inputs) {
    fileio::OutputFile::Options options;
    options.replace = request.force;
    options.replaceHint = " (--force replaces it)";
    options.inputs = std::move(inputs);
    options.inputs.push_back(request.input);
    if (request.wave) {
        options.suffix = kWaveTemporarySuffix;
        options.maxPathBytes = size_t(IHostFileObject::kMaxPathBytes);
    }
    auto output =
        std::make_unique<fileio::OutputFile>(request.wave ? wavePath(request.output) : request.output, options);
    // If the run fails after the module's rename but before temporaryMoved hears of it, the file
    // lies under this second name, so the cleanup has to know it as well.
    if (request.wave) output->alsoRemove(wavePath(output->temporaryPath()));
    return output;
}

std::string exportAudio(CodecModule& module, const ExportRequest& request, fileio::OutputFile& output) {
    PcmInput input(request.input);
    if (input.frames() <= 0) throw HostError(request.input + " has no samples");
    checkCoding(request, input);
    // The stand-in does not resample: the input must have the rate the settings export at.
    if (request.sampleRate != 0 && request.sampleRate != input.sampleRate()) {
        // Formatted here because std::to_string would print a double with six decimals,
        // 48000.000000 for 48000.
        char asked[32];
        std::snprintf(asked, sizeof asked, "%.0f", request.sampleRate);
        throw HostError(request.input + " is at " + std::to_string(input.sampleRate()) +
                        " Hz, the settings export at " + asked + " Hz (ac3host does not resample)");
    }
    Ref<IAudioEncoder> encoder = module.makeEncoder();

    Ref<HostFileStream> stream(HostFileStream::open(output.temporaryPath().c_str(), HostFileStream::Existing));
    if (!stream) throw HostError("cannot write " + output.name() + ": " + std::strerror(errno));
    Ref<HostAttributeList> attributes(new HostAttributeList);
    Ref<HostFileObject> file(new HostFileObject(output.temporaryPath()));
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
    if (opened != ResultOk) throw HostError(output.name() + ": " + openFailure(opened));

    // Each frame takes kPositions samples whatever channels the input has, in step with the
    // AudioChannels attribute above.
    std::vector<int16_t> block(size_t(kBlockFrames) * PcmInput::kPositions);
    int64_t done = 0;
    bool written = true;
    for (int32_t n; written && (n = input.read(block.data(), kBlockFrames)) > 0; done += n) {
        written = encoder->writeSamples(block.data(), n) == n;
        // done grows only in the loop's step, after this call, so n is added here. An input of
        // 10000 frames read in full blocks reports 0.4096, 0.8192 and 1.
        if (request.progress && input.frames() > 0) request.progress(double(done + n) / double(input.frames()));
    }
    // The empty write flushes the frames the encoder still holds, as a host must before closing.
    written = written && encoder->writeSamples(block.data(), 0) == 0;
    // Runs after a failed write as well, so that the encoder is closed before one of the errors
    // below is thrown.
    const tresult closed = encoder->closeOutput();
    // The module may have renamed the file (to end in ".wav"): it stays the output's temporary file.
    output.temporaryMoved(file->path());
    // Tested before the two general failures, since a stream error can be what caused them and its
    // error number tells more.
    if (stream->lastError() != 0) throw fileio::Error(output.writeFailure(stream->lastError()));
    if (!written) throw HostError(output.name() + ": encoding failed");
    if (closed != ResultOk) throw HostError(output.name() + ": finishing the file failed");
    // Closing can itself report a write error, so it must succeed before commit puts the file
    // under its final name.
    if (!stream->close()) throw fileio::Error(output.writeFailure(stream->lastError()));
    output.commit();
    // A short data chunk only earns a warning, so the finished file is already committed here.
    if (const auto chunk = fileio::dataChunk(request.input); chunk && chunk->heldBytes < chunk->claimedBytes)
        warn(request, request.input + ": its data chunk claims " + std::to_string(chunk->claimedBytes) +
                          " bytes, the file holds " + std::to_string(chunk->heldBytes) +
                          "; exported as far as the data goes");
    return output.name();
}

}  // namespace host
