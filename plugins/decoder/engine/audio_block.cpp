// Side information of one audio block, up to and including the skip field. Exponents are only located here;
// they are unpacked channel by channel with the mantissas.
#include <cmath>

#include "engine/common/bitalloc.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {

namespace {

// Entry 0 belongs to strategy 0, which reuses earlier exponents; the callers skip that case before
// they look here.
constexpr int grpsizes[4] = {1, 1, 2, 4};  // bins per differential exponent, by strategy

// Records where a channel's exponent groups are and skips them.
void locate_exps(DecState& st, PKEXPS& rec, int grpsize, int absexp, int ngrps) {
    // The position is kept before the skip, so it points at the first group, just after the
    // absolute exponent. Each group packs three differentials in 7 bits: 28 groups move the reader
    // on by 196 bits.
    rec.grpsize = grpsize;
    rec.absexp = absexp;
    rec.ngrps = ngrps;
    rec.pos = st.pk;
    bitskip(st, 7 * ngrps);
}

void read_segments(DecState& st, DeltaSegments& d) {
    d.nseg = bitunp_rj(st, 3) + 1;
    for (int s = 0; s < d.nseg; ++s) {
        d.offst[s] = static_cast<int16_t>(bitunp_rj(st, 5));
        d.len[s] = static_cast<int16_t>(bitunp_rj(st, 4));
        d.ba[s] = static_cast<int16_t>(bitunp_rj(st, 3));
    }
}

void read_coupling_strategy(DecState& st) {
    st.cplinu = bitunp_rj(st, 1);
    if (!st.cplinu) {
        // The per-channel flags are cleared too, because the exponent and coordinate readers test
        // them channel by channel.
        for (int ch = 0; ch < st.nfchans; ++ch) st.chincpl[ch] = 0;
        st.phsflginu = 0;
        st.cplchan = 0;
        return;
    }
    // The -1 means no coupled channel found yet; the loop replaces it with the lowest coupled one.
    st.cplchan = -1;
    for (int ch = 0; ch < st.nfchans; ++ch) {
        st.chincpl[ch] = bitunp_rj(st, 1);
        if (st.chincpl[ch] && st.cplchan < 0) st.cplchan = ch;
    }
    st.phsflginu = st.acmod == 2 ? bitunp_rj(st, 1) : 0;
    st.cplbegf = bitunp_rj(st, 4);
    // Adding 3 makes this an exclusive end, from 3 to 18. A start of 5 with an end code of 1 gives
    // 4 and is refused below.
    st.cplendf = bitunp_rj(st, 4) + 3;
    // Coupling needs a coupled channel and a range that ends after it starts.
    if (st.cplchan < 0 || st.cplendf <= st.cplbegf) {
        st.corrupt = true;
        st.cplinu = 0;
        st.cplchan = 0;
        return;
    }
    // Sub-bands are 12 bins wide and the first starts at bin 37. A start of 8 and an end of 15
    // give bins 133 up to, not including, 217; the largest end, 18, gives 253.
    st.cplstrtmant = 12 * st.cplbegf + 37;
    st.cplendmant = 12 * st.cplendf + 37;
    // The first sub-band always opens a band. The coordinate and phase loops depend on this, since
    // a 1 makes them copy from the sub-band before.
    st.cplbndstrc[st.cplbegf] = 0;
    for (int sb = st.cplbegf + 1; sb < st.cplendf; ++sb) st.cplbndstrc[sb] = bitunp_rj(st, 1);
}

void read_coupling_coordinates(DecState& st) {
    for (int ch = 0; ch < st.nfchans; ++ch) {
        if (!st.chincpl[ch]) continue;
        st.cplcoe[ch] = bitunp_rj(st, 1);
        // Without new coordinates the channel keeps those of an earlier block.
        if (!st.cplcoe[ch]) continue;
        const int mstrcplco = bitunp_rj(st, 2);
        for (int sb = st.cplbegf; sb < st.cplendf; ++sb) {
            if (st.cplbndstrc[sb]) {
                st.cplcoexp[ch][sb] = st.cplcoexp[ch][sb - 1];
                st.cplco[ch][sb] = st.cplco[ch][sb - 1];
                continue;
            }
            // Exponent 15 drops the implied leading one so that small values and zero can be
            // expressed: mantissa 8 then gives 0.5. Otherwise exponent 2, mantissa 8 and a master
            // value of 1 give exponent 5 and 0.75.
            const int exp = bitunp_rj(st, 4);
            const int mant = bitunp_rj(st, 4);
            st.cplcoexp[ch][sb] = exp + 3 * mstrcplco;
            st.cplco[ch][sb] = exp == 15 ? mant / 16.0 : (mant + 16) / 32.0;
        }
    }
    if (st.phsflginu && (st.cplcoe[0] || st.cplcoe[1])) {
        int flag = 0;
        for (int sb = st.cplbegf; sb < st.cplendf; ++sb) {
            // One flag is read per band and held for the sub-bands merged into it.
            if (!st.cplbndstrc[sb]) flag = bitunp_rj(st, 1);
            // The sign lives in channel 1's coordinate, which may be left from an earlier block
            // with its sign. Taking the magnitude first lets a stored -0.75 become +0.75 when the
            // new flag is 0.
            const double magnitude = std::fabs(st.cplco[1][sb]);
            st.cplco[1][sb] = flag ? -magnitude : magnitude;
        }
    }
}

void read_rematrixing(DecState& st) {
    if (st.acmod != 2) {
        st.rematinu = 0;
        return;
    }
    // Coupling takes over the upper bins, so fewer bands remain when it starts low: a start of 0
    // (bin 37) leaves two, 1 or 2 leaves three, and anything higher leaves all four.
    st.nrematbnds = !st.cplinu ? 4 : st.cplbegf == 0 ? 2 : st.cplbegf <= 2 ? 3 : 4;
    st.rematstr = bitunp_rj(st, 1);
    // Without new flags the earlier ones stand; with them, rematinu becomes 1 if at least one
    // band's flag is set.
    if (st.rematstr) {
        st.rematinu = 0;
        for (int b = 0; b < st.nrematbnds; ++b) {
            st.rematflg[b] = bitunp_rj(st, 1);
            st.rematinu |= st.rematflg[b];
        }
    }
}

void read_exponents(DecState& st) {
    if (st.cplinu) st.cplexpstr = bitunp_rj(st, 2);
    for (int ch = 0; ch < st.nfchans; ++ch) st.chexpstr[ch] = bitunp_rj(st, 2);
    if (st.lfeon) st.lfeexpstr = bitunp_rj(st, 1);
    for (int ch = 0; ch < st.nfchans; ++ch) {
        if (!st.chexpstr[ch]) continue;
        if (st.chincpl[ch]) {
            // A coupled channel carries its own mantissas only up to the coupling start, so no
            // bandwidth code is in the stream for it.
            st.endmant[ch] = st.cplstrtmant;
            continue;
        }
        st.chbwcod[ch] = bitunp_rj(st, 6);
        if (st.chbwcod[ch] > 60) {  // would end beyond bin 253
            st.corrupt = true;
            st.chbwcod[ch] = 60;
        }
        // An exclusive end: code 60 gives 253, so bin 252 is the last.
        st.endmant[ch] = 3 * st.chbwcod[ch] + 73;
    }

    if (st.cplinu && st.cplexpstr) {
        const int grpsize = grpsizes[st.cplexpstr];
        const int absexp = bitunp_rj(st, 4) * 2;
        // This divides without remainder because the range is a multiple of 12 bins: 84 bins make
        // 28, 14 or 7 groups for group sizes 1, 2 and 4.
        locate_exps(st, st.cplpkexps, grpsize, absexp, (st.cplendmant - st.cplstrtmant) / (3 * grpsize));
    }
    for (int ch = 0; ch < st.nfchans; ++ch) {
        if (!st.chexpstr[ch]) continue;
        const int grpsize = grpsizes[st.chexpstr[ch]];
        const int absexp = bitunp_rj(st, 4);
        // Bin 0 takes the absolute exponent, so endmant - 1 bins remain, and the division rounds
        // up. With endmant 76 and group size 2, 75 bins at 6 per group need 13 groups.
        locate_exps(st, st.chpkexps[ch], grpsize, absexp, (st.endmant[ch] - 1 + 3 * grpsize - 1) / (3 * grpsize));
        st.gainrng[ch] = bitunp_rj(st, 2);
    }
    if (st.lfeon && st.lfeexpstr) {
        const int absexp = bitunp_rj(st, 4);
        // Two groups of three differentials and the absolute exponent cover the LFE channel's
        // seven bins.
        locate_exps(st, st.lfepkexps, 1, absexp, 2);
    }
}

void read_bit_allocation(DecState& st) {
    // Each group of settings here has its own flag; when that is 0, the values of an earlier block
    // stay in force.
    st.baie = bitunp_rj(st, 1);
    if (st.baie) {
        st.sdcycod = bitunp_rj(st, 2);
        st.fdcycod = bitunp_rj(st, 2);
        st.sgaincod = bitunp_rj(st, 2);
        st.dbpbcod = bitunp_rj(st, 2);
        st.floorcod = bitunp_rj(st, 3);
    }
    st.snroffste = bitunp_rj(st, 1);
    if (st.snroffste) {
        st.csnroffst = bitunp_rj(st, 6);
        if (st.cplinu) {
            st.cplfsnroffst = bitunp_rj(st, 4);
            st.cplfgaincod = bitunp_rj(st, 3);
        }
        for (int ch = 0; ch < st.nfchans; ++ch) {
            st.fsnroffst[ch] = bitunp_rj(st, 4);
            st.fgaincod[ch] = bitunp_rj(st, 3);
        }
        if (st.lfeon) {
            st.lfefsnroffst = bitunp_rj(st, 4);
            st.lfefgaincod = bitunp_rj(st, 3);
        }
    }
    // Cleared for each block, so an uncoupled block does not keep a flag saying that new leak
    // values arrived.
    st.cplleake = 0;
    if (st.cplinu) {
        st.cplleake = bitunp_rj(st, 1);
        if (st.cplleake) {
            st.cplfleak = bitunp_rj(st, 3) * common::kLeakStep + common::kLeakBase;
            st.cplsleak = bitunp_rj(st, 3) * common::kLeakStep + common::kLeakBase;
        }
    }
    st.deltbaie = bitunp_rj(st, 1);
    if (st.deltbaie) {
        // The stream holds the codes of all channels before the first segment list, hence two
        // passes. Code 1 brings new segments, 2 and 3 empty the list, and 0 keeps the earlier
        // segments.
        if (st.cplinu) st.cpldelt.bae = bitunp_rj(st, 2);
        for (int ch = 0; ch < st.nfchans; ++ch) st.chdelt[ch].bae = bitunp_rj(st, 2);
        auto segments = [&](DeltaSegments& d) {
            if (d.bae == 1)
                read_segments(st, d);
            else if (d.bae >= 2)
                d.nseg = 0;
        };
        if (st.cplinu) segments(st.cpldelt);
        for (int ch = 0; ch < st.nfchans; ++ch) segments(st.chdelt[ch]);
    }
}

// Skip field, with the phase-correction data a coupled block may carry at its start.
void read_skip_field(DecState& st) {
    st.skiple = bitunp_rj(st, 1);
    st.skipl = st.skiple ? bitunp_rj(st, 9) : 0;
    // Counts the field's unread bits. With skipl 2 there are 16; a phase flag, the 4 bits after it
    // and one 4-bit value leave 7 to skip.
    int remaining = 8 * st.skipl;
    if (remaining > 0 && st.cplinu) {
        st.phscore = bitunp_rj(st, 1);
        remaining -= 1;
        if (st.phscore) {
            st.phsoutmod = bitunp_rj(st, 3);
            st.phscorstr = bitunp_rj(st, 1);
            remaining -= 4;
            for (int sb = st.cplbegf; sb < st.cplendf; ++sb) {
                // The first sub-band always reads a value, so the copy never reaches below the
                // range. With phscorstr 0 that one value serves the whole range.
                const bool read = sb == st.cplbegf || (st.phscorstr && !st.cplbndstrc[sb]);
                if (read) {
                    st.phscor[sb] = bitunp_rj(st, 4);
                    remaining -= 4;
                } else {
                    st.phscor[sb] = st.phscor[sb - 1];
                }
            }
        }
    }
    bitskip(st, remaining);  // a field shorter than its phase data leaves nothing to skip
}

}  // namespace

