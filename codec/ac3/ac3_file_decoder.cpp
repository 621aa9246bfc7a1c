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
    : AudioDecoder(nullptr), process_(process), pcm_(kPcmSamples), window_(kWindowBytes) {
    ring_.setResizable(true);
    std::fill(std::begin(map_), std::end(map_), -1);
}

AC3FileDecoder::~AC3FileDecoder() = default;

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
    size_ = size;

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

    windowBytes_ = 0;
    decodedAny_ = false;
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
    fill(want);
    // A failure after decoded samples shows once they are delivered; a stream of which no frame decodes is one.
    if (ring_.queued() == 0 && (state_ == State::Failed || !decodedAny_)) return -1;
    return ring_.take(samples, int32_t(want)) / channels;
}

int64_t AC3FileDecoder::seekInput(int64_t frame) {
    if (!inputStream() || info_.frameSize <= 0 || frame < 0) return -1;
    // Decoding starts one frame early: its last block overlaps the first block of the frame sought. Frames are
    // counted as reading counts them, those that damage took included.
    const int64_t target = frame / kFrameSamples;
    const int64_t first = std::max<int64_t>(target - 1, 0);
    Reading at;
    at.pos = 0;
    at.lastSize = info_.frameSize;
    Found found;
    int64_t index = 0;
    for (;;) {
        if (nextFrame(at, found) != Next::Frame) return -1;
        index += at.lostFrames;
        if (index >= first) break;
        at.pos = found.pos + found.size;
        at.lastSize = found.size;
        ++index;
    }
    if (!notStarted_) process_->suspendDecoder();
    notStarted_ = true;  // the next read prepares the decoder afresh and empties the ring
    // When the damage took the frame before the one sought, decoding starts with silence in its place.
    const int64_t silent = index - first;
    resetReading(found.pos, found.size);
    silence_ = silent;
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
    reading_ = Reading{position, frameSize, 0};
    silence_ = 0;
    held_ = 0;
    discard_ = 0;
}

void AC3FileDecoder::fill(int64_t want) {
    while (ring_.queued() < want && state_ != State::Failed) {
        // Silence before the first frame that decodes waits for it: a stream of which none decodes is no audio.
        if (silence_ > 0 && (decodedAny_ || held_ > 0)) {
            queueSilence();
            --silence_;
        } else if (held_ > 0) {
            queue(pcm_.data(), held_);
            held_ = 0;
        } else if (state_ == State::Reading) {
            decodeNext();
        } else {
            break;
        }
    }
}

void AC3FileDecoder::decodeNext() {
    Found found;
    const Next next = nextFrame(reading_, found);
    if (next != Next::Frame) {
        state_ = next == Next::Failed ? State::Failed : State::Ended;
        if (next == Next::RateChange) {
            silence_ += reading_.lostFrames;
            // The host finds the frame where the new sample rate begins.
            inputStream()->seek(found.pos, IHostByteStream::SeekFromStart, nullptr);
        }
        return;
    }
    silence_ += reading_.lostFrames;
    reading_.pos = found.pos + found.size;
    reading_.lastSize = found.size;

    int32_t got = 0;
    const uint8_t* frame = bytesAt(found.pos, found.size, got);
    if (!frame || got < found.size) {
        state_ = State::Failed;
        return;
    }
    const int32_t skip = found.header.type == AC3FrameInfo::TypeTimeStamp ? AC3FrameInfo::kTimeStampBytes : 0;
    const int32_t n = process_->decodeFrame(frame + skip, found.size - skip, pcm_.data(), kPcmSamples);
    if (n > 0) {
        held_ = n;
        decodedAny_ = true;
    } else {
        ++silence_;  // a refused frame keeps its place in time
    }
}

bool AC3FileDecoder::frameAt(int64_t pos, Found& found) {
    int32_t got = 0;
    const uint8_t* bytes = bytesAt(pos, kPeekBytes, got);
    if (!bytes) return false;
    found.pos = pos;
    found.size = found.header.parseHeader(bytes, got);
    return found.size > 0;
}

bool AC3FileDecoder::confirmed(const Found& found) {
    const int64_t end = found.pos + found.size;
    if (end == size_) return true;
    Found next;
    return end < size_ && frameAt(end, next) && next.header.sampleRate == found.header.sampleRate &&
           next.header.type == found.header.type;
}

