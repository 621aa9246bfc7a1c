#include "engine/encoder/bit_budget.h"

#include <algorithm>

#include "engine/encoder/bit_allocation.h"
#include "engine/encoder/bit_packer.h"

namespace ossra::enc {

namespace {

// Bytes of block blk's skip field that its phase-correction data takes (0 without any).
int16_t skip_data_bytes(const EncoderState& st, int blk) {
    if (!st.phscore[blk]) return 0;
    const int used = st.phscorstr[blk] ? 5 + 4 * st.ncplfrqshr[blk] : 9;
    return static_cast<int16_t>((used + 8) / 8);
}

// Bits of block blk's side information as the frame writer emits them, without filler, its skip field's
// phase-correction data (skipdatal) included.
int side_bits(const EncoderState& st, int blk) {
    const int nf = st.nfchans;
    const bool cpl = st.cplinu[blk];
    int bits = 2 * nf + 1 + (st.dynrnge[blk] ? 8 : 0);  // blksw, dithflag, dynrnge, dynrng
    if (st.acmod == 0) bits += 1 + (st.dynrng2e[blk] ? 8 : 0);

    bits += 1;  // cplstre
    if (st.cplstre[blk]) {
        bits += 1;
        if (cpl) bits += nf + (st.acmod == 2 ? 1 : 0) + 8 + st.ncplbnds[blk] - 1;
    }
    if (cpl) {
        const int bands = st.ncplfrqshr[blk];
        for (int ch = 0; ch < nf; ++ch)
            if (st.chincpl[blk][ch]) bits += 1 + (st.cplcoe[blk][ch] ? 2 + 8 * bands : 0);
        if (st.phsflginu[blk] && (st.cplcoe[blk][0] || st.cplcoe[blk][1])) bits += bands;
    }
    if (st.acmod == 2) bits += 1 + (st.rematstr[blk] ? st.nrematbnds[blk] : 0);

    bits += (cpl ? 2 : 0) + 2 * nf + (st.lfeon ? 1 : 0);  // exponent strategies
    for (int ch = 0; ch < nf; ++ch) {
        if (!st.chexpstr[blk][ch]) continue;
        if (!st.chincpl[blk][ch]) bits += 6;  // chbwcod
        bits += 4 + 7 * st.npkexpgrps[blk][ch] + 2;
    }
    if (cpl && st.cplexpstr[blk]) bits += 4 + 7 * st.ncplpkexpgrps[blk];
    if (st.lfeon && st.lfeexpstr[blk]) bits += 4 + 2 * 7;

    bits += 1 + (st.baie[blk] ? 11 : 0);
    bits += 1;
    if (st.snroffste[blk]) bits += 6 + (cpl ? 7 : 0) + 7 * nf + (st.lfeon ? 7 : 0);
    if (cpl) bits += 1 + (st.cplleake[blk] ? 6 : 0);
    bits += 1;
    if (st.deltbaie[blk]) {
        bits += (cpl ? 2 : 0) + 2 * nf;
        if (cpl && st.cpldeltbae[blk] == 1) bits += 3 + 12 * st.cpldeltnseg[blk];
        for (int ch = 0; ch < nf; ++ch)
            if (st.deltbae[blk][ch] == 1) bits += 3 + 12 * st.deltnseg[blk][ch];
    }

    bits += 1;  // skiple
    if (st.skipdatal[blk]) bits += 9 + 8 * st.skipdatal[blk];
    return bits;
}

}  // namespace

void xbitcnt(EncoderState& st) {
    st.bsibits = static_cast<int16_t>(pack_position(st));
    int used = st.bsibits;
    for (int blk = 0; blk < kBlocks; ++blk) {
        st.skipdatal[blk] = skip_data_bytes(st, blk);
        st.fixedbits[blk] = static_cast<int16_t>(side_bits(st, blk));
        used += st.fixedbits[blk];
    }
    st.auxbits = static_cast<int16_t>(18 + (st.auxdatae ? st.auxdatal + 14 : 0));
    const int nallocbits = st.npkbits - used - st.auxbits;
    st.nallocbits = static_cast<int16_t>(std::max(nallocbits, 0));
    // What the bandwidth table admits always fits; anything else (a large auxdatal) refuses the frame.
    pack_check(st, nallocbits >= 0);
    pack_check(st, st.bsibits + st.fixedbits[0] + st.fixedbits[1] <= st.n5_8bits);
    pack_check(st, st.auxbits <= st.n3_8bits);
}

namespace {

constexpr int kMaxSkipBytes = 511;  // the 9-bit skip length
constexpr int kSkiplBits = 9;

// Every block's SNR offset codes for search value v = (csnroffst - 15) x 16 + fine offset.
void set_snrsrch(EncoderState& st, int v) {
    const auto coarse = static_cast<int16_t>((v + 240) / 16);
    const auto fine = static_cast<int16_t>((v + 240) % 16);
    for (int b = 0; b < kBlocks; ++b) {
        st.csnroffst[b] = coarse;
        std::fill_n(st.fsnroffst[b], kMaxFbw, fine);
        st.cplfsnroffst[b] = st.lfefsnroffst[b] = fine;
    }
}

void swap_bap_sets(EncoderState& st) { st.bap = st.bap == &st.bap1 ? &st.bap2 : &st.bap1; }

// One block's allocation codes: its mantissa bits, SNR offsets and LFE pointers, current or kept.
struct BlockAllocation {
    int16_t* mantbits;
    int16_t* csnroffst;
    int16_t* cplfsnroffst;
    int16_t* fsnroffst;  // kMaxFbw
    int16_t* lfefsnroffst;
    int16_t* lfebap;  // kLfeBins
};

BlockAllocation current(EncoderState& st, int b) {
    return {&st.mantbits[b], &st.csnroffst[b], &st.cplfsnroffst[b], st.fsnroffst[b], &st.lfefsnroffst[b], st.lfebap[b]};
}

BlockAllocation kept(EncoderState& st, int b) {
    return {&st.tmantbits[b], &st.tcsnroffst[b],    &st.tcplfsnroffst[b],
            st.tfsnroffst[b], &st.tlfefsnroffst[b], st.tlfebap[b]};
}

void copy_allocation(const BlockAllocation& from, const BlockAllocation& to) {
    *to.mantbits = *from.mantbits;
    *to.csnroffst = *from.csnroffst;
    *to.cplfsnroffst = *from.cplfsnroffst;
    std::copy_n(from.fsnroffst, kMaxFbw, to.fsnroffst);
    *to.lfefsnroffst = *from.lfefsnroffst;
    std::copy_n(from.lfebap, kLfeBins, to.lfebap);
}

// Keeps the trial just made: its bap set becomes the kept one, the next trial fills the other.
void save_bap(EncoderState& st) {
    swap_bap_sets(st);
    for (int b = 0; b < kBlocks; ++b)
        if (st.newbitalloc[b]) copy_allocation(current(st, b), kept(st, b));
}

// Makes the kept allocation current; a block that reuses its predecessor's allocation gets it in full.
void copy_bap(EncoderState& st) {
    swap_bap_sets(st);
    BapSet& bap = *st.bap;
    for (int b = 0; b < kBlocks; ++b) {
        if (st.newbitalloc[b]) {
            copy_allocation(kept(st, b), current(st, b));
            continue;
        }
        copy_allocation(current(st, b - 1), current(st, b));
        for (int ch = 0; ch < st.nfchans; ++ch) std::copy_n(bap[b - 1][ch], st.endmant[b][ch], bap[b][ch]);
        if (st.cplinu[b]) {
            const int first = st.cplstrtmant[b], end = st.cplendmant[b];
            const int16_t* prev = bap[b - 1][st.cplchan[b - 1]];
            std::copy(prev + first, prev + end, bap[b][st.cplchan[b]] + first);
        }
    }
}

// No trial fitted: no mantissas at all, which all-zero offsets tell a decoder too.
void clear_bap(EncoderState& st) {
    set_snrsrch(st, -240);
    for (int b = 0; b < kBlocks; ++b) {
        st.mantbits[b] = 0;
        for (int ch = 0; ch < kMaxFbw; ++ch) std::fill_n((*st.bap)[b][ch], 256, int16_t{0});
        std::fill_n(st.lfebap[b], kLfeBins, int16_t{0});
    }
}

// Bisection over the search values -239..783 for the largest whose mantissas fit.
bool gba_srch(EncoderState& st) {
    auto fits = [&](int v) {
        set_snrsrch(st, v);
        return calcbitalloc(st) >= 0;
    };
    bool found = false;
    int low, high, next;
    if (fits(272)) {
        save_bap(st);
        found = true;
        low = 272, high = 784, next = 528;
    } else {
        low = -240, high = 272, next = 16;
    }
    for (int trial = 0; trial < 10; ++trial) {
        if (fits(next)) {
            save_bap(st);
            found = true;
            low = next;
        } else {
            high = next;
        }
        if (high - low == 1) break;
        next = (low + high) / 2;
        if (next <= low) next = low + 1;
        if (next >= high) next = high - 1;
    }
    return found;
}

}  // namespace

int set_skipbits(EncoderState& st) {
    int spare = st.nallocbits;
    for (int b = 0; b < kBlocks; ++b) spare -= st.mantbits[b];
    int result = spare;
    if (spare < 0) {
        std::fill_n(st.skiple, kBlocks, int16_t{0});
        std::fill_n(st.skipl, kBlocks, int16_t{0});
        std::fill_n(st.skipbits, kBlocks, int16_t{0});
        st.wastebits = 0;
    } else {
        // Filler brings the end of block k (from 1) up to k sixths of the frame, as far as the spare bits reach.
        const int share = st.npkbits / 6 + (st.npkbits % 6 >= 3);
        int position = st.bsibits, target = 0, remaining = spare;
        for (int b = 0; b < kBlocks; ++b) {
            position += st.fixedbits[b] + st.mantbits[b];
            target += share;
            const int available = std::min(target - position, remaining);
            const int overhead = st.phscore[b] ? 0 : kSkiplBits;  // with phase-correction data skipl is counted
            if (available < overhead) {
                st.skiple[b] = st.skipl[b] = st.skipbits[b] = 0;
                continue;
            }
            // What a full skip field cannot take flows on to later blocks and the waste bits.
            const int bytes = std::min((available - overhead) / 8, kMaxSkipBytes - st.skipdatal[b]);
            st.skiple[b] = 1;
            st.skipl[b] = static_cast<int16_t>(bytes);
            st.skipbits[b] = static_cast<int16_t>(overhead + 8 * bytes);
            position += st.skipbits[b];
            remaining -= st.skipbits[b];
        }
        st.wastebits = static_cast<int16_t>(remaining);
        result = std::min({spare,
                           st.n5_8bits - st.bsibits -
                               (st.fixedbits[0] + st.skipbits[0] + st.mantbits[0] + st.fixedbits[1] + st.skipbits[1] +
                                st.mantbits[1]),
                           st.n3_8bits - st.mantbits[5] - st.wastebits - st.auxbits});
    }
    for (int b = 0; b < kBlocks; ++b) {
        if (st.skipdatal[b] <= 0) continue;
        st.skiple[b] = 1;
        st.skipl[b] = static_cast<int16_t>(st.skipl[b] + st.skipdatal[b]);
    }
    return result;
}

void gbita_e(EncoderState& st) {
    if (gba_srch(st))
        copy_bap(st);
    else
        clear_bap(st);
    set_skipbits(st);
}

void snravg(EncoderState& st) {
    for (int b = 0; b < kBlocks; ++b) {
        const double x = st.csnroffst[b] / 64.0;
        if (x >= st.snroff_avg)
            st.snroff_avg = 0.995 * st.snroff_avg + 0.005 * x;
        else
            st.snroff_avg = 0.71 * st.snroff_avg + 0.29 * x;
    }
}

}  // namespace ossra::enc
