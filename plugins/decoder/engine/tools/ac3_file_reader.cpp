#include "plugins/decoder/engine/tools/ac3_file_reader.h"

#include "engine/common/frame_sizes.h"
#include "engine/common/mode_tables.h"
#include "plugins/decoder/engine/decoder_engine.h"

#include <algorithm>

namespace ossra::dec::tools {

namespace {

constexpr int kCompressionLineMode = 2;

// Frame length in bytes from the header at p (either byte order), or 0 when p holds no sync word.
int frame_bytes(const uint8_t* p, size_t left, bool& swapped) {
    if (left < 6) return 0;
    if (p[0] == 0x0B && p[1] == 0x77)
        swapped = false;
    else if (p[0] == 0x77 && p[1] == 0x0B)
        swapped = true;
    else
        return 0;
    const int code = swapped ? p[5] : p[4];
    return 2 * common::frame_words(code >> 6, code & 0x3F);
}

constexpr size_t kTimeStampBytes = 16;  // the time-stamp header a frame may have in front: 01 10 ...

// Frame length at p with the time-stamp header in front of it, if any (`stamp` its bytes), or 0.
int stamped_frame_bytes(const uint8_t* p, size_t left, bool& swapped, size_t& stamp) {
    stamp = left >= kTimeStampBytes + 2 && p[0] == 0x01 && p[1] == 0x10 ? kTimeStampBytes : 0;
    const int len = frame_bytes(p + stamp, left - stamp, swapped);
    if (len == 0 && stamp) {  // 01 10 may also begin a frame of its own bytes: not a header then
        stamp = 0;
        return frame_bytes(p, left, swapped);
    }
    return len > 0 ? len + int(stamp) : 0;
}

// The bytes of the stream a window at a time: what a frame and the next header need stays in memory.
class Window {
public:
    explicit Window(const ByteReader& read) : read_(read) {}

