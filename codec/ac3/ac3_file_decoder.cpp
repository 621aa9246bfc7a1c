#include "codec/ac3/ac3_file_decoder.h"

#include "codec/base/kstring.h"
#include "engine/common/mode_tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Korvandel;
namespace common = ossra::common;

namespace {

constexpr int32_t kSampleBits = 16;
constexpr int64_t kSampleFormatInteger = 1;
constexpr int64_t kFrameFormatInterleaved = 0;
constexpr int64_t kByteOrderNative = 1;
constexpr int32_t kPaddingBytes = 2;  // the word a 44.1 kHz frame adds to keep the data rate
// The largest request: its samples, the spare room and one decoded frame still count in 32 bits.
constexpr int64_t kMaxRequestSamples =
    std::numeric_limits<int32_t>::max() - AC3FileDecoder::kRingSpare - AC3FileDecoder::kPcmSamples;

void set(IHostAttributeList* list, const char* key, const AttributeValue& value) { list->set(key, &value, 0); }

}  // namespace

int32_t AC3FileDecoder::channelPosition(int32_t acmod, bool lfeon, int32_t output) {
    // The decoder delivers the channels in coded order (the mode's slots, then the LFE); the interleaved
    // order is the WAVE order of the slots.
    if (acmod < 0 || acmod > 7 || output < 0 || output >= common::chanary[acmod] + (lfeon ? 1 : 0)) return -1;
    return common::wave_position(acmod, lfeon ? 1 : 0, common::chantab[acmod][output]);
}

AC3FileDecoder::AC3FileDecoder(AC3DecoderProcess* process)
    : AudioDecoder(nullptr), process_(process), frame_(kFrameBufferBytes), pcm_(kPcmSamples) {
    ring_.setResizable(true);
    std::fill(std::begin(map_), std::end(map_), -1);
}

AC3FileDecoder::~AC3FileDecoder() {
    if (process_) process_->dropReference();
}

tresult AC3FileDecoder::openInput(IHostByteStream* stream, IHostAttributeList* attributes) {
    if (!stream || !attributes || !process_) return ResultInvalidArgument;
    if (!notStarted_) process_->suspendDecoder();
    notStarted_ = true;

    int64_t size = 0, start = -1;
    if (stream->seek(0, IHostByteStream::SeekFromEnd, &size) != ResultOk ||
        stream->seek(0, IHostByteStream::SeekFromStart, &start) != ResultOk || start != 0 || size < 0)
        return ResultFalse;
    uint8_t head[kHeadBytes] = {};
    const int32_t n = int32_t(std::min<int64_t>(size, kHeadBytes));
    int32_t got = 0;
    stream->read(head, n, &got);
    stream->seek(0, IHostByteStream::SeekFromStart, nullptr);
    if (got < n) return ResultFalse;
    // Only a whole first frame has its bit-stream information read, and the attributes come from it.
    AC3FrameInfo info;
    if (info.parse(head, n) <= 0 || info.frameSize > n) return ResultFalse;
    info_ = info;

    String text;
    info_.infoText(text);
    const int32_t channels = info_.channelCount();
    set(attributes, "AudioInfo", AttributeValue::ofText(text.text()));
    set(attributes, "AudioOriginTime", AttributeValue::ofFloat(info_.originTime()));
    set(attributes, "AudioBitRate", AttributeValue::ofFloat(info_.bitRate()));
    set(attributes, "AudioChannels", AttributeValue::ofInteger(channels));
    set(attributes, "AudioSampleRate", AttributeValue::ofFloat(info_.sampleRate));
    set(attributes, "AudioSampleFormat", AttributeValue::ofInteger(kSampleFormatInteger));
    set(attributes, "AudioFrameFormat", AttributeValue::ofInteger(kFrameFormatInterleaved));
    set(attributes, "AudioFrameSize", AttributeValue::ofInteger(channels * kSampleBits / 8));
    set(attributes, "AudioSampleSize", AttributeValue::ofInteger(kSampleBits));
    set(attributes, "AudioByteOrder", AttributeValue::ofInteger(kByteOrderNative));

    for (int32_t j = 0; j < AC3DecoderProcess::kMaxChannels; ++j)
        map_[j] = channelPosition(info_.acmod, info_.lfeon, j);

    // The length from the data rate. Time-stamp headers carry no audio: only the frames' own bytes count. At
    // 44.1 kHz the frames reach the nominal rate only on average, by a padding word now and then, so the
    // stream may still owe one.
    double audioBytes = double(size);
    if (info_.type == AC3FrameInfo::TypeTimeStamp)
        audioBytes *= double(info_.frameSize - AC3FrameInfo::kTimeStampBytes) / info_.frameSize;
    audioBytes += kPaddingBytes;
    const int64_t samples = int64_t(double(info_.sampleRate) * 8.0 * audioBytes / info_.bitRate());
    set(attributes, "MediaFrameCount", AttributeValue::ofInteger(samples / kFrameSamples * kFrameSamples));

    resetReading(0, info_.frameSize);
    return AudioDecoder::openInput(stream, attributes);
}

