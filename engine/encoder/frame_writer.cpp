/*
 * Serialises the frame into pkbuf in AC-3 field order: bsi_e starts the packer and writes the
 * header, then xcall and mcall alternate for each block with side information and mantissas,
 * auxdat_e fills up to the last word, and crc_e patches in both checksums. The stream holds no
 * field addresses, so a decoder finds each field only from the flags before it; order, widths and
 * conditions must therefore match the syntax exactly. The packed lengths are checked against the
 * bit counts planned earlier, and a mismatch keeps the frame from the caller.
 */
#include "engine/encoder/frame_writer.h"

#include "engine/common/bitalloc.h"
#include "engine/common/crc.h"
#include "engine/common/frame_sizes.h"
#include "engine/encoder/bit_packer.h"
#include "engine/encoder/mode_tables.h"
#include "engine/encoder/quantisation.h"

namespace ossra::enc {

void bsi_e(EncoderState& st) {
    pack_start(st);
    bitpac_rj(st, common::kSyncWord, 16);
    bitpac_rj(st, 0, 16);  // crc1, set by crc_e
    bitpac_rj(st, st.fscod, 2);
    bitpac_rj(st, st.frmsizecod, 6);
    bitpac_rj(st, st.bsid, 5);
    bitpac_rj(st, st.bsmod, 3);
    bitpac_rj(st, st.acmod, 3);
    if (has_centre(st.acmod)) bitpac_rj(st, st.cmixlev, 2);
    if (has_surround(st.acmod)) bitpac_rj(st, st.surmixlev, 2);
    if (st.acmod == 2) bitpac_rj(st, st.dsurmod, 2);
    bitpac_rj(st, st.lfeon, 1);
    bitpac_rj(st, st.dialnorm, 5);
    bitpac_rj(st, st.compre, 1);
    if (st.compre) bitpac_lj(st, st.compr, 8);
    bitpac_rj(st, st.langcode, 1);
    if (st.langcode) bitpac_rj(st, st.langcod, 8);
    bitpac_rj(st, st.audprodie, 1);
    if (st.audprodie) {
        bitpac_rj(st, st.mixlevel, 5);
        bitpac_rj(st, st.roomtyp, 2);
    }
    if (st.acmod == 0) {  // the second channel of 1+1
        bitpac_rj(st, st.dialnorm2, 5);
        bitpac_rj(st, st.compr2e, 1);
        if (st.compr2e) bitpac_lj(st, st.compr2, 8);
        bitpac_rj(st, st.langcod2e, 1);
        if (st.langcod2e) bitpac_rj(st, st.langcod2, 8);
        bitpac_rj(st, st.audprodi2e, 1);
        if (st.audprodi2e) {
            bitpac_rj(st, st.mixlevel2, 5);
            bitpac_rj(st, st.roomtyp2, 2);
        }
    }
    bitpac_rj(st, st.copyrightb, 1);
    bitpac_rj(st, st.origbs, 1);
    // Both layouts are two flags, each followed by 14 bits when set (2+3+3+3+3 and 2+2+1+8+1), so
    // the choice does not change the header's length for the same flags.
    if (!st.altbsienable) {
        bitpac_rj(st, st.timecod1e, 1);
        if (st.timecod1e) bitpac_rj(st, st.timecod1, 14);
        bitpac_rj(st, st.timecod2e, 1);
        if (st.timecod2e) bitpac_rj(st, st.timecod2, 14);
    } else {
        bitpac_rj(st, st.xbsi1e, 1);
        if (st.xbsi1e) {
            bitpac_rj(st, st.dmixmod, 2);
            bitpac_rj(st, st.ltrtcmixlev, 3);
            bitpac_rj(st, st.ltrtsurmixlev, 3);
            bitpac_rj(st, st.lorocmixlev, 3);
            bitpac_rj(st, st.lorosurmixlev, 3);
        }
        bitpac_rj(st, st.xbsi2e, 1);
        if (st.xbsi2e) {
            bitpac_rj(st, st.dsurexmod, 2);
            bitpac_rj(st, st.dheadphonmod, 2);
            bitpac_rj(st, st.adconvtyp, 1);
            bitpac_rj(st, st.xbsi2, 8);
            bitpac_rj(st, st.encinfo, 1);
        }
    }
    bitpac_rj(st, st.addbsie, 1);  // always 0: no additional BSI
}

namespace {

void pack_coupling_strategy(EncoderState& st, int blk) {
    bitpac_rj(st, st.cplstre[blk], 1);
    // Without a new strategy the decoder keeps the previous block's, so nothing more is sent.
    if (!st.cplstre[blk]) return;
    bitpac_rj(st, st.cplinu[blk], 1);
    if (!st.cplinu[blk]) return;
    bitpac_rj(st, st.chincpl[blk], st.nfchans, 1);
    if (st.acmod == 2) bitpac_rj(st, st.phsflginu[blk], 1);
    bitpac_rj(st, st.cplbegf[blk], 4);
    // cplendf is held as one past the last sub-band and sent less 3. With cplbegf 4 and cplendf 8
    // the codes are 4 and 5, followed by structure bits for sub-bands 5, 6 and 7; the first
    // sub-band always opens a band and needs no bit.
    bitpac_rj(st, st.cplendf[blk] - 3, 4);
    for (int k = st.cplbegf[blk] + 1; k < st.cplendf[blk]; ++k) bitpac_rj(st, st.cplbndstrc[blk][k], 1);
}

void pack_coupling_coordinates(EncoderState& st, int blk) {
    if (!st.cplinu[blk]) return;
    for (int ch = 0; ch < st.nfchans; ++ch) {
        if (!st.chincpl[blk][ch]) continue;
        bitpac_rj(st, st.cplcoe[blk][ch], 1);
        if (!st.cplcoe[blk][ch]) continue;
        bitpac_rj(st, st.mstrcplco[blk][ch], 2);
        for (int band = 0; band < st.ncplfrqshr[blk]; ++band) {
            bitpac_rj(st, st.cplcoexp[blk][ch][band], 4);
            bitpac_lj(st, st.cplco[blk][ch][band], 4);
        }
    }
    if (st.phsflginu[blk] && (st.cplcoe[blk][0] || st.cplcoe[blk][1])) {
        // A structure bit of 0 opens a band, so this sends one phase flag per band: bits 0, 1, 0,
        // 1 over four sub-bands give two flags.
        for (int k = st.cplbegf[blk]; k < st.cplendf[blk]; ++k)
            if (!st.cplbndstrc[blk][k]) bitpac_rj(st, st.phsflg[blk][k], 1);
    }
}

// All strategies come before any exponents, and strategy 0 reuses the earlier ones and sends none.
// A coupled channel sends no bandwidth code, because its own spectrum ends where coupling starts.
void pack_exponents(EncoderState& st, int blk) {
    if (st.cplinu[blk]) bitpac_rj(st, st.cplexpstr[blk], 2);
    bitpac_rj(st, st.chexpstr[blk], st.nfchans, 2);
    if (st.lfeon) bitpac_rj(st, st.lfeexpstr[blk], 1);
    for (int ch = 0; ch < st.nfchans; ++ch)
        if (st.chexpstr[blk][ch] && !st.chincpl[blk][ch]) bitpac_rj(st, st.chbwcod[blk][ch], 6);
    if (st.cplinu[blk] && st.cplexpstr[blk]) {
        bitpac_rj(st, st.cplabsexp[blk], 4);
        // The coupling channel has no array of its own: its groups lie in the row of channel
        // cplchan, from cplstrtmant upwards.
        bitpac_rj(st, &st.exps[blk][st.cplchan[blk]][st.cplstrtmant[blk]], st.ncplpkexpgrps[blk], 7);
    }
    for (int ch = 0; ch < st.nfchans; ++ch) {
        if (!st.chexpstr[blk][ch]) continue;
        bitpac_rj(st, st.exps[blk][ch][0], 4);
        bitpac_rj(st, &st.exps[blk][ch][1], st.npkexpgrps[blk][ch], 7);
        bitpac_rj(st, st.gainrng[blk][ch], 2);
    }
    if (st.lfeon && st.lfeexpstr[blk]) {
        bitpac_rj(st, st.lfeexps[blk][0], 4);
        bitpac_rj(st, &st.lfeexps[blk][1], 2, 7);
    }
}

void pack_bit_allocation(EncoderState& st, int blk) {
    bitpac_rj(st, st.baie[blk], 1);
    if (st.baie[blk]) {
        bitpac_rj(st, st.sdcycod[blk], 2);
        bitpac_rj(st, st.fdcycod[blk], 2);
        bitpac_rj(st, st.sgaincod[blk], 2);
        bitpac_rj(st, st.dbpbcod[blk], 2);
        bitpac_rj(st, st.floorcod[blk], 3);
    }
    bitpac_rj(st, st.snroffste[blk], 1);
    if (st.snroffste[blk]) {
        bitpac_rj(st, st.csnroffst[blk], 6);
        if (st.cplinu[blk]) {
            bitpac_rj(st, st.cplfsnroffst[blk], 4);
            bitpac_rj(st, st.cplfgaincod[blk], 3);
        }
        for (int ch = 0; ch < st.nfchans; ++ch) {
            bitpac_rj(st, st.fsnroffst[blk][ch], 4);
            bitpac_rj(st, st.fgaincod[blk][ch], 3);
        }
        if (st.lfeon) {
            bitpac_rj(st, st.lfefsnroffst[blk], 4);
            bitpac_rj(st, st.lfefgaincod[blk], 3);
        }
    }
    if (st.cplinu[blk]) {
        bitpac_rj(st, st.cplleake[blk], 1);
        if (st.cplleake[blk]) {
            // The state holds the expanded leak, kLeakBase + code * kLeakStep; this recovers the
            // code, which must be 0 to 7 to fit.
            bitpac_rj(st, (st.cplfleak[blk] - common::kLeakBase) / common::kLeakStep, 3);
            bitpac_rj(st, (st.cplsleak[blk] - common::kLeakBase) / common::kLeakStep, 3);
        }
    }
}

void pack_segments(EncoderState& st, int nseg, const int16_t* offst, const int16_t* len, const int16_t* ba) {
    // Sent less one in three bits, so nseg must be 1 to 8. Each segment then takes 12 bits.
    bitpac_rj(st, nseg - 1, 3);
    for (int seg = 0; seg < nseg; ++seg) {
        bitpac_rj(st, offst[seg], 5);
        bitpac_rj(st, len[seg], 4);
        bitpac_rj(st, ba[seg], 3);
    }
}

void pack_delta_bit_allocation(EncoderState& st, int blk) {
    bitpac_rj(st, st.deltbaie[blk], 1);
    if (!st.deltbaie[blk]) return;
    // The codes for coupling and all channels come first; only code 1 is followed by segments, in
    // the same order.
    if (st.cplinu[blk]) bitpac_rj(st, st.cpldeltbae[blk], 2);
    bitpac_rj(st, st.deltbae[blk], st.nfchans, 2);
    if (st.cplinu[blk] && st.cpldeltbae[blk] == 1)
        pack_segments(st, st.cpldeltnseg[blk], st.cpldeltoffst[blk], st.cpldeltlen[blk], st.cpldeltba[blk]);
    for (int ch = 0; ch < st.nfchans; ++ch)
        if (st.deltbae[blk][ch] == 1)
            pack_segments(st, st.deltnseg[blk][ch], st.deltoffst[blk][ch], st.deltlen[blk][ch], st.deltba[blk][ch]);
}

// Phase-correction data at the start of the skip field, filling skipdatal bytes.
void pack_phase_correction(EncoderState& st, int blk) {
    const int start = pack_position(st);
    bitpac_rj(st, 1, 1);  // phscore
    bitpac_rj(st, st.phsoutmod[blk], 3);
    bitpac_rj(st, st.phscorstr[blk], 1);
    bitpac_rj(st, st.phscor[blk], st.phscorstr[blk] ? st.ncplfrqshr[blk] : 1, 4);
    // Pads to whole bytes: a single 4-bit value makes 9 bits, so with skipdatal 2 this adds 7
    // zeros.
    pack_zeros(st, 8 * st.skipdatal[blk] - (pack_position(st) - start));
}

// Next generated filler byte: the top byte of randreg after one step.
int next_filler_byte(EncoderState& st) {
    st.randreg = static_cast<uint16_t>(st.randreg * 0xBB75u);  // x -17547, modulo 2^16
    return st.randreg >> 8;
}

void pack_skip_field(EncoderState& st, int blk) {
    bitpac_rj(st, st.skiple[blk], 1);
    if (!st.skiple[blk]) return;
    bitpac_rj(st, st.skipl[blk], 9);
    int filler = st.skipl[blk];
    // Phase data opens with a 1 bit and plain filler with a zero byte, which tells them apart.
    // With skipl 10 and skipdatal 4, six filler bytes follow the phase data; without phase data it
    // is one zero byte and nine generated ones.
    if (st.phscore[blk]) {
        pack_phase_correction(st, blk);
        filler -= st.skipdatal[blk];
    } else if (filler > 0) {
        bitpac_rj(st, 0, 8);  // a zero byte opens plain filler
        --filler;
    }
    for (int i = 0; i < filler; ++i) bitpac_rj(st, next_filler_byte(st), 8);
}

}  // namespace

void xcall(EncoderState& st, int blk) {
    const int start = pack_position(st);
    bitpac_rj(st, st.blksw[blk], st.nfchans, 1);
    bitpac_rj(st, st.dithflag[blk], st.nfchans, 1);
    bitpac_rj(st, st.dynrnge[blk], 1);
    if (st.dynrnge[blk]) bitpac_lj(st, st.dynrng[blk], 8);
    if (st.acmod == 0) {
        bitpac_rj(st, st.dynrng2e[blk], 1);
        if (st.dynrng2e[blk]) bitpac_lj(st, st.dynrng2[blk], 8);
    }
    pack_coupling_strategy(st, blk);
    pack_coupling_coordinates(st, blk);
    if (st.acmod == 2) {
        bitpac_rj(st, st.rematstr[blk], 1);
        if (st.rematstr[blk]) bitpac_rj(st, st.rematflg[blk], st.nrematbnds[blk], 1);
    }
    pack_exponents(st, blk);
    pack_bit_allocation(st, blk);
    pack_delta_bit_allocation(st, blk);
    pack_skip_field(st, blk);
    // Any field added or resized above must also be counted in fixedbits or skipbits, or this
    // check fails.
    pack_check(st, pack_position(st) - start == st.fixedbits[blk] + st.skipbits[blk]);
}

void mcall(EncoderState& st, int blk) {
    const int start = pack_position(st);
    // Mantissas of 3, 5 and 11 levels are packed in shared codewords. The counters restart once
    // per block, not per channel, so a group begun in one channel can be completed by the next.
    st.count3 = st.count5 = st.count11 = 0;
    const BapSet& bap = *st.bap;
    for (int ch = 0; ch < st.nfchans; ++ch) {
        pacmants(st, st.mant[ch], st.mantwidth[ch], bap[blk][ch], 0, st.endmant[blk][ch]);
        if (st.cplinu[blk] && ch == st.cplchan[blk])  // the coupling channel follows its first coupled channel
            pacmants(st, st.mant[ch], st.mantwidth[ch], bap[blk][ch], st.cplstrtmant[blk], st.cplendmant[blk]);
    }
    if (st.lfeon) pacmants(st, st.lfemant, st.lfemantwidth, st.lfebap[blk], 0, kLfeBins);
    pack_check(st, pack_position(st) - start == st.mantbits[blk]);
}

void auxdat_e(EncoderState& st) {
    constexpr int kAuxdatalMax = 0x3FFF;  // 14-bit field
    // The spare bits go first because the auxiliary fields are located from the end of the frame;
    // the length follows its data for the same reason.
    pack_zeros(st, st.wastebits);
    if (st.auxdatae) {
        pack_check(st, st.auxdatal <= kAuxdatalMax);
        pack_zeros(st, st.auxdatal);
        bitpac_rj(st, st.auxdatal, 14);
    }
    bitpac_rj(st, st.auxdatae, 1);
    bitpac_rj(st, st.crcrsv, 1);
    // Exactly 16 bits must remain, the last word, which crc_e fills.
    pack_check(st, pack_position(st) == st.npkbits - 16);
}

void crc_e(EncoderState& st) {
    uint16_t* frame = st.pkbuf;
    const int last = st.noutwords - 1;
    // Each checksum word lies inside the range it is computed over, so it is cleared first. With
    // n5_8wds 480 and 768 words, the first covers words 1 to 479, leaving out the sync word, and
    // the second words 480 to 767. Both must come after all packing, since any later change to a
    // covered word would invalidate them.
    frame[1] = 0;
    frame[1] = common::crc_r(frame + 1, st.n5_8wds - 1);
    frame[last] = 0;
    frame[last] = common::crc_f(frame + st.n5_8wds, st.noutwords - st.n5_8wds);
}

}  // namespace ossra::enc
