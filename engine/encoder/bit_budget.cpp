#include "engine/encoder/bit_budget.h"

#include "engine/encoder/bit_packer.h"

namespace ossra::enc {

namespace {

// Bits of block blk's side information as the frame writer emits them, without filler.
int side_bits(EncoderState& st, int blk)
{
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
        int bands = 0;
        for (int k = st.cplbegf[blk]; k < st.cplendf[blk]; ++k) bands += st.cplbndstrc[blk][k] == 0;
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
    st.skipdatal[blk] = 0;
    if (st.phscore[blk]) {
        const int used = st.phscorstr[blk] ? 5 + 4 * st.ncplfrqshr[blk] : 9;
        st.skipdatal[blk] = static_cast<int16_t>((used + 8) / 8);
        bits += 9 + 8 * st.skipdatal[blk];
    }
    return bits;
}

}  // namespace

void xbitcnt(EncoderState& st)
{
    st.bsibits = static_cast<int16_t>(pack_position(st));
    int used = st.bsibits;
    for (int blk = 0; blk < kBlocks; ++blk) {
        st.fixedbits[blk] = static_cast<int16_t>(side_bits(st, blk));
        used += st.fixedbits[blk];
    }
    st.auxbits = static_cast<int16_t>(18 + (st.auxdatae ? st.auxdatal + 14 : 0));
    st.nallocbits = static_cast<int16_t>(st.npkbits - used - st.auxbits);
}

// Not built yet: no mantissas and no filler; every spare bit becomes waste.
void gbita_e(EncoderState& st)
{
    for (int blk = 0; blk < kBlocks; ++blk) {
        st.mantbits[blk] = 0;
        st.skiple[blk] = st.skipl[blk] = st.skipbits[blk] = 0;
    }
    st.wastebits = st.nallocbits;
}

// Not built yet: snroff_avg keeps its value.
void snravg(EncoderState&) {}

}  // namespace ossra::enc