    // At least n bytes from the current position (fewer only at the end); false when reading failed.
    bool need(size_t n) {
        if (end_ - start_ >= n || eof_) return true;
        if (start_ > 0) {
            std::copy(buffer_.begin() + ptrdiff_t(start_), buffer_.begin() + ptrdiff_t(end_), buffer_.begin());
            end_ -= start_;
            start_ = 0;
        }
        if (buffer_.size() < std::max(n, kChunk)) buffer_.resize(std::max(n, kChunk));
        while (end_ < n && !eof_) {
            const long got = read_(buffer_.data() + end_, buffer_.size() - end_);
            if (got < 0) return false;
            if (got == 0) eof_ = true;
            end_ += size_t(got);
        }
        return true;
    }
    const uint8_t* data() const { return buffer_.data() + start_; }
    size_t left() const { return end_ - start_; }
    bool at_end() const { return eof_ && start_ == end_; }
    void skip(size_t n) { start_ += std::min(n, end_ - start_); }

private:
    static constexpr size_t kChunk = 1 << 16;
    const ByteReader& read_;
    std::vector<uint8_t> buffer_;
    size_t start_ = 0, end_ = 0;
    bool eof_ = false;
};

// A frame and the next frame's header behind it, time-stamp headers included.
constexpr size_t kLookAhead = 2 * kTimeStampBytes + 2 * 3840 + 6;

}  // namespace

std::vector<int> wave_slots(int acmod, int lfeon) {
    std::vector<int> order;
    for (int s : common::wave_order) {
        if (common::codes_slot(acmod, lfeon, s)) order.push_back(s);
    }
    return order;
}

bool decode_frames(const ByteReader& read, StreamInfo& out, const std::function<void(const FrameSamples&)>& sink,
                   std::string& error) {
    out = StreamInfo{};
    auto st = make_dec_state();
    ossra_sub(*st, {kDecReset, 0, nullptr});

    std::vector<uint16_t> words;
    FrameSamples block;
    for (auto& b : block) b.assign(1536, 0.0);
    double* outptr[6];
    const int16_t strides[6] = {1, 1, 1, 1, 1, 1};
    const int16_t modifiers[6] = {};
    bool started = false;

    Window bytes(read);
    for (;;) {
        if (!bytes.need(kLookAhead)) {
            error = "reading failed";
            return false;
        }
        if (bytes.at_end()) break;
        const uint8_t* p = bytes.data();
        const size_t left = bytes.left();
        bool swapped = false;
        size_t stamp = 0;
        const int total = stamped_frame_bytes(p, left, swapped, stamp);
        // A frame counts when the stream ends with it or the next one follows in the same byte order; anything
        // else was a sync word by chance, and the search goes on byte by byte.
        bool next_swapped = swapped;
        size_t next_stamp = 0;
        const size_t len = size_t(total);
        const bool framed = total > 0 && len <= left &&
                            (len == left || (stamped_frame_bytes(p + len, left - len, next_swapped, next_stamp) > 0 &&
                                             next_swapped == swapped));
        if (!framed) {
            bytes.skip(1);
            continue;
        }
        const size_t frame_len = len - stamp;
        words.resize(frame_len / 2);
        for (size_t i = 0; i < frame_len / 2; ++i) {
            const uint8_t hi = p[stamp + 2 * i + (swapped ? 1 : 0)];
            const uint8_t lo = p[stamp + 2 * i + (swapped ? 0 : 1)];
            words[i] = static_cast<uint16_t>(hi << 8 | lo);
        }
        bytes.skip(len);
        DEC_INFO_LIST info;
        info.frame = words.data();
        const OSSRA_SIP answer = ossra_sub(*st, {kDecInfo, 0, &info});
        const uint16_t* info_out = static_cast<const uint16_t*>(answer.list);
        if (!started) {
            out.acmod = info_out[1] & 7;
            out.lfeon = (info_out[1] >> 3) & 1;
            out.sample_rate = common::sampleratetab[info_out[1] >> 14 < 3 ? info_out[1] >> 14 : 0];
            started = true;
        }
        if (answer.status != kFrameOk) {
            ++out.bad_frames;
            continue;
        }
        const int n5_8 = info_out[3];
        DEC_CRC_LIST crc1;
        crc1.words = words.data() + 1;
        crc1.nwords = static_cast<int16_t>(n5_8);
        DEC_CRC_LIST crc2;
        crc2.words = words.data() + n5_8 + 1;
        crc2.nwords = static_cast<int16_t>(info_out[2] - n5_8 - 1);

        // A frame that fails a check is decoded muted, so the output keeps its length and fades out.
        int16_t request = ossra_sub(*st, {kDecCrc, 0, &crc1}).status == 0 ? 0 : -1;
        bool ok = request == 0;
        for (int b = 0; b < 6; ++b) {
            if (b == 2 && request == 0 && ossra_sub(*st, {kDecCrc, 0, &crc2}).status != 0) {
                request = -1;
                ok = false;
            }
            for (int s = 0; s < 6; ++s) outptr[s] = block[s].data() + 256 * b;
            DEC_PARAM_LIST dec;
            dec.frame = words.data();
            dec.pcmbufptr = outptr;
            dec.pcmbufoff = strides;
            dec.pcmbufmod = modifiers;
            dec.modeword = static_cast<int16_t>(out.acmod | out.lfeon << 3 | kCompressionLineMode << 12);
            dec.blknum = static_cast<int16_t>(b);
            if (ossra_sub(*st, {kDecBlock, request, &dec}).status != kBlockDecoded) ok = false;
        }
        ok ? ++out.frames : ++out.bad_frames;
        sink(block);
    }
    if (!started) {
        error = "no AC-3 frame found";
        return false;
    }
    return true;
}

bool decode_frames(const std::vector<uint8_t>& bytes, StreamInfo& out,
                   const std::function<void(const FrameSamples&)>& sink, std::string& error) {
    size_t at = 0;
    const ByteReader read = [&](uint8_t* into, size_t n) {
        const size_t count = std::min(n, bytes.size() - at);
        std::copy_n(bytes.begin() + ptrdiff_t(at), count, into);
        at += count;
        return long(count);
    };
    return decode_frames(read, out, sink, error);
}

bool decode_stream(const std::vector<uint8_t>& bytes, DecodedStream& out, std::string& error) {
    out = DecodedStream{};
    return decode_frames(
        bytes, out,
        [&](const FrameSamples& frame) {
            for (int s = 0; s < 6; ++s) out.slots[s].insert(out.slots[s].end(), frame[s].begin(), frame[s].end());
        },
        error);
}

}  // namespace ossra::dec::tools