// The order of reads is the bit stream's own, and one bit too many or too few would misplace
// everything after it. The helpers also depend on each other: rematrixing and exponents use the
// coupling range settled before them. Fields a block does not send keep their earlier values in
// st.
void xdcall(DecState& st) {
    for (int ch = 0; ch < st.nfchans; ++ch) st.blksw[ch] = bitunp_rj(st, 1);
    for (int ch = 0; ch < st.nfchans; ++ch) st.dithflag[ch] = bitunp_rj(st, 1);
    // Arithmetic shift by one: the code sits in bits 14-7 with its sign extended.
    if (bitunp_rj(st, 1)) st.dynrng = static_cast<int16_t>(bitunp_lj(st, 8) >> 1);
    // The mode test comes first, so this flag bit is consumed for 1+1 streams alone.
    if (st.acmod == 0 && bitunp_rj(st, 1)) st.dynrng2 = static_cast<int16_t>(bitunp_lj(st, 8) >> 1);

    st.cplstre = bitunp_rj(st, 1);
    if (st.cplstre) read_coupling_strategy(st);
    // Tests cplinu rather than cplstre, because coordinates can arrive in a block that keeps an
    // earlier strategy.
    if (st.cplinu) read_coupling_coordinates(st);
    read_rematrixing(st);
    read_exponents(st);
    read_bit_allocation(st);
    read_skip_field(st);
}

}  // namespace ossra::dec
