/*
 * Turns 16-bit PCM into AC-3 through an encoder process and hands the returned bytes to the host's
 * stream. openOutput checks the attributes, prepares the process and, in WAVE mode, writes a first
 * header without a frame count. writeSamples then cuts the input into blocks, and writeFrames
 * passes each result on as it is or through writeBursts, which packs frame by frame. closeOutput
 * completes the header from the bytes counted on the way, then renames the file. waveMode_,
 * settled at opening, picks the path in these steps, so it must not change before closing.
 */
#include "codec/ac3/ac3_file_encoder.h"

#include "codec/ac3/ac3_frame_info.h"
#include "codec/ac3/iec61937_burst.h"
#include "codec/ac3/wave_file.h"
#include "codec/base/interface_ids.h"

#include <algorithm>
#include <cstring>

using namespace Korvandel;

namespace {

// Serves twice: as the one input sample size openOutput accepts and as the sample width named in
// the WAVE header.
constexpr int32_t kSampleBits = 16;
constexpr int32_t kBurstChannels = 2;  // a burst fills the frames of a 16-bit stereo PCM stream
// 2 * 16 / 8 = 4 bytes; closeOutput divides by it to turn burst bytes into a frame count.
constexpr int32_t kBurstFrameBytes = kBurstChannels * kSampleBits / 8;

// The value under the key, empty when absent.
AttributeValue attribute(IHostAttributeList* list, const char* key) {
    AttributeValue value;
    // Whatever a failed get left behind is dropped, so callers test the value itself and need no
    // result code.
    if (list->get(key, &value) != ResultOk) value.dispose();
    return value;
}

// The interface `iid` of an attribute's object; null when there is none.
template <class Interface>
Ref<Interface> attributeObject(IHostAttributeList* list, const char* key, const FUID& iid) {
    const AttributeValue value = attribute(list, key);
    return findRef<Interface>(value.object(), iid);
}

bool supportedRate(double rate) { return rate == 32000.0 || rate == 44100.0 || rate == 48000.0; }

}  // namespace

AC3FileEncoder::AC3FileEncoder(IHostCreator* creator, AC3EncoderProcess* process)
    : AudioEncoder(creator), process_(process) {}

AC3FileEncoder::~AC3FileEncoder() = default;

std::string AC3FileEncoder::wavePath(const std::string& path) {
    // A dot counts only inside the last component: "a.b/take" has its dot at 1, before the name at
    // 4, and becomes "a.b/take.wav", while "a.b/take.ac3" loses ".ac3" first. The strict size test
    // below leaves room for the terminating zero.
    const size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const size_t dot = path.rfind('.');
    const std::string wave = path.substr(0, dot != std::string::npos && dot >= nameStart ? dot : path.size()) + ".wav";
    return wave.size() < size_t(IHostFileObject::kMaxPathBytes) ? wave : std::string();
}

tresult AC3FileEncoder::openOutput(IHostByteStream* stream, IHostAttributeList* attributes) {
    if (!stream || !attributes || !process_) return ResultInvalidArgument;
    const AttributeValue sampleSize = attribute(attributes, "AudioSampleSize");
    if (!sampleSize.isInteger() || int32_t(sampleSize.integer()) != kSampleBits) return ResultInvalidArgument;
    // Any other rate has no AC-3 frame size: refused before a byte is written.
    const double rate = attribute(attributes, "AudioSampleRate").real();
    if (!supportedRate(rate)) return ResultInvalidArgument;
    const AttributeValue channels = attribute(attributes, "AudioChannels");
    if (!channels.isInteger() || channels.integer() < 1 || channels.integer() > kMaxChannels)
        return ResultInvalidArgument;

    if (const auto preset = attributeObject<IHostByteStream>(attributes, "AC3EncoderPreset", iid::IHostByteStream))
        process_->loadPreset(preset.get());
    waveMode_ = waveOutput_ || attribute(attributes, "AddWaveHeader").integer() != 0;
    fileObject_.reset();
    if (waveMode_) {
        // The file object is needed only for the renaming at closing, but a missing one is refused
        // here, before the encoder is prepared.
        fileObject_ = attributeObject<IHostFileObject>(attributes, "FilePath", iid::IHostFileObject);
        if (!fileObject_) return ResultFalse;
        process_->setWaveHeaderMode(true);
    }
    sampleRate_ = float(rate);
    if (!process_->prepareEncoder(kBlockFrames, int32_t(channels.integer()), sampleRate_)) {
        fileObject_.reset();
        return ResultFailed;
    }
    if (waveMode_) {
        WaveFile header(stream);
        header.setFormat(kBurstChannels, uint32_t(sampleRate_), kSampleBits);
        if (!header.writeHeader()) {
            // The process is already prepared at this point, so it has to be suspended again
            // before giving up.
            process_->suspendEncoder();
            fileObject_.reset();
            return ResultFailed;
        }
    }
    channels_ = int32_t(channels.integer());
    // 0 means "not known yet" and makes writeBursts parse the first frame of this file.
    burstInfo_ = 0;
    bytesWritten_ = 0;
    output_.assign(kOutputBytes, 0);
    return AudioEncoder::openOutput(stream, attributes);
}

