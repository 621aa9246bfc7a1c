/*
 * Feeds frames to the decoder engine through its single entry, ossra_sub, and collects the
 * samples. Runner keeps one engine state across calls, so history and repeat counts carry from
 * frame to frame. load_frames turns a stream file into the word buffers that block and frame take.
 */
#include "engine_runner.h"

#include <cmath>

#include "audio_files.h"
#include "engine/common/frame_sizes.h"

namespace ossra::dec::test {

Runner::Runner() : st_(make_dec_state()) { ossra_sub(*st_, {kDecReset, 0, nullptr}); }

int16_t Runner::block(const std::vector<uint16_t>& frame, int b, int16_t request) {
    double* ptrs[6];
    for (int s = 0; s < 6; ++s) ptrs[s] = out_[s].data();
    const int16_t strides[6] = {1, 1, 1, 1, 1, 1};
    DEC_PARAM_LIST list;
    list.frame = frame.data();
    list.pcmbufptr = ptrs;
    list.pcmbufoff = strides;
    // The layout is queried at block 0 only and kept in layout_ for the blocks after it, so a
    // frame has to begin with block 0.
    if (b == 0 && modeword < 0) {  // the frame's own layout, as the decoder plug-in asks for it
        DEC_INFO_LIST info;
        info.frame = frame.data();
        info.wordsize = wordsize;
        layout_ = static_cast<const uint16_t*>(ossra_sub(*st_, {kDecInfo, 0, &info}).list)[1] & 15;
    }
    // A stereo frame without LFE has layout 2, which with compression mode 2 in bit 12 upwards
    // makes 0x2002.
    list.modeword = static_cast<int16_t>(modeword >= 0 ? modeword : (layout_ | 2 << 12));
    list.blknum = static_cast<int16_t>(b);
    list.pcmscale = pcmscale;
    list.rptmax = rptmax;
    list.wordsize = wordsize;
    return ossra_sub(*st_, {kDecBlock, request, &list}).status;
}

std::vector<int16_t> Runner::frame(const std::vector<uint16_t>& f, int16_t request) {
    std::vector<int16_t> statuses;
    for (auto& v : frame_out) v.clear();
    for (int b = 0; b < 6; ++b) {
        statuses.push_back(block(f, b, request));
        // Samples are appended whatever the status, so muted and refused blocks also add their 256
        // and each slot ends with 1536.
        for (int s = 0; s < 6; ++s) frame_out[s].insert(frame_out[s].end(), out_[s].begin(), out_[s].end());
    }
    return statuses;
}

std::vector<std::vector<uint16_t>> load_frames(const std::string& file) {
    const std::vector<uint8_t> bytes = ossra::test::read_file(std::string(DECODER_TEST_DATA) + "/" + file);
    std::vector<std::vector<uint16_t>> frames;
    size_t pos = 0;
    while (pos + 6 <= bytes.size()) {
        const int code = bytes[pos + 4];
        const int words = common::frame_words(code >> 6, code & 0x3F);
        if (words == 0) break;
        std::vector<uint16_t> f(words);
        // Words are stored high byte first: 0x0B, 0x77 becomes 0x0B77.
        for (int i = 0; i < words; ++i) f[i] = static_cast<uint16_t>(bytes[pos + 2 * i] << 8 | bytes[pos + 2 * i + 1]);
        frames.push_back(f);
        pos += 2 * words;
    }
    return frames;
}

double peak(const std::array<double, 256>& x) {
    double m = 0;
    for (double v : x) m = std::max(m, std::fabs(v));
    return m;
}

}  // namespace ossra::dec::test