tresult AC3FileDecoder::probeInput(const void* bytes, int32_t count) {
    AC3FrameInfo info;
    return info.parse(static_cast<const uint8_t*>(bytes), count) > 0 ? ResultOk : ResultFalse;
}

int32_t AC3FileDecoder::readSamples(int16_t* samples, int32_t frames) {
    const int32_t channels = info_.channelCount();
    if (!inputStream() || info_.frameSize <= 0 || !samples || frames <= 0) return -1;
    const int64_t want = int64_t(channels) * frames;
    if (want > kMaxRequestSamples) return -1;
    if (notStarted_ && !start(int32_t(want))) return -1;
    while (ring_.queued() < want && state_ == State::Reading) decodeNext();
    // A failure after decoded samples shows once they are delivered.
    if (ring_.queued() == 0 && state_ == State::Failed) return -1;
    return ring_.take(samples, int32_t(want)) / channels;
}

int64_t AC3FileDecoder::seekInput(int64_t frame) {
    if (!inputStream() || info_.frameSize <= 0 || frame < 0) return -1;
    int64_t resume = 0;
    if (inputStream()->tell(&resume) != ResultOk) return -1;
    // Decoding starts one frame early: its last block overlaps the first block of the frame sought.
    const int64_t target = frame / kFrameSamples;
    const int64_t first = std::max<int64_t>(target - 1, 0);
    int64_t pos = 0;
    int32_t size = info_.frameSize;
    AC3FrameInfo header;
    bool found = seekTo(0);
    for (int64_t index = 0; found; ++index) {
        found = readFrame(frame_.data(), size, std::max(size, info_.frameSize), pos, header) == Read::Frame;
        if (found && index == first) break;
    }
    if (!found || !seekTo(pos)) {
        seekTo(resume);
        return -1;
    }
    if (!notStarted_) process_->suspendDecoder();
    notStarted_ = true;  // the next read prepares the decoder afresh and empties the ring
    resetReading(pos, size);
    discard_ = ((target - first) * kFrameSamples + frame % kFrameSamples) * info_.channelCount();
    return frame;
}

tresult AC3FileDecoder::closeInput() {
    if (!notStarted_) process_->suspendDecoder();
    notStarted_ = true;
    return AudioDecoder::closeInput();
}

bool AC3FileDecoder::start(int32_t want) {
    const int32_t channels = info_.channelCount();
    if (!ring_.setCapacity(std::max(kRingSamples, want + kRingSpare))) return false;
    if (!process_->prepareDecoder(kDecoderBlock, channels, info_.sampleRate)) return false;
    for (int32_t j = 0; j < AC3DecoderProcess::kMaxChannels; ++j) process_->mapChannel(j, map_[j]);
    notStarted_ = false;
    return true;
}

void AC3FileDecoder::resetReading(int64_t position, int32_t frameSize) {
    state_ = State::Reading;
    frameBytes_ = goodSize_ = frameSize;
    goodEnd_ = position;
    silentSinceGood_ = 0;
    discard_ = 0;
}

