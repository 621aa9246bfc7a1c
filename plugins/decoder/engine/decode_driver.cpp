// Decoding of one audio block per call, with the caller's repeat and mute requests.
#include <cstring>

#include "engine/common/bitalloc_tables.h"
#include "engine/common/mode_tables.h"
#include "plugins/decoder/engine/dec_state.h"
#include "plugins/decoder/engine/dec_tables.h"

namespace ossra::dec {

using namespace ossra::common;

namespace {

void ac3_init(DecState& st, int16_t request, const DEC_PARAM_LIST& list) {
    // The dither register is seeded only once and then runs on across frames. The -1 matches no
    // output mode, so the first call clears the history below.
    if (!st.ac3raminit) {
        st.dithreg = 1;
        st.rptcnt = 0;
        st.lastoutmod = st.lastoutlfe = -1;
        st.ac3raminit = 1;
    }
    for (int s = 0; s < kSlots; ++s) {
        st.pcmbufptr[s] = list.pcmbufptr ? list.pcmbufptr[s] : nullptr;
        st.pcmbufoff[s] = list.pcmbufoff ? list.pcmbufoff[s] : 1;
    }
    st.blknum = list.blknum;
    // A modeword of 0x120A gives compmod 1, dualmod 2, outlfe 1 and outmod 2.
    st.compmod = (list.modeword >> 12) & 3;
    st.dualmod = (list.modeword >> 8) & 3;
    st.outlfe = (list.modeword >> 3) & 1;
    st.outmod = list.modeword & 7;
    st.outnchans = chanary[st.outmod] + st.outlfe;
    st.dynscalehigh = list.dynscalehigh;
    st.dynscalelow = list.dynscalelow;
    st.pcmscale = list.pcmscale;
    st.rptmax = list.rptmax;
    st.ext_dnmixtab = list.ext_dnmixtab;
    st.in_stat = request;

    // The history is kept per output channel, so after a layout change it would overlap with
    // another channel's signal.
    if (st.outmod != st.lastoutmod || st.outlfe != st.lastoutlfe) {
        for (int o = 0; o < st.outnchans; ++o) std::memset(st.delay_buf[o], 0, sizeof st.delay_buf[o]);
        st.lastoutmod = st.outmod;
        st.lastoutlfe = st.outlfe;
    }
    for (int& inu : st.dnmixbufinu) inu = 0;

    // A refusal, repeat or mute lasts to the end of the frame.
    if (st.blknum == 0) st.out_stat = kBlockDecoded;
    // A request counts only while the frame is still being decoded; once it is repeated, muted or
    // refused, later requests wait for block 0.
    if (st.out_stat == kBlockDecoded) {
        if (request > 0) {
            st.out_stat = kBlockRepeated;
        } else if (request < 0) {
            st.out_stat = kBlockMuted;
            st.rptcnt = 0;
        } else {
            st.rptcnt = 0;
        }
    }
    // The limit counts blocks, and 0 means no limit. With rptmax 2, two blocks repeat and the
    // third is muted; the count stays, so a repeat request for the next frame is muted at once.
    if (st.out_stat == kBlockRepeated && st.rptmax != 0) {
        if (st.rptcnt >= st.rptmax)
            st.out_stat = kBlockMuted;
        else
            ++st.rptcnt;
    }
}

void mants_d(DecState& st) {
    // Levels left over from a group of the previous block must not be handed out in this one.
    st.groups = GroupState{};
    st.sdecay = slowdec[st.sdcycod] >> st.halfratecod;
    st.fdecay = fastdec[st.fdcycod] >> st.halfratecod;
    st.sgain = slowgain[st.sgaincod];
    st.dbknee = dbpbtab[st.dbpbcod];
    st.floor = floortab[st.floorcod];
    // Coupling and LFE offsets may be stale from earlier blocks, so they count only while in use.
    // The flag must be ready before chmants_d and lfemants_d.
    int any = st.csnroffst | (st.cplinu ? st.cplfsnroffst : 0) | (st.lfeon ? st.lfefsnroffst : 0);
    for (int ch = 0; ch < st.nfchans; ++ch) any |= st.fsnroffst[ch];
    st.minsnrflg = any != 0;

    // All channels' coefficients first (rematrixing needs both channels of 2/0), then the transforms, several
    // 512-sample blocks at a time, then the mix in coded order.
    for (int ch = 0; ch < st.nfchans; ++ch) chmants_d(st, ch, st.tc[ch]);
    if (st.rematinu) matrix_d(st);
    if (st.lfeon) lfemants_d(st, st.tc[kLfeSlot]);
    if (st.corrupt) return;  // the block is refused: nothing to transform

    // The list is packed: 2/0 with LFE puts the LFE third, though its data stay in slot 5. The LFE
    // has no block switch flag, hence the 0.
    double* tcs[kSlots];
    int blksw[kSlots];
    int count = 0;
    for (int ch = 0; ch < st.nfchans; ++ch, ++count) tcs[count] = st.tc[ch], blksw[count] = st.blksw[ch];
    if (st.lfeon) tcs[count] = st.tc[kLfeSlot], blksw[count++] = 0;
    inverse_transforms(tcs, blksw, count, st.avx);

    // Downmix takes both the slot and the coded index, which can differ by mode; for the LFE they
    // are the same.
    const int16_t* slots = chantab[st.acmod];
    for (int ch = 0; ch < st.nfchans; ++ch) downmix(st, slots[ch], ch, st.tc[ch]);
    if (st.lfeon) downmix(st, kLfeSlot, kLfeSlot, st.tc[kLfeSlot]);
}

}  // namespace

// Runs once per block, in order from block 0: the header fields, reader position and status left
// in st carry over to the frame's later blocks.
int16_t ac3_dec(DecState& st, int16_t request, const DEC_PARAM_LIST& list) {
    ac3_init(st, request, list);
    // A failed header check replaces the status, so the rest of the frame skips decoding too.
    if (st.blknum == 0 && st.out_stat == kBlockDecoded) {
        st.out_stat = bsi_d(st, list);
    }
    if (st.out_stat == kBlockDecoded) {
        st.corrupt = false;
        xdcall(st);
        if (!st.corrupt) {
            setup_downmix(st);
            mants_d(st);
        }
        if (st.corrupt) {
            // Nothing of the refused block is mixed: it fades out through the history.
            st.out_stat = kBlockCorrupt;
            for (int& inu : st.dnmixbufinu) inu = 0;
        }
        // The repeat path skips this call and leaves the mix and coefficients untouched, so
        // window_d works from what the last block left.
        clr_downmix(st);
    } else if (st.out_stat != kBlockRepeated) {
        clr_downmix(st);
    }
    window_d(st);
    return static_cast<int16_t>(st.out_stat);
}

}  // namespace ossra::dec
