/*
 * Decodes an AC-3 file through the codec module into a 16-bit WAVE file. importAudio opens the
 * decoder on the input, takes channels, rate and expected length from the attributes the decoder
 * fills in, then copies blocks into a WaveWriter until the decoder delivers no more. If the
 * decoder refuses the input, the first bytes are read again to tell the user why. After the last
 * block the stream position shows whether decoding stopped early at a new sample rate, which
 * becomes a warning in the result and not an error.
 */
#include "host/audio_import.h"

#include "codec/ac3/ac3_frame_info.h"
#include "codec/base/attribute_value.h"
#include "fileio/output_file.h"
#include "fileio/wave_writer.h"
#include "host/host_attribute_list.h"
#include "host/host_error.h"
#include "host/host_file_stream.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Korvandel;

namespace host {

namespace {

constexpr int32_t kBlockFrames = 4096;
constexpr int32_t kHeadBytes = 4096;

// The speakers of the WAVE channel mask.
constexpr uint32_t FL = fileio::kSpeakerFrontLeft, FR = fileio::kSpeakerFrontRight, FC = fileio::kSpeakerFrontCentre,
                   LFE = fileio::kSpeakerLfe, BC = fileio::kSpeakerBackCentre, SL = fileio::kSpeakerSideLeft,
                   SR = fileio::kSpeakerSideRight;

struct CodingMode {
    const char* text;   // as the stream description names it
    uint32_t speakers;  // without the LFE; the module delivers them in the mask's order
};

// The text is compared whole with the line of the description, so a different spelling on either
// side loses the mask. "Ch1, Ch2" shares the two front speakers with 2/0.
const CodingMode kModes[] = {
    {"Ch1, Ch2", FL | FR},
    {"1/0 (C)", FC},
    {"2/0 (L, R)", FL | FR},
    {"3/0 (L, C, R)", FL | FR | FC},
    {"2/1 (L, R, S)", FL | FR | BC},
    {"3/1 (L, C, R, S)", FL | FR | FC | BC},
    {"2/2 (L, R, SL, SR)", FL | FR | SL | SR},
    {"3/2 (L, C, R, SL, SR)", FL | FR | FC | SL | SR},
};

AttributeValue attribute(HostAttributeList& list, const char* key) {
    const AttributeValue* value = list.find(key);
    return value ? *value : AttributeValue();
}

// The channel mask of a stream from its description ("AudioInfo": the line "Audio Coding Mode: ..."); 0 without
// a coding mode of `channels` channels.
uint32_t streamChannelMask(const std::string& audioInfo, int channels) {
    static const std::string kLabel = "Audio Coding Mode: ";
    const size_t at = audioInfo.find(kLabel);
    if (at == std::string::npos) return 0;
    const size_t start = at + kLabel.size();
    // Without a newline find gives npos, and substr cuts the oversized count to the rest of the
    // text.
    const std::string line = audioInfo.substr(start, audioInfo.find('\n', start) - start);
    for (const CodingMode& mode : kModes) {
        const std::string text = mode.text;
        if (line != text && line != text + " LFE") continue;
        const uint32_t mask = mode.speakers | (line != text ? LFE : 0u);
        // The mask needs one bit for each channel: "3/2 (L, C, R, SL, SR) LFE" has five speakers
        // and the LFE, which fits 6 channels. With 5 channels it is passed over and the result is
        // 0.
        if (std::popcount(mask) == channels) return mask;
    }
    return 0;
}

uint32_t le16(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

// True for a WAVE file that carries AC-3: as its format, or as IEC 61937 bursts of AC-3 in its PCM data.
bool ac3InsideWave(const std::vector<uint8_t>& head) {
    if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0)
        return false;
    // A chunk is looked at only if its eight bytes of id and size lie within head, so a data chunk
    // that starts beyond it plays no part.
    for (size_t at = 12; at + 8 <= head.size();) {
        const uint32_t size = le32(&head[at + 4]);
        const size_t body = at + 8;
        if (std::memcmp(&head[at], "fmt ", 4) == 0 && body + 2 <= head.size()) {
            const uint32_t tag = le16(&head[body]);
            if (tag == 0x2000 || tag == 0x0092) return true;  // AC-3, and AC-3 over S/PDIF
        } else if (std::memcmp(&head[at], "data", 4) == 0) {
            // Moves on by one 16-bit word and needs three of them: two sync words, then the word
            // with the data type in its low five bits. There 0x0801 counts as type 1 just like
            // 0x0001.
            for (size_t i = body; i + 6 <= head.size(); i += 2)
                if (le16(&head[i]) == 0xF872 && le16(&head[i + 2]) == 0x4E1F && (le16(&head[i + 4]) & 0x1F) == 1)
                    return true;
            return false;
        }
        // A chunk of odd size is followed by a pad byte: with its body at 20 and size 3, the next
        // chunk starts at 24.
        at = body + size + (size & 1);
    }
    return false;
}

std::string timeText(int64_t frames, int rate) {
    const double seconds = rate > 0 ? double(frames) / rate : 0;
    const int64_t whole = int64_t(seconds);
    char text[64];
    // 178824000 frames at 48000 Hz are 3725.5 seconds: 1 hour, 62 % 60 = 2 minutes and 3725.5 -
    // 3720 = 5.5 seconds, so the text is 1:02:05.500.
    std::snprintf(text, sizeof text, "%lld:%02lld:%06.3f", static_cast<long long>(whole / 3600),
                  static_cast<long long>(whole / 60 % 60), seconds - double(whole - whole % 60));
    return text;
}

}  // namespace

std::string notAc3Reason(const std::string& path, const std::vector<uint8_t>& head, int64_t size) {
    if (size == 0) return path + " is empty: not an AC-3 file";
    if (ac3InsideWave(head))
        return path + ": AC-3 inside a WAVE file, not an AC-3 file (import and info read raw AC-3 files)";
    return path + ": not an AC-3 file (no AC-3 frame at its start)";
}

ImportResult importAudio(CodecModule& module, const ImportRequest& request) {
    fileio::requireRegularInput(request.input);
    Ref<HostFileStream> stream(HostFileStream::open(request.input.c_str(), HostFileStream::ReadOnly));
    if (!stream) throw HostError("cannot read " + request.input + ": " + std::strerror(errno));
    Ref<IAudioDecoder> decoder = module.makeDecoder();
    Ref<HostAttributeList> attributes(new HostAttributeList);
    if (decoder->openInput(stream.get(), attributes.get()) != ResultOk) {
        // A read error can make openInput fail too, so it is ruled out before the content gets the
        // blame.
        if (stream->lastError() != 0)
            throw HostError("reading " + request.input + " failed: " + std::strerror(stream->lastError()));
        std::vector<uint8_t> head(kHeadBytes);
        int32_t got = 0;
        int64_t size = 0;
        stream->seek(0, IHostByteStream::SeekFromEnd, &size);
        stream->seek(0, IHostByteStream::SeekFromStart, nullptr);
        stream->read(head.data(), kHeadBytes, &got);
        // Cuts the buffer to the bytes really read, or the zeros behind a short file would be
        // scanned as content. A negative count becomes 0.
        head.resize(size_t(std::max(got, 0)));
        throw HostError(notAc3Reason(request.input, head, size));
    }

    ImportResult result;
    result.channels = int(attribute(*attributes, "AudioChannels").integer());
    result.sampleRate = int(attribute(*attributes, "AudioSampleRate").real());
    const int64_t expected = attribute(*attributes, "MediaFrameCount").integer();
    const AttributeValue info = attribute(*attributes, "AudioInfo");

    fileio::OutputFile::Options options;
    options.replace = request.force;
    options.replaceHint = " (--force replaces it)";
    options.inputs = {request.input};
    // Made only once the decoder has accepted the input, so a refused file leads to no work on the
    // output.
    fileio::OutputFile output(request.output, options);
    fileio::WaveFormat format;
    format.channels = result.channels;
    format.sampleRate = uint32_t(result.sampleRate);
    format.bitsPerSample = 16;
    format.channelMask = streamChannelMask(info.text() ? info.text() : "", result.channels);
    fileio::WaveWriter wave(output, format);

    // A negative channel count would become a huge size_t here, hence the lower bound of 0.
    std::vector<int16_t> block(size_t(kBlockFrames) * size_t(std::max(result.channels, 0)));
    try {
        // Zero ends the stream, a negative result is a failure and a positive one counts frames,
        // not single samples.
        for (int32_t n; (n = decoder->readSamples(block.data(), kBlockFrames)) != 0;) {
            if (n < 0) {
                if (stream->lastError() != 0)
                    throw HostError("reading " + request.input + " failed: " + std::strerror(stream->lastError()));
                if (result.frames == 0) throw HostError(request.input + ": no frame of it decodes");
                throw HostError(request.input + ": decoding failed");
            }
            wave.write(block.data(), size_t(n));
            result.frames += n;
            // The expected count comes from the stream's attributes: without one there is no
            // progress, and if it is too low the share stays at 1.
            if (request.progress && expected > 0)
                request.progress(std::min(1.0, double(result.frames) / double(expected)));
        }
    } catch (...) {
        // Errors from wave.write and from the progress callback pass through here as well, so the
        // decoder is closed on each way out of the loop.
        decoder->closeInput();
        throw;
    }
    // The decoder ends at a change of sample rate, with the stream at the frame where the new rate begins.
    int64_t stopped = 0, size = 0;
    // Has to be read before the seek to the end below, which moves the same position.
    stream->tell(&stopped);
    decoder->closeInput();
    stream->seek(0, IHostByteStream::SeekFromEnd, &size);
    if (stopped < size) {
        uint8_t header[AC3FrameInfo::kTimeStampBytes + AC3FrameInfo::kHeaderBytes] = {};
        int32_t got = 0;
        stream->seek(stopped, IHostByteStream::SeekFromStart, nullptr);
        stream->read(header, int32_t(sizeof header), &got);
        AC3FrameInfo next;
        // Leftover bytes alone bring no warning: they must parse as a frame header, and its rate
        // must differ from the one decoded so far.
        if (next.parseHeader(header, got) > 0 && int(next.sampleRate) != result.sampleRate)
            result.warning = request.input + ": the sample rate changes from " + std::to_string(result.sampleRate) +
                             " Hz to " + std::to_string(int(next.sampleRate)) + " Hz at " +
                             timeText(result.frames, result.sampleRate) +
                             "; the import stops there (one WAVE file holds one sample rate)";
    }
    wave.finish();
    output.commit();
    return result;
}

}  // namespace host