int32_t AC3FileEncoder::writeSamples(const int16_t* samples, int32_t frames) {
    if (!outputStream() || frames < 0 || (frames > 0 && !samples)) return -1;
    if (frames == 0) {
        const int32_t n = process_->flushEncoder(output_.data(), kOutputBytes);
        return n >= 0 && writeFrames(output_.data(), n) ? 0 : -1;
    }
    // 3000 frames go out as blocks of 1536 and 1464. A failure in a later block returns -1
    // although earlier blocks are already in the stream.
    for (int32_t done = 0; done < frames;) {
        const int32_t block = std::min(kBlockFrames, frames - done);
        const int32_t n =
            process_->encodeBlock(samples + size_t(done) * size_t(channels_), block, output_.data(), kOutputBytes);
        if (n < 0 || !writeFrames(output_.data(), n)) return -1;
        done += block;
    }
    return frames;
}

tresult AC3FileEncoder::closeOutput() {
    tresult result = ResultOk;
    if (outputStream()) {
        process_->suspendEncoder();
        if (waveMode_) {
            WaveFile header(outputStream());
            header.setFormat(kBurstChannels, uint32_t(sampleRate_), kSampleBits);
            header.setFrameCount(bytesWritten_ / kBurstFrameBytes);
            // The order matters: a header that cannot be rewritten skips the renaming, so the file
            // keeps its old name. The base class is closed in either case, and the first failure
            // is the one reported.
            if (!header.rewriteHeader() || !renameToWave()) result = ResultFailed;
        }
    }
    fileObject_.reset();
    const tresult closed = AudioEncoder::closeOutput();
    return result != ResultOk ? result : closed;
}

bool AC3FileEncoder::write(const void* bytes, int32_t n) {
    int32_t done = 0;
    // Success is judged by the byte count alone; the stream's own result is not looked at.
    outputStream()->write(bytes, n, &done);
    return done == n;
}

bool AC3FileEncoder::writeFrames(const uint8_t* bytes, int32_t n) {
    // An encoder call may return no bytes, which counts as success.
    if (n == 0) return true;
    if (n > kOutputBytes) return false;
    return waveMode_ ? writeBursts(bytes, n) : write(bytes, n);
}

bool AC3FileEncoder::writeBursts(const uint8_t* bytes, int32_t n) {
    burst_.resize(iec61937::kBurstBytes);
    for (int32_t at = 0; at < n;) {
        AC3FrameInfo info;
        const int32_t size = info.parseHeader(bytes + at, n - at);
        // A length that is not there or not a frame's: nothing behind it can be trusted.
        if (size <= 0 || size > n - at) return false;
        // A time-stamp header stays out of the burst: the burst carries the frame alone.
        const int32_t skip = info.type == AC3FrameInfo::TypeTimeStamp ? AC3FrameInfo::kTimeStampBytes : 0;
        // The full parse is needed for bsmod only, so it runs once; the value from the first frame
        // then goes into the later bursts too.
        if (burstInfo_ == 0) {
            if (info.parse(bytes + at, size) < 0) return false;
            burstInfo_ = iec61937::burstInfo(info.bsmod);
        }
        if (!iec61937::packBurst(bytes + at + skip, size - skip, info.type == AC3FrameInfo::TypeSwapped,
                                 uint16_t(burstInfo_), burst_.data()) ||
            !write(burst_.data(), iec61937::kBurstBytes))
            return false;
        bytesWritten_ += iec61937::kBurstBytes;
        // size includes a time-stamp header, so this lands on the next frame start: two frames of
        // 1792 bytes move at from 0 to 1792 to 3584, where the loop ends.
        at += size;
    }
    return true;
}

bool AC3FileEncoder::renameToWave() {
    if (!fileObject_ || !hostCreator()) return true;  // the host keeps no files this module could rename
    char path[IHostFileObject::kMaxPathBytes] = {};
    if (fileObject_->getFilePath(path) != ResultOk) return false;
    const std::string wave = wavePath(path);
    if (wave.empty()) return false;
    if (wave == path) return true;
    void* found = nullptr;
    hostCreator()->createObject(iid::IHostFileSystem, &found);
    const Ref<IHostFileSystem> fileSystem(static_cast<IHostFileSystem*>(found));
    // Without a file system object the file keeps its name and the export still counts as
    // successful.
    if (!fileSystem) return true;
    return fileSystem->renameFile(fileObject_.get(), wave.c_str()) == ResultOk;
}
