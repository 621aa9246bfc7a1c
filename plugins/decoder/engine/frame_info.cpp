// The engine's entry point, frame information and CRC.
#include "engine/common/crc.h"
#include "engine/common/frame_sizes.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {

namespace {

// Dispatches engine calls by function number: reset, frame information, CRC or block decoding. The
// incoming status field doubles as an argument, the CRC start value or the block request, and list
// must point to the structure that belongs to the function, since it is cast unchecked. Frame
// information is parsed into the shared decoder state and then packed into ac3i_out, which the
// answer points to.
void ossrainit(DecState& st) { st.ac3raminit = 0; }

int16_t ac3_info(DecState& st, const DEC_INFO_LIST& list) {
    bitstart(st, list.frame, list.bitptr, list.wordsize);
    // These fields are optional in the AC-3 header, so without clearing them a frame that omits
    // them would report the previous frame's values.
    st.cmixlev = st.surmixlev = st.dsurmod = st.langcod = st.mixlevel = st.roomtyp = 0;
    st.dialnorm2 = st.langcod2 = st.audprodi2e = st.mixlevel2 = st.roomtyp2 = 0;
    st.timecod1 = st.timecod2 = 0;
    unp_bsi(st, false);

    const int words = common::frame_words(st.fscod, st.frmsizecod);
    uint16_t* out = st.ac3i_out;
    out[0] = kInfoEntries;
    out[1] =
        static_cast<uint16_t>(st.acmod | st.lfeon << 3 | st.halfratecod << 4 | st.frmsizecod << 8 | st.fscod << 14);
    out[2] = static_cast<uint16_t>(words);
    // Length of the CRC1 run: five eighths of the frame less the sync word. 768 words give 96 +
    // 384 - 1 = 479; the two divisions truncate separately, so 69 words give 8 + 34 - 1 = 41.
    out[3] = static_cast<uint16_t>(words / 8 + words / 2 - 1);
    out[4] = static_cast<uint16_t>(st.origbs | st.copyrightb << 1 | st.dsurmod << 2 | st.surmixlev << 4 |
                                   st.cmixlev << 6 | st.bsmod << 8 | st.bsid << 11);
    out[5] = static_cast<uint16_t>(st.dialnorm | st.dialnorm2 << 8);
    out[6] = static_cast<uint16_t>(st.langcod | st.langcod2 << 8);
    out[7] = static_cast<uint16_t>(st.mixlevel | st.roomtyp << 5 | st.audprodie << 7 | st.mixlevel2 << 8 |
                                   st.roomtyp2 << 13 | st.audprodi2e << 15);
    out[8] = static_cast<uint16_t>(st.timecod1 | st.timecod1e << 14);
    out[9] = static_cast<uint16_t>(st.timecod2 | st.timecod2e << 14);

    // The entries above are filled in even for a refused frame, so they mean something only with
    // kFrameOk.
    if (st.pkwrdsz == 0 || st.syncword != common::kSyncWord) return kFrameNoSync;
    if (st.bsid > 10) return kFrameBadBsid;
    if (st.fscod == 3) return kFrameBadRate;
    if (st.frmsizecod >= common::kFrameSizeCodes) return kFrameBadSize;
    return kFrameOk;
}

int16_t crc_calc(int16_t start, const DEC_CRC_LIST& list) {
    // The casts keep the 16 bits: a CRC of 0x8005 is returned as -32763.
    return static_cast<int16_t>(common::crc_f(list.words, list.nwords, static_cast<uint16_t>(start)));
}

}  // namespace

void DecStateDeleter::operator()(DecState* st) const { delete st; }

DecStatePtr make_dec_state() {
    DecStatePtr st(new DecState());
    st->avx = __builtin_cpu_supports("avx");  // the same results either way, only faster
    return st;
}

OSSRA_SIP ossra_sub(DecState& st, OSSRA_SIP sip) {
    switch (sip.func) {
        case kDecReset: ossrainit(st); return {kDecAnswer, 0, nullptr};
        case kDecInfo: {
            const int16_t status = ac3_info(st, *static_cast<const DEC_INFO_LIST*>(sip.list));
            return {kDecAnswer, status, st.ac3i_out};
        }
        case kDecCrc: return {kDecAnswer, crc_calc(sip.status, *static_cast<const DEC_CRC_LIST*>(sip.list)), nullptr};
        case kDecBlock:
            return {kDecAnswer, ac3_dec(st, sip.status, *static_cast<const DEC_PARAM_LIST*>(sip.list)), nullptr};
        default: return {-1, -1, nullptr};
    }
}

}  // namespace ossra::dec