void AC3FileDecoder::decodeNext() {
    int64_t pos = 0;
    int32_t size = frameBytes_;
    AC3FrameInfo header;
    const Read read = readFrame(frame_.data(), size, std::max(size, goodSize_), pos, header);
    if (read != Read::Frame) {
        state_ = read == Read::End ? State::Ended : State::Failed;
        return;
    }
    frameBytes_ = size;
    // Silence for the frames that a resynchronisation skipped, counted in the length of the last good one.
    const int64_t due = std::llround(double(pos - goodEnd_) / goodSize_);
    for (; silentSinceGood_ < due && state_ == State::Reading; ++silentSinceGood_) queueSilence();

    const int32_t skip = header.type == AC3FrameInfo::TypeTimeStamp ? AC3FrameInfo::kTimeStampBytes : 0;
    const int32_t n = process_->decodeFrame(frame_.data() + skip, size - skip, pcm_.data(), kPcmSamples);
    if (n > 0) {
        queue(pcm_.data(), n);
        goodEnd_ = pos + size;
        goodSize_ = size;
        silentSinceGood_ = 0;
    } else {
        queueSilence();  // a refused frame keeps its place in time
        ++silentSinceGood_;
    }
}

AC3FileDecoder::Read AC3FileDecoder::readFrame(uint8_t* buffer, int32_t& size, int32_t reach, int64_t& pos,
                                               AC3FrameInfo& header) {
    if (inputStream()->tell(&pos) != ResultOk) return Read::Failed;
    int32_t got = readBytes(buffer, size);
    if (got < 0) return Read::Failed;
    if (got == 0) return Read::End;
    int32_t length = header.parseHeader(buffer, got);
    if (length < 0) {
        const Read found = resync(buffer, reach, pos);
        if (found != Read::Frame) return found;
        if (!seekTo(pos) || (got = readBytes(buffer, size)) < 0) return Read::Failed;
        length = header.parseHeader(buffer, got);
        if (length < 0) return Read::End;
    }
    if (length > got) {
        // A longer frame than the last one: the rest follows. Fewer bytes than it needs end the data.
        if (got < size) return Read::End;
        const int32_t more = readBytes(buffer + got, length - got);
        if (more < 0) return Read::Failed;
        if (got + more < length) return Read::End;
        got = length;
    }
    if (got != length && !seekTo(pos + length)) return Read::Failed;
    size = length;
    return Read::Frame;
}

AC3FileDecoder::Read AC3FileDecoder::resync(uint8_t* buffer, int32_t reach, int64_t& pos) {
    const int64_t from = pos + kResyncSkipBytes;
    if (!seekTo(from)) return Read::Failed;
    // Room for a header that starts at the end of the reach, behind its time-stamp header.
    const int32_t got = readBytes(buffer, reach + AC3FrameInfo::kTimeStampBytes + AC3FrameInfo::kSyncInfoBytes);
    if (got < 0) return Read::Failed;
    for (int32_t at = 0; at < std::min(got, reach); ++at) {
        const int32_t i = AC3FrameInfo::findSync(buffer + at, got - at);
        if (i < 0 || at + i >= reach) break;
        at += i;
        AC3FrameInfo candidate;
        if (candidate.parseHeader(buffer + at, got - at) > 0) {
            pos = from + at;
            return Read::Frame;
        }
    }
    return Read::End;
}

void AC3FileDecoder::queue(const int16_t* samples, int32_t n) {
    const int32_t dropped = int32_t(std::min<int64_t>(discard_, n));
    discard_ -= dropped;
    samples += dropped;
    n -= dropped;
    if (n <= 0) return;
    if (ring_.space() < n && !ring_.reserve(ring_.queued() + n)) {
        state_ = State::Failed;
        return;
    }
    ring_.put(samples, n);
}

void AC3FileDecoder::queueSilence() {
    std::fill(pcm_.begin(), pcm_.begin() + kFrameSamples * info_.channelCount(), int16_t(0));
    queue(pcm_.data(), kFrameSamples * info_.channelCount());
}

int32_t AC3FileDecoder::readBytes(uint8_t* buffer, int32_t n) {
    int32_t done = 0;
    if (inputStream()->read(buffer, n, &done) != ResultOk) return -1;
    return std::clamp(done, 0, n);
}

bool AC3FileDecoder::seekTo(int64_t position) {
    int64_t reached = -1;
    return inputStream()->seek(position, IHostByteStream::SeekFromStart, &reached) == ResultOk && reached == position;
}