AC3FileDecoder::Next AC3FileDecoder::nextFrame(Reading& at, Found& found) {
    at.lostFrames = 0;
    if (at.pos >= size_) return Next::End;
    int32_t got = 0;
    if (!bytesAt(at.pos, 1, got)) return Next::Failed;
    // Where the next frame should begin: a header like the last one's is taken as it stands (so the last frame
    // counts also with bytes behind it); any other must be confirmed by the frame behind it.
    if (frameAt(at.pos, found)) {
        const bool likeTheLast = found.header.sampleRate == info_.sampleRate && found.header.type == info_.type &&
                                 std::abs(found.size - at.lastSize) <= kPaddingBytes;
        if (likeTheLast || confirmed(found)) {
            if (found.pos + found.size > size_) return Next::End;  // cut short
            return found.header.sampleRate == info_.sampleRate ? Next::Frame : Next::RateChange;
        }
    }
    // Damage: the first frame start further on that the next one confirms, however far the damage reaches.
    for (int64_t from = at.pos + 1; from < size_;) {
        const uint8_t* bytes = bytesAt(from, kWindowBytes, got);
        if (!bytes) return Next::Failed;
        if (got == 0) break;
        // A sync word near the window's end is looked at again from the start of the next window.
        const int32_t scan = from + got >= size_ ? got : std::max(got - kPeekBytes, 1);
        for (int32_t i = 0; i < scan;) {
            const int32_t offset = AC3FrameInfo::findSync(bytes + i, got - i);
            if (offset < 0 || i + offset >= scan) break;
            const int64_t candidate = from + i + offset;
            i += offset + 1;
            if (!frameAt(candidate, found) || found.pos + found.size > size_ || !confirmed(found)) {
                bytes = bytesAt(from, kWindowBytes, got);  // the checks may have moved the window
                if (!bytes) return Next::Failed;
                continue;
            }
            at.lostFrames = framesIn(candidate - at.pos, at.lastSize, found.size);
            return found.header.sampleRate == info_.sampleRate ? Next::Frame : Next::RateChange;
        }
        from += scan;
    }
    return Next::End;
}

int64_t AC3FileDecoder::framesIn(int64_t bytes, int32_t before, int32_t after) const {
    if (bytes <= 0 || before <= 0 || after <= 0) return 0;
    // Frames of one length (or of one data rate at 44.1 kHz, a padding word apart).
    if (std::abs(before - after) <= kPaddingBytes) return (bytes + before / 2) / before;
    // A change of data rate in the damage: frames of the old length, then of the new; the fewest that fill it
    // exactly, else the count at the mean length.
    int64_t best = -1;
    for (int64_t late = 0; late * after <= bytes; ++late) {
        const int64_t rest = bytes - late * after;
        if (rest % before == 0 && (best < 0 || rest / before + late < best)) best = rest / before + late;
    }
    return best >= 0 ? best : (2 * bytes + (before + after) / 2) / (before + after);
}

const uint8_t* AC3FileDecoder::bytesAt(int64_t pos, int32_t n, int32_t& got) {
    got = 0;
    if (pos < 0) return nullptr;
    n = std::min(n, kWindowBytes);
    const int64_t end = windowStart_ + windowBytes_;
    const bool inside = pos >= windowStart_ && pos <= end;
    // Read again only when the bytes asked for are not all there (short of the end of the data), and then from
    // where they start.
    if (!inside || (pos + n > end && end < size_)) {
        windowBytes_ = 0;
        int64_t reached = -1;
        if (inputStream()->seek(pos, IHostByteStream::SeekFromStart, &reached) != ResultOk || reached != pos)
            return nullptr;
        int32_t done = 0;
        if (inputStream()->read(window_.data(), kWindowBytes, &done) != ResultOk) return nullptr;
        windowStart_ = pos;
        windowBytes_ = std::clamp(done, 0, kWindowBytes);
    }
    got = int32_t(std::clamp<int64_t>(windowStart_ + windowBytes_ - pos, 0, n));
    return window_.data() + (pos - windowStart_);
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
    // The decoded frame in pcm_ may still wait behind the silence: the silence comes from a buffer of its own.
    static const std::vector<int16_t> kSilence(size_t(kFrameSamples) * AC3DecoderProcess::kMaxChannels, 0);
    queue(kSilence.data(), kFrameSamples * info_.channelCount());
}
