/*
 * Sets a frame's allocation parameters, builds the masking curves from the exponents, and turns
 * them into bit-allocation pointers and mantissa bit counts. All results live in EncoderState, and
 * each step reads what the earlier ones left there. calc_dbpbcod runs block by block before
 * frmstrat, which compares the codes to set the reuse flags; gba_calc then computes or copies psd
 * and masks, and gba_delt adjusts the finished masks. calcbitalloc comes last and can run many
 * times on the same curves, because a trial changes only the SNR offsets.
 */
#include "engine/encoder/bit_allocation.h"

#include <algorithm>

#include "engine/common/bitalloc.h"
#include "engine/common/fixed_point.h"
#include "engine/common/mantissa_tables.h"
#include "engine/encoder/bit_budget.h"
#include "engine/encoder/bit_packer.h"

namespace ossra::enc {

using namespace common;

namespace {

// Centre of each dB-per-bit code's level range and the edges between them, as log values (1.0 = 144 dB).
constexpr double dbpbmid[4] = {0.6438, 0.4777, 0.3117, 0.1456};
constexpr double dbpbedge[3] = {0.5608, 0.3947, 0.2286};
// Centres lie about 0.166 apart, so an edge is about 0.083 from its neighbours. A level therefore
// has to pass an edge by about 0.04 before the code moves.
constexpr double kDbpbHysteresis = 0.1246;

constexpr int16_t kSdcycod = 2, kFdcycod = 1, kSgaincod = 1, kFloorcod = 7, kFgaincod = 4;
constexpr int16_t kNoDelta = 2;  // deltbae: no delta bit allocation
constexpr int kLeakStart = -32768;
constexpr int kLeakRange = 7 * kLeakStep;  // the largest leak a 3-bit code carries, above kLeakBase

// Only the fast gain differs between the channels of a block, so the caller passes its code; the
// rest comes from the block's shared codes.
MaskParams mask_params(const EncoderState& st, int b, int fgaincod) {
    MaskParams p;
    p.sdecay = slowdec[st.sdcycod[b]];
    p.fdecay = fastdec[st.fdcycod[b]];
    p.sgain = slowgain[st.sgaincod[b]];
    p.fgain = fastgain[fgaincod];
    p.dbknee = dbpbtab[st.dbpbcod[b]];
    p.fscod = st.fscod;
    return p;
}

// The leak a coupling channel starts from: the smallest of the coupled channels' end leaks, as a value the
// 3-bit code can carry.
int16_t coupling_leak(const EncoderState& st, int b, const int16_t (*leak)[kMaxFbw]) {
    int m = 32767;
    for (int ch = 0; ch < st.nfchans; ++ch)
        if (st.chincpl[b][ch]) m = std::min<int>(m, leak[b][ch]);
    m = std::clamp(m - kLeakBase, 0, kLeakRange);
    // The division drops the part of a step, so a leak 3.5 steps above kLeakBase becomes 3 steps.
    // Encoder and decoder then start the coupling curve from the same value.
    return static_cast<int16_t>(m / kLeakStep * kLeakStep + kLeakBase);
}

}  // namespace

// prevdbpbcod carries the code from block to block, so the blocks have to be passed in time order.
void calc_dbpbcod(EncoderState& st, int blk) {
    double level = 0;
    for (int ch = 0; ch < st.nfchans; ++ch) level = std::max(level, st.pcmmeansq[blk][ch]);
    const double l = DSPlog(level);
    const double distance = l - dbpbmid[st.prevdbpbcod];
    // With code 1 in force (centre 0.4777), a level of 0.37 is 0.1077 away and keeps code 1
    // although it is below the 0.3947 edge. A level of 0.30 is 0.1777 away, and the search below
    // gives code 2.
    if ((distance < 0 ? -distance : distance) > kDbpbHysteresis) {
        int16_t code = 0;
        while (code < 3 && l < dbpbedge[code]) ++code;
        st.prevdbpbcod = code;
    }
    st.dbpbcod[blk] = st.prevdbpbcod;
}

void frmstrat(EncoderState& st) {
    for (int b = 0; b < kBlocks; ++b) {
        for (int ch = 0; ch < st.nfchans; ++ch) {
            // An audbwcod of 3 gives chbwcod 0 and end bin 73; 18 gives 60 and end bin 253. A
            // coupled channel ends where the coupling channel begins instead.
            st.chbwcod[b][ch] = static_cast<int16_t>(4 * (st.audbwcod - 3));
            st.endmant[b][ch] =
                st.chincpl[b][ch] ? st.cplstrtmant[b] : static_cast<int16_t>(3 * st.chbwcod[b][ch] + 73);
        }
        if (st.acmod == 2) {
            const int begf = st.cplbegf[b];
            // Rematrixing covers only bins below coupling, which starts at bin 37 + 12 x begf. A
            // begf of 0 leaves the two bands up to bin 37, 1 and 2 reach into the third, and from
            // 3 (bin 73) the fourth is needed as well.
            st.nrematbnds[b] = !st.cplinu[b] || begf > 2 ? 4 : begf > 0 ? 3 : 2;
        }

        st.sdcycod[b] = kSdcycod;
        st.fdcycod[b] = kFdcycod;
        st.sgaincod[b] = kSgaincod;
        st.floorcod[b] = kFloorcod;
        std::fill_n(st.fgaincod[b], kMaxFbw, kFgaincod);
        st.cplfgaincod[b] = st.lfefgaincod[b] = kFgaincod;

        // Block 0 has no predecessor in the frame and sends its parameters; a later block sends
        // them only when one differs.
        st.baie[b] = b == 0 || st.sdcycod[b] != st.sdcycod[b - 1] || st.fdcycod[b] != st.fdcycod[b - 1] ||
                     st.sgaincod[b] != st.sgaincod[b - 1] || st.dbpbcod[b] != st.dbpbcod[b - 1] ||
                     st.floorcod[b] != st.floorcod[b - 1];

        // No delta bit allocation; a block where coupling starts still says so for the coupling channel.
        std::fill_n(st.deltbae[b], kMaxFbw, kNoDelta);
        std::fill_n(st.deltnseg[b], kMaxFbw, int16_t{0});
        st.cpldeltbae[b] = kNoDelta;
        st.cpldeltnseg[b] = 0;
        st.deltbaie[b] = b > 0 && st.cplinu[b] && !st.cplinu[b - 1];
    }
    // Selects the set the first trial fills; the search swaps between the two sets to keep its
    // best trial.
    st.bap = &st.bap1;
}

// The order within a block matters: the full-bandwidth channels come first because their end leaks
// give the coupling leaks, and cplleake has to be known before the coupling curve is computed or
// copied.
void gba_calc(EncoderState& st) {
    for (int b = 0; b < kBlocks; ++b) {
        const bool first = b == 0;
        st.newbitalloc[b] = first;
        st.snroffste[b] = first;
        if (!first) {
            bool changed = st.cplinu[b] && (!st.cplinu[b - 1] || st.cplfgaincod[b] != st.cplfgaincod[b - 1]);
            for (int ch = 0; ch < st.nfchans; ++ch) changed = changed || st.fgaincod[b][ch] != st.fgaincod[b - 1][ch];
            if (st.lfeon) changed = changed || st.lfefgaincod[b] != st.lfefgaincod[b - 1];
            st.snroffste[b] = changed;
        }
        // Every curve depends on these parameters, so a change recomputes all channels of the
        // block, even those that reuse their exponents.
        const bool params = st.baie[b] || st.snroffste[b];

        for (int ch = 0; ch < st.nfchans; ++ch) {
            const int end = st.endmant[b][ch];
            if (st.chexpstr[b][ch] || params) {
                st.newbitalloc[b] = 1;
                int fleak = kLeakStart, sleak = kLeakStart;
                const int endband = calc_gbarrays(st.exps[b][ch], st.psd[b][ch], st.mask[b][ch], 0, end, 0,
                                                  mask_params(st, b, st.fgaincod[b][ch]), fleak, sleak);
                st.endbabnd[b][ch] = static_cast<int16_t>(endband);
                st.chfleak[b][ch] = static_cast<int16_t>(fleak);
                st.chsleak[b][ch] = static_cast<int16_t>(sleak);
            } else {
                // Reused curves are copied in full, so later steps find complete data in every
                // block and same_allocation can compare neighbouring blocks directly.
                std::copy_n(st.psd[b - 1][ch], end, st.psd[b][ch]);
                std::copy_n(st.mask[b - 1][ch], kBands, st.mask[b][ch]);
                st.endbabnd[b][ch] = st.endbabnd[b - 1][ch];
                st.chfleak[b][ch] = st.chfleak[b - 1][ch];
                st.chsleak[b][ch] = st.chsleak[b - 1][ch];
            }
        }

        if (st.cplinu[b]) {
            st.cplfleak[b] = coupling_leak(st, b, st.chfleak);
            st.cplsleak[b] = coupling_leak(st, b, st.chsleak);
        }

        if (st.lfeon) {
            if (st.lfeexpstr[b] || params) {
                st.newbitalloc[b] = 1;
                int fleak = kLeakStart, sleak = kLeakStart;
                // The end leaks of the LFE are not kept, since coupling starts from the
                // full-bandwidth channels alone.
                calc_gbarrays(st.lfeexps[b], st.lfepsd[b], st.lfemask[b], 0, kLfeBins, 0,
                              mask_params(st, b, st.lfefgaincod[b]), fleak, sleak);
            } else {
                std::copy_n(st.lfepsd[b - 1], kLfeBins, st.lfepsd[b]);
                std::copy_n(st.lfemask[b - 1], kLfeBins, st.lfemask[b]);
            }
        }

        // The comparison uses leaks already rounded to a step, so a drift within one step sends
        // nothing. The test for a coupling start comes first because an uncoupled block does not
        // set its leaks.
        st.cplleake[b] = first ? st.cplinu[b]
                               : st.cplinu[b] && (!st.cplinu[b - 1] || st.cplfleak[b] != st.cplfleak[b - 1] ||
                                                  st.cplsleak[b] != st.cplsleak[b - 1]);

        if (st.cplinu[b]) {
            const int first_bin = st.cplstrtmant[b], end = st.cplendmant[b];
            int16_t* psd = st.psd[b][st.cplchan[b]];
            if (st.cplexpstr[b] || params || st.cplleake[b]) {
                st.newbitalloc[b] = 1;
                st.cplstrtbabnd[b] = cplbndtab[st.cplbegf[b]];
                int fleak = st.cplfleak[b], sleak = st.cplsleak[b];
                st.cplendbabnd[b] = static_cast<int16_t>(
                    calc_gbarrays(st.exps[b][st.cplchan[b]], psd, st.cplmask[b], first_bin, end, st.cplstrtbabnd[b],
                                  mask_params(st, b, st.cplfgaincod[b]), fleak, sleak));
            } else {
                // The coupling channel's slot can differ between blocks, so the source uses the
                // previous block's own cplchan. That block is coupled too: a coupling start sets
                // cplleake and takes the other branch.
                const int16_t* prev = st.psd[b - 1][st.cplchan[b - 1]];
                std::copy(prev + first_bin, prev + end, psd + first_bin);
                st.cplstrtbabnd[b] = st.cplstrtbabnd[b - 1];
                st.cplendbabnd[b] = st.cplendbabnd[b - 1];
                std::copy_n(st.cplmask[b - 1], kBands, st.cplmask[b]);
            }
        }
    }
}

// Run this once after gba_calc, which has already copied unadjusted masks forward. For that reason
// deltas stay in force across blocks and are applied to each mask separately, until a block sends
// new ones or kNoDelta.
void gba_delt(EncoderState& st) {
    int16_t deltas[kBands];
    for (int ch = 0; ch < st.nfchans; ++ch) {
        bool active = false;
        for (int b = 0; b < kBlocks; ++b) {
            if (st.deltbaie[b] && st.deltbae[b][ch] == 1) {
                st.newbitalloc[b] = 1;
                pack_check(st, calc_delt(st.deltnseg[b][ch], st.deltoffst[b][ch], st.deltlen[b][ch], st.deltba[b][ch],
                                         0, deltas));
                active = true;
            } else if (st.deltbaie[b] && st.deltbae[b][ch] == kNoDelta) {
                st.newbitalloc[b] = 1;
                active = false;
            }
            if (active) apply_delt(st.mask[b][ch], deltas, 0, st.endbabnd[b][ch]);
        }
    }
    bool active = false;
    for (int b = 0; b < kBlocks; ++b) {
        if (!st.cplinu[b]) continue;
        if (st.deltbaie[b] && st.cpldeltbae[b] == 1) {
            st.newbitalloc[b] = 1;
            pack_check(st, calc_delt(st.cpldeltnseg[b], st.cpldeltoffst[b], st.cpldeltlen[b], st.cpldeltba[b],
                                     st.cplstrtbabnd[b], deltas));
            active = true;
        } else if (st.deltbaie[b] && st.cpldeltbae[b] == kNoDelta) {
            st.newbitalloc[b] = 1;
            active = false;
        }
        if (active) apply_delt(st.cplmask[b], deltas, st.cplstrtbabnd[b], st.cplendbabnd[b]);
    }
}

namespace {

// Whether channel ch's pointers in block b come out as in block b - 1 of the same trial: the same offsets and
// floor, and the same psd and masks (exponents reused, curves copied).
bool same_allocation(const EncoderState& st, int b, int ch) {
    const int end = st.endmant[b][ch], endband = st.endbabnd[b][ch];
    // A block without newbitalloc gets no pointers during a trial, so its entries in the current
    // set may be left from another trial and must not be copied.
    return st.newbitalloc[b - 1] && st.csnroffst[b] == st.csnroffst[b - 1] &&
           st.fsnroffst[b][ch] == st.fsnroffst[b - 1][ch] && st.floorcod[b] == st.floorcod[b - 1] &&
           end == st.endmant[b - 1][ch] && endband == st.endbabnd[b - 1][ch] &&
           std::equal(st.psd[b][ch], st.psd[b][ch] + end, st.psd[b - 1][ch]) &&
           std::equal(st.mask[b][ch], st.mask[b][ch] + endband, st.mask[b - 1][ch]);
}

}  // namespace

// A negative result can come back before all blocks are done, leaving later mantbits and pointers
// from an earlier trial. The search uses only the sign and restores the kept allocation
// afterwards.
int calcbitalloc(EncoderState& st) {
    int spare = st.nallocbits;
    BapSet& bap = *st.bap;
    // Each channel's pointer counts in the last block allocated, and whether its masks were in range.
    int counts[kMaxFbw][kBaps] = {};
    bool counts_in_range[kMaxFbw] = {};
    bool counts_allzero = false;
    for (int b = 0; b < kBlocks; ++b) {
        // gba_calc sets newbitalloc for block 0, so b - 1 is valid here. The reused pointers
        // themselves are copied only once the search has settled, in copy_bap.
        if (!st.newbitalloc[b]) {
            st.mantbits[b] = st.mantbits[b - 1];
        } else {
            const bool cpl = st.cplinu[b];
            // All offsets at zero mean a block without mantissas. The coupling and LFE offsets
            // count only when those channels are in use.
            bool allzero =
                st.csnroffst[b] == 0 && (!cpl || st.cplfsnroffst[b] == 0) && (!st.lfeon || st.lfefsnroffst[b] == 0);
            for (int ch = 0; ch < st.nfchans; ++ch) allzero = allzero && st.fsnroffst[b][ch] == 0;
            const int floor = floortab[st.floorcod[b]];
            // One histogram serves all channels of the block because grouped mantissas may share a
            // group code across channels; rounding up per channel would count too many bits.
            int histogram[kBaps] = {};
            bool in_range = true;
            const auto offset = [&](int fine) { return snr_offset(st.csnroffst[b], fine); };
            if (cpl) {
                const int ch = st.cplchan[b];
                in_range &=
                    calc_gbits(bap[b][ch], st.cplmask[b], st.psd[b][ch], offset(st.cplfsnroffst[b]), floor, allzero,
                               histogram, st.cplstrtmant[b], st.cplendmant[b], st.cplstrtbabnd[b], st.cplendbabnd[b]);
            }
            for (int ch = 0; ch < st.nfchans; ++ch) {
                // A channel that cannot differ from the block before takes its pointers and counts.
                const int end = st.endmant[b][ch];
                if (b > 0 && allzero == counts_allzero && same_allocation(st, b, ch)) {
                    std::copy_n(bap[b - 1][ch], end, bap[b][ch]);
                } else {
                    // Counts add up over calls, so a channel's old ones are cleared first. They
                    // are kept per channel so that a later block with the same allocation can
                    // reuse them.
                    std::fill_n(counts[ch], kBaps, 0);
                    counts_in_range[ch] =
                        calc_gbits(bap[b][ch], st.mask[b][ch], st.psd[b][ch], offset(st.fsnroffst[b][ch]), floor,
                                   allzero, counts[ch], 0, end, 0, st.endbabnd[b][ch]);
                }
                in_range &= counts_in_range[ch];
                for (int k = 0; k < kBaps; ++k) histogram[k] += counts[ch][k];
            }
            counts_allzero = allzero;
            if (st.lfeon)
                in_range &= calc_gbits(st.lfebap[b], st.lfemask[b], st.lfepsd[b], offset(st.lfefsnroffst[b]), floor,
                                       allzero, histogram, 0, kLfeBins, 0, kLfeBins);
            pack_check(st, in_range);

            // Three 3-level or 5-level codes, two 11-level codes share one group code.
            histogram[1] = (histogram[1] + 2) / 3;
            histogram[2] = (histogram[2] + 2) / 3;
            histogram[4] = (histogram[4] + 1) / 2;
            int bits = 0;
            // Seven mantissas of bap 1 make 3 groups of 5 bits, 15 bits in all; five of bap 4 make
            // 3 groups of 7 bits, 21 in all. Bap 0 takes no bits and is left out.
            for (int k = 1; k < kBaps; ++k) bits += histogram[k] * qntztab[k];
            st.mantbits[b] = static_cast<int16_t>(bits);
        }
        spare -= st.mantbits[b];
        // Later blocks can only use more bits, so the trial has failed already.
        if (spare < 0) return spare;
    }
    // Fitting the total is not enough: the filler is placed here, and the limits on the first two
    // blocks and on the frame's end can still make the result negative.
    return set_skipbits(st);
}

}  // namespace ossra::enc
