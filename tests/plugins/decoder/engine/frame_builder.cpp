/*
 * Writes the fields of an AC-3 frame into a bit buffer in bitstream order and closes it with both
 * CRC words. make_frame runs the whole path: put_bsi lays down the header, six put_block calls
 * follow on the same BitWriter, and finish brings the result to the frame length. The write
 * position is all that ties the steps together, so a field of the wrong width or out of turn
 * shifts everything after it. The Bsi decides which block fields exist, so put_block needs the one
 * the header was written from.
 */
#include "frame_builder.h"

#include "engine/common/crc.h"

namespace ossra::dec::test {

namespace {

constexpr int kChanary[8] = {2, 1, 2, 3, 3, 4, 4, 5};

}  // namespace

// Takes the low `bits` bits of value, highest first; higher bits are dropped and a width of 0
// writes nothing. A word is appended only when the last one is full, so bit 17 becomes the top bit
// of the second word.
void BitWriter::put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
        if (bits_ % 16 == 0) words_.push_back(0);
        if ((value >> i) & 1) words_.back() |= static_cast<uint16_t>(0x8000 >> (bits_ % 16));
        ++bits_;
    }
}

std::vector<uint16_t> BitWriter::finish(int words) const {
    std::vector<uint16_t> w = words_;
    // Zero-fills a short frame, but also cuts off whatever was written past `words`.
    w.resize(words, 0);
    // The first CRC ends at 5/8 of the frame: 768 words give 384 + 96 = 480, so it spans words 1
    // to 479 and the second spans 480 to 767. Each CRC word lies inside its own range and must be
    // zero while that range is summed.
    const int n5_8 = words / 2 + words / 8;
    w[1] = 0;
    w[1] = common::crc_r(w.data() + 1, n5_8 - 1);
    w[words - 1] = 0;
    w[words - 1] = common::crc_f(w.data() + n5_8, words - n5_8);
    return w;
}

void put_bsi(BitWriter& w, const Bsi& b) {
    w.put(0x0B77, 16);
    w.put(0, 16);
    w.put(b.fscod, 2);
    w.put(b.frmsizecod, 6);
    w.put(b.bsid, 5);
    w.put(b.bsmod, 3);
    w.put(b.acmod, 3);
    if (b.acmod == 3 || b.acmod == 5 || b.acmod == 7) w.put(b.cmixlev, 2);
    if (b.acmod >= 4) w.put(b.surmixlev, 2);
    if (b.acmod == 2) w.put(b.dsurmod, 2);
    w.put(b.lfeon, 1);
    const auto channel_set = [&](int dialnorm, int compre, int compr, int langcode, int langcod, int audprodie,
                                 int mixlevel, int roomtyp) {
        w.put(dialnorm, 5);
        w.put(compre, 1);
        if (compre) w.put(compr, 8);
        w.put(langcode, 1);
        if (langcode) w.put(langcod, 8);
        w.put(audprodie, 1);
        if (audprodie) {
            w.put(mixlevel, 5);
            w.put(roomtyp, 2);
        }
    };
    channel_set(b.dialnorm, b.compre, b.compr, b.langcode, b.langcod, b.audprodie, b.mixlevel, b.roomtyp);
    if (b.acmod == 0)
        channel_set(b.dialnorm2, b.compr2e, b.compr2, b.langcod2e, b.langcod2, b.audprodi2e, b.mixlevel2, b.roomtyp2);
    w.put(b.copyrightb, 1);
    w.put(b.origbs, 1);
    w.put(b.timecod1e, 1);
    if (b.timecod1e) w.put(b.timecod1, 14);
    w.put(b.timecod2e, 1);
    if (b.timecod2e) w.put(b.timecod2, 14);
    w.put(b.addbsie, 1);
    if (b.addbsie) {
        w.put(b.addbsil, 6);
        for (int i = 0; i <= b.addbsil; ++i) w.put(0, 8);
    }
}

