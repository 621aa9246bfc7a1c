// Fuzz target of the decoder engine. Input: an options byte (bits 0-2 output mode, 3 LFE output, 4-5
// compression mode, 6-7 dual-mono mode), a control byte (bits 0-5: repeat the block on odd frames, bit 6:
// decode frames the frame information refused, bit 7: 8 data bits per buffer word), then up to four sync frames.
// Each frame sits in a buffer of exactly the length its header gives, so a read past it is a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/common/frame_sizes.h"
#include "plugins/decoder/engine/decoder_engine.h"

using namespace ossra::dec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const uint8_t options = data[0], control = data[1];
    data += 2;
    size -= 2;
    auto st = make_dec_state();
    ossra_sub(*st, {kDecReset, 0, nullptr});

    std::vector<double> out[6];
    for (auto& o : out) o.assign(256, 0.0);
    double* ptrs[6];
    for (int s = 0; s < 6; ++s) ptrs[s] = out[s].data();
    const int16_t strides[6] = {1, 1, 1, 1, 1, 1};
    const bool bytewise = control & 0x80;  // 8 data bits in the upper byte of each buffer word

    for (int f = 0; f < 4 && size >= 6; ++f) {
        // A reserved code gets the smallest frame's length.
        const int sized = ossra::common::frame_words(data[4] >> 6, data[4] & 0x3F);
        const size_t words = sized > 0 ? size_t(sized) : 64;
        std::vector<uint16_t> frame(bytewise ? 2 * words : words, 0);
        const size_t take = std::min(size, 2 * words);
        for (size_t i = 0; i < take; ++i) {
            if (bytewise)
                frame[i] = static_cast<uint16_t>(data[i] << 8);
            else
                frame[i / 2] |= static_cast<uint16_t>(data[i] << (i % 2 ? 0 : 8));
        }
        data += take;
        size -= take;

        const int16_t wordsize = bytewise ? int16_t(2 << 14) : int16_t(0);
        DEC_INFO_LIST info;
        info.frame = frame.data();
        info.wordsize = wordsize;
        const OSSRA_SIP answer = ossra_sub(*st, {kDecInfo, 0, &info});
        if (answer.status != kFrameOk && !(control & 0x40)) continue;
        const auto* info_out = static_cast<const uint16_t*>(answer.list);
        if (answer.status == kFrameOk && !bytewise) {
            DEC_CRC_LIST crc;
            crc.words = frame.data() + 1;
            crc.nwords = static_cast<int16_t>(info_out[3]);
            ossra_sub(*st, {kDecCrc, 0, &crc});
        }
        for (int b = 0; b < 6; ++b) {
            DEC_PARAM_LIST list;
            list.frame = frame.data();
            list.wordsize = wordsize;
            list.pcmbufptr = ptrs;
            list.pcmbufoff = strides;
            list.modeword = static_cast<int16_t>((options & 15) | ((options >> 4) & 3) << 12 | (options >> 6) << 8);
            list.blknum = static_cast<int16_t>(b);
            list.rptmax = 3;
            const int16_t request = (f % 2 && (control >> b) & 1) ? 1 : 0;
            ossra_sub(*st, {kDecBlock, request, &list});
        }
    }
    return 0;
}