void put_block(BitWriter& w, const Bsi& b, const Block& blk, bool first) {
    const int nfchans = kChanary[b.acmod];
    const auto coupled = [&](int ch) { return blk.cplinu && ((blk.chincpl >> ch) & 1); };
    const int ncplsub = blk.cplendf + 3 - blk.cplbegf;
    const auto bndstrc = [&](int sb) {
        return sb >= 1 && sb - 1 < static_cast<int>(blk.cplbndstrc.size()) ? blk.cplbndstrc[sb - 1] : 0;
    };
    // Sub-band 0 always opens a band and a 1 joins a sub-band to the one before, so 4 sub-bands
    // with cplbndstrc {1, 0, 1} make 2 bands. The coordinate loop below must write exactly this
    // many pairs.
    int ncplbnd = 0;
    for (int sb = 0; sb < ncplsub; ++sb) ncplbnd += !bndstrc(sb);
    for (int ch = 0; ch < nfchans; ++ch) w.put(0, 1);  // blksw
    for (int ch = 0; ch < nfchans; ++ch) w.put(blk.dithflag, 1);
    w.put(first ? blk.dynrnge : 0, 1);
    if (first && blk.dynrnge) w.put(blk.dynrng, 8);
    if (b.acmod == 0) w.put(0, 1);
    w.put(first, 1);  // cplstre
    if (first) {
        w.put(blk.cplinu, 1);
        if (blk.cplinu) {
            for (int ch = 0; ch < nfchans; ++ch) w.put((blk.chincpl >> ch) & 1, 1);
            if (b.acmod == 2) w.put(0, 1);  // phsflginu
            w.put(blk.cplbegf, 4);
            w.put(blk.cplendf, 4);
            for (int sb = 1; sb < ncplsub; ++sb) w.put(bndstrc(sb), 1);
        }
    }
    if (blk.cplinu) {
        for (int ch = 0; ch < nfchans; ++ch) {
            if (!coupled(ch)) continue;
            w.put(first, 1);  // cplcoe
            if (!first) continue;
            w.put(0, 2);  // mstrcplco
            for (int band = 0; band < ncplbnd; ++band) {
                w.put(blk.cplco_exp, 4);
                w.put(blk.cplco_mant, 4);
            }
        }
    }
    if (b.acmod == 2) {
        w.put(first, 1);  // rematstr
        // The number of rematrixing flags depends on where coupling starts: 4 without coupling or
        // with cplbegf above 2, 3 for 1 or 2, and 2 for 0.
        if (first) w.put(0, !blk.cplinu || blk.cplbegf > 2 ? 4 : blk.cplbegf == 0 ? 2 : 3);
    }
    if (blk.cplinu) w.put(first, 2);
    for (int ch = 0; ch < nfchans; ++ch) w.put(first, 2);
    if (b.lfeon) w.put(first, 1);
    if (first) {
        for (int ch = 0; ch < nfchans; ++ch)
            if (!coupled(ch)) w.put(blk.chbwcod, 6);
        if (blk.cplinu) {
            w.put(blk.absexp / 2, 4);
            for (int g = 0; g < 4 * ncplsub; ++g) w.put(blk.expgroup, 7);
        }
        for (int ch = 0; ch < nfchans; ++ch) {
            // A coupled channel stops where coupling begins. With chbwcod 0 an uncoupled channel
            // has 73 coefficients, the first set by absexp and the other 72 by 24 groups of three;
            // a coupled one with cplbegf 0 has 37, hence 12 groups.
            const int endmant = coupled(ch) ? 12 * blk.cplbegf + 37 : 3 * blk.chbwcod + 73;
            w.put(blk.absexp, 4);
            for (int g = 0; g < (endmant - 1 + 2) / 3; ++g) w.put(blk.expgroup, 7);
            w.put(0, 2);  // gainrng
        }
        if (b.lfeon) {
            w.put(blk.absexp, 4);
            w.put(blk.expgroup, 7);
            w.put(blk.expgroup, 7);
        }
    }
    w.put(first, 1);  // baie
    if (first) {
        w.put(2, 2);
        w.put(1, 2);
        w.put(1, 2);
        w.put(0, 2);
        w.put(7, 3);
    }
    w.put(first, 1);  // snroffste: every offset 0
    if (first) {
        w.put(0, 6);
        if (blk.cplinu) w.put(0, 7);
        for (int ch = 0; ch < nfchans; ++ch) w.put(0, 7);
        if (b.lfeon) w.put(0, 7);
    }
    if (blk.cplinu) {
        w.put(first, 1);  // cplleake
        if (first) w.put(0, 6);
    }
    w.put(0, 1);  // deltbaie
    // Unlike the strategies this goes into every block, so a frame carries the skip bytes six
    // times. The 9-bit length holds at most 511.
    w.put(!blk.skip.empty(), 1);
    if (!blk.skip.empty()) {
        w.put(static_cast<uint32_t>(blk.skip.size()), 9);
        for (int byte : blk.skip) w.put(byte, 8);
    }
}

std::vector<uint16_t> make_frame(const Bsi& b, const Block& blk0, int words) {
    BitWriter w;
    put_bsi(w, b);
    for (int blk = 0; blk < 6; ++blk) put_block(w, b, blk0, blk == 0);
    return w.finish(words);
}

std::vector<uint8_t> to_bytes(const std::vector<uint16_t>& words) {
    std::vector<uint8_t> bytes;
    for (uint16_t v : words) {
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    }
    return bytes;
}

}  // namespace ossra::dec::test
