/*
 * Decodes the syntax of AC-3 frames far enough to know where each field lies, without producing
 * audio, and collects broken rules as error strings. check_stream steps from frame to frame by the
 * nominal length that check_frame takes from the header, and check_frame hands a complete frame to
 * a FrameParser made for it alone. The parser reads the header and six blocks through one
 * BitReader, so a misread width shifts all that follows. Mantissa widths are not in the stream:
 * bit_allocation derives them from exponents and parameters already parsed, some of them inherited
 * from earlier blocks.
 */
#include "tests/support/stream_checker.h"

#include <algorithm>
#include <cstdlib>

#include "tests/support/a52_tables.h"

namespace ossra::test {

namespace {

using namespace a52;

// Reads MSB first within one frame; reading past its end yields zeros and marks the overrun.
class BitReader {
public:
    BitReader(const uint8_t* data, int bits) : data_(data), bits_(bits) {}
    // The position advances even past the end, so pos() stays comparable with positions computed
    // from the frame length. Fields whose value is used are at most 16 bits long; larger counts
    // serve to skip ahead, and their result is dropped.
    int get(int n) {
        int v = 0;
        for (int i = 0; i < n; ++i) {
            int bit = 0;
            if (pos_ < bits_)
                bit = data_[pos_ >> 3] >> (7 - (pos_ & 7)) & 1;
            else
                overrun_ = true;
            ++pos_;
            v = v << 1 | bit;
        }
        return v;
    }
    int pos() const { return pos_; }
    bool overrun() const { return overrun_; }

private:
    const uint8_t* data_;
    int bits_;
    int pos_ = 0;
    bool overrun_ = false;
};

// Remainder of the bits [from, to) divided by x^16 + x^15 + x^2 + 1, one bit at a time.
int crc_bitwise(const uint8_t* data, int from, int to) {
    // The check word lies inside the range, so an intact range leaves 0 and no zero bits are
    // appended. r stays below 0x10000 between steps: when a shift sets bit 16, the XOR with the
    // 17-bit polynomial clears it.
    uint32_t r = 0;
    for (int pos = from; pos < to; ++pos) {
        r = r << 1 | (data[pos >> 3] >> (7 - (pos & 7)) & 1);
        if (r & 0x10000) r ^= 0x18005;
    }
    return static_cast<int>(r);
}

// Adds two powers held on a log scale: the larger one plus a correction from latab that depends on
// their distance. The distance is halved and capped, so values 100 apart use entry 50 and those
// 510 or more apart use entry 255.
int logadd(int a, int b) {
    const int c = a - b;
    const int address = std::min(std::abs(c) >> 1, 255);
    return c >= 0 ? a + latab[address] : b + latab[address];
}

// Returns the low-frequency compensation from its previous value a and the powers of this band and
// the next. A rise of exactly 256, two exponent steps of 128, sets it; a fall lets it decay by 64;
// anything else leaves it as it was. From bin 20 up it just decays by 128 per band, so 384 reaches
// 0 in three steps.
int calc_lowcomp(int a, int b0, int b1, int bin) {
    if (bin < 7) {
        if (b0 + 256 == b1)
            a = 384;
        else if (b0 > b1)
            a = std::max(0, a - 64);
    } else if (bin < 20) {
        if (b0 + 256 == b1)
            a = 320;
        else if (b0 > b1)
            a = std::max(0, a - 64);
    } else {
        a = std::max(0, a - 128);
    }
    return a;
}

// Delta bit allocation of one channel: segments and whether they apply.
struct Delta {
    // Set by deltbae 1 and cleared by 2, while 0 keeps it, so the segments below may stem from an
    // earlier block.
    bool active = false;
    // Up to 8 segments, as nseg is a 3-bit count plus one; offst counts from the end of the
    // previous segment.
    int nseg = 0, offst[8] = {}, len[8] = {}, ba[8] = {};
};

struct AllocParams {
    int fscod, sdcycod, fdcycod, sgaincod, dbpbcod, floorcod;
};

// The A/52 parametric bit allocation of one channel over bins [start, end).
void bit_allocation(const AllocParams& p, const int* exps, int start, int end, int fgaincod, int snroffset,
                    int fastleak, int slowleak, const Delta& delta, int delta_first_band, uint8_t* bap) {
    // masktab[end - 1] and the do loops below need at least one bin.
    if (end <= start) return;
    if (snroffset == -960) {  // coarse and fine offsets 0: no bits at all
        std::fill(bap + start, bap + end, 0);
        return;
    }
    const int sdecay = slowdec[p.sdcycod], fdecay = fastdec[p.fdcycod], sgain = slowgain[p.sgaincod];
    const int dbknee = dbpbtab[p.dbpbcod], floor = floortab[p.floorcod], fgain = fastgain[fgaincod];
    int psd[256], bndpsd[50] = {}, excite[50] = {}, mask[50] = {};
    // One exponent step is 128 on the log scale: exponent 0 gives 3072, exponent 24 gives 0.
    for (int bin = start; bin < end; ++bin) psd[bin] = 3072 - (exps[bin] << 7);

    int j = start, k = masktab[start], lastbin;
    // Sums the bin powers band by band. The first and last band may be cut short by start and end.
    do {
        lastbin = std::min(bndtab[k] + bndsz[k], end);
        bndpsd[k] = psd[j++];
        for (int i = j; i < lastbin; ++i) bndpsd[k] = logadd(bndpsd[k], psd[j++]);
        ++k;
    } while (end > lastbin);

    const int bndstrt = masktab[start], bndend = masktab[end - 1] + 1;
    int begin;
    if (bndstrt == 0) {  // full-bandwidth and LFE channels
        int lowcomp = calc_lowcomp(0, bndpsd[0], bndpsd[1], 0);
        excite[0] = bndpsd[0] - fgain - lowcomp;
        lowcomp = calc_lowcomp(lowcomp, bndpsd[1], bndpsd[2], 1);
        excite[1] = bndpsd[1] - fgain - lowcomp;
        begin = 7;
        // Looks for the first band whose power does not fall towards the next one. Until there the
        // leak terms are set afresh from the band itself instead of decaying, which also replaces
        // the fastleak and slowleak arguments. If band 3 is no stronger than band 4, begin becomes
        // 4 and the decaying loop takes over there.
        for (int bin = 2; bin < 7; ++bin) {
            // With end at 7, as for the LFE, band 6 is the last one and has no neighbour to
            // compare with, so lowcomp stays as it was.
            if (bndend != 7 || bin != 6) lowcomp = calc_lowcomp(lowcomp, bndpsd[bin], bndpsd[bin + 1], bin);
            fastleak = bndpsd[bin] - fgain;
            slowleak = bndpsd[bin] - sgain;
            excite[bin] = fastleak - lowcomp;
            if ((bndend != 7 || bin != 6) && bndpsd[bin] <= bndpsd[bin + 1]) {
                begin = bin + 1;
                break;
            }
        }
        // The excitation is the higher of a fast and a slow envelope that decay from band to band;
        // lowcomp is subtracted from the fast one alone.
        for (int bin = begin; bin < std::min(bndend, 22); ++bin) {
            if (bndend != 7 || bin != 6) lowcomp = calc_lowcomp(lowcomp, bndpsd[bin], bndpsd[bin + 1], bin);
            fastleak = std::max(fastleak - fdecay, bndpsd[bin] - fgain);
            slowleak = std::max(slowleak - sdecay, bndpsd[bin] - sgain);
            excite[bin] = std::max(fastleak - lowcomp, slowleak);
        }
        begin = 22;
    } else {
        begin = bndstrt;
    }
    // Continues from the leak values left by the loops above or, for coupling, from those passed
    // in.
    for (int bin = begin; bin < bndend; ++bin) {
        fastleak = std::max(fastleak - fdecay, bndpsd[bin] - fgain);
        slowleak = std::max(slowleak - sdecay, bndpsd[bin] - sgain);
        excite[bin] = std::max(fastleak, slowleak);
    }
    for (int bin = bndstrt; bin < bndend; ++bin) {
        // A band below the knee has its threshold raised by a quarter of the gap: 400 below adds
        // 100.
        if (bndpsd[bin] < dbknee) excite[bin] += (dbknee - bndpsd[bin]) >> 2;
        // hth is a lower limit at this point, chosen by sample rate; the delta segments below can
        // still move the mask under it.
        mask[bin] = std::max(excite[bin], static_cast<int>(hth[p.fscod][bin]));
    }
    if (delta.active) {
        int band = delta_first_band;
        for (int seg = 0; seg < delta.nseg; ++seg) {
            band += delta.offst[seg];
            // Codes 0 to 3 lower the mask by 512 down to 128 and codes 4 to 7 raise it by 128 up
            // to 512, so no code stands for zero.
            const int d = delta.ba[seg] >= 4 ? (delta.ba[seg] - 3) << 7 : (delta.ba[seg] - 4) << 7;
            // Offsets and lengths come from the stream and may add up past the last of the 50
            // bands, where the test on band stops the writing.
            for (int n = 0; n < delta.len[seg] && band < 50; ++n) mask[band++] += d;
        }
    }

    int i = start;
    j = masktab[start];
    do {
        lastbin = std::min(bndtab[j] + bndsz[j], end);
        // A higher SNR offset lowers the mask and so spends more bits. The result is cut at 0,
        // rounded down to a multiple of 32 and floor is added back. With psd 2048 and m 1024 the
        // table index is 1024 >> 5 = 32.
        int m = mask[j] - snroffset - floor;
        if (m < 0) m = 0;
        m = (m & 0x1fe0) + floor;
        for (; i < lastbin; ++i) bap[i] = baptab[std::clamp((psd[i] - m) >> 5, 0, 63)];
        ++j;
    } while (end > lastbin);
}

// Decoder state that persists from block to block within a frame.
struct ChannelState {
    // False until the frame has sent exponents for this channel; before that, strategy 0 has
    // nothing to reuse.
    bool have_exps = false;
    int exps[256] = {};
    int exp_end = 0;  // bins the exponents were sent for
    int chbwcod = 0;
    int fsnroffst = 0, fgaincod = 0;
    Delta delta;
    // Whether the previous block had this channel in coupling; written at the end of parse_block,
    // after its rules have read it.
    bool coupled_before = false;
};

// Parses one frame. An object serves a single run(): its block state starts from zeros, so nothing
// carries over from the frame before, and the data, options and frame it refers to must outlive
// it.
class FrameParser {
public:
    FrameParser(const uint8_t* data, int words, const CheckOptions& options, Frame& frame)
        : in_(data, words * 16), data_(data), words_(words), options_(options), f_(frame) {}

    void run() {
        parse_bsi();
        f_.bsi_bits = in_.pos();
        // Five-eighths in whole words, each term rounded down: 768 words give 384 + 96 = 480
        // words, or 7680 bits. CRC1 covers the same stretch.
        const int n58_bits = 16 * ((words_ >> 1) + (words_ >> 3));
        for (int blk = 0; blk < 6 && !in_.overrun(); ++blk) {
            parse_block(blk);
            if (blk == 1 && options_.require_five_eighths && f_.blocks[1].end_bit > n58_bits)
                error("blocks 0 and 1 end at bit " + std::to_string(f_.blocks[1].end_bit) +
                      ", beyond the first five-eighths (" + std::to_string(n58_bits) + ")");
        }
        // After an overrun the later fields were read as zeros, so the tail and both CRCs are left
        // unchecked.
        if (in_.overrun()) {
            error("the audio blocks run past the end of the frame");
            return;
        }
        parse_tail();
        // Both ranges start after the 16-bit sync word, which the CRCs do not cover.
        if (crc_bitwise(data_, 16, n58_bits) != 0) error("CRC1 does not check");
        if (crc_bitwise(data_, 16, words_ * 16) != 0) error("CRC over the whole frame does not check");
    }

private:
    void error(const std::string& what) { f_.errors.push_back(what); }
    // For rules about what a block must send, which CheckOptions can switch off; invalid codes go
    // straight to error().
    void rule(bool ok, const std::string& what) {
        if (!ok && options_.require_block_state) error(what);
    }

    void parse_bsi() {
        Bsi& b = f_.bsi;
        in_.get(16);  // syncword, checked by the caller
        in_.get(16);  // crc1
        b.fscod = in_.get(2);
        b.frmsizecod = in_.get(6);
        b.bsid = in_.get(5);
        b.bsmod = in_.get(3);
        b.acmod = in_.get(3);
        if (b.bsid > 8) error("bsid " + std::to_string(b.bsid) + " is not AC-3");
        // Mix levels are present where the mode has the channels for them: acmod 3, 5 and 7 have a
        // centre beside left and right, and the modes with bit 2 set have surrounds.
        if ((b.acmod & 1) && b.acmod != 1) b.cmixlev = in_.get(2);
        if (b.acmod & 4) b.surmixlev = in_.get(2);
        if (b.acmod == 2) b.dsurmod = in_.get(2);
        b.lfeon = in_.get(1);
        b.dialnorm = in_.get(5);
        if ((b.compre = in_.get(1))) b.compr = in_.get(8);
        if ((b.langcode = in_.get(1))) b.langcod = in_.get(8);
        if ((b.audprodie = in_.get(1))) {
            b.mixlevel = in_.get(5);
            b.roomtyp = in_.get(2);
        }
        // Dual mono: the second channel is a programme of its own and repeats these fields.
        if (b.acmod == 0) {
            b.dialnorm2 = in_.get(5);
            if ((b.compr2e = in_.get(1))) b.compr2 = in_.get(8);
            if ((b.langcod2e = in_.get(1))) b.langcod2 = in_.get(8);
            if ((b.audprodi2e = in_.get(1))) {
                b.mixlevel2 = in_.get(5);
                b.roomtyp2 = in_.get(2);
            }
        }
        b.copyrightb = in_.get(1);
        b.origbs = in_.get(1);
        // bsid 6 puts other fields in the place of the two time codes. Each extension group is a
        // flag plus 14 bits, just like a time code, so the header length does not depend on the
        // choice.
        if (b.bsid == 6) {
            if ((b.xbsi1e = in_.get(1))) {
                b.dmixmod = in_.get(2);
                b.ltrtcmixlev = in_.get(3);
                b.ltrtsurmixlev = in_.get(3);
                b.lorocmixlev = in_.get(3);
                b.lorosurmixlev = in_.get(3);
            }
            if ((b.xbsi2e = in_.get(1))) {
                b.dsurexmod = in_.get(2);
                b.dheadphonmod = in_.get(2);
                b.adconvtyp = in_.get(1);
                b.xbsi2 = in_.get(8);
                b.encinfo = in_.get(1);
            }
        } else {
            if ((b.timecod1e = in_.get(1))) b.timecod1 = in_.get(14);
            if ((b.timecod2e = in_.get(1))) b.timecod2 = in_.get(14);
        }
        if ((b.addbsie = in_.get(1))) {
            b.addbsil = in_.get(6);
            // addbsil is one less than the number of bytes that follow: 0 still skips 8 bits, 63
            // skips 512.
            in_.get(8 * (b.addbsil + 1));
        }
        static const int nfchans[8] = {2, 1, 2, 3, 3, 4, 4, 5};
        b.nfchans = nfchans[b.acmod];
    }

    // Exponents of one channel: absolute value, then groups of three differences.
    void parse_exponents(int absexp, int ngrps, int grpsize, int* exps, int first, int end, const char* what) {
        // A group packs three differences as base-5 digits, 0 to 4 for -2 to +2: code 62 is 2, 2,
        // 2 and leaves the exponent unchanged three times. prev runs on from group to group, and
        // each result fills grpsize bins.
        int prev = absexp;
        int bin = first;
        for (int g = 0; g < ngrps; ++g) {
            const int code = in_.get(7);
            if (code > 124) error(std::string(what) + " exponent group above 124");
            const int m[3] = {code / 25, code % 25 / 5, code % 5};
            for (int d : m) {
                prev += d - 2;
                for (int r = 0; r < grpsize; ++r, ++bin) {
                    if (bin >= end) continue;  // fill members past the channel's end
                    if (prev < 0 || prev > 24) error(std::string(what) + " exponent out of range");
                    exps[bin] = prev;
                }
            }
        }
    }

    // Reads one audio block in stream order. What a block may leave out is kept in members, so
    // blocks must be parsed in sequence; for coupling and the coarse SNR offset the AudioBlock
    // gets the value in force, sent or inherited.
    void parse_block(int blk) {
        AudioBlock& a = f_.blocks[blk];
        const Bsi& b = f_.bsi;
        const int nf = b.nfchans;
        const int start = in_.pos();

        for (int ch = 0; ch < nf; ++ch) a.blksw[ch] = in_.get(1);
        for (int ch = 0; ch < nf; ++ch) a.dithflag[ch] = in_.get(1);
        if ((a.dynrnge = in_.get(1))) a.dynrng = in_.get(8);
        if (b.acmod == 0 && (a.dynrng2e = in_.get(1))) a.dynrng2 = in_.get(8);

        // Coupling strategy: new, or that of the previous block.
        a.cplstre = in_.get(1);
        rule(blk > 0 || a.cplstre, "block 0 has no coupling strategy");
        if (a.cplstre) {
            cplinu_ = in_.get(1);
            if (cplinu_) {
                for (int ch = 0; ch < nf; ++ch) chincpl_[ch] = in_.get(1);
                if (b.acmod == 2) phsflginu_ = in_.get(1);
                cplbegf_ = in_.get(4);
                cplendf_ = in_.get(4);
                // Sub-bands are 12 bins wide. cplbegf 4 and cplendf 6 give 5 of them, bins 85 to
                // 144. Each structure bit that is set joins a sub-band to the one before, so two
                // set bits out of 4 leave 3 bands.
                const int nsub = 3 + cplendf_ - cplbegf_;
                if (nsub < 1) error("coupling ends before it begins");
                ncplbnd_ = nsub;
                for (int bnd = 1; bnd < nsub; ++bnd) ncplbnd_ -= in_.get(1);
            } else {
                // The bandwidth and exponent code below asks chincpl_ without asking cplinu_, so
                // the flags must be cleared when coupling ends.
                std::fill(std::begin(chincpl_), std::end(chincpl_), 0);
                phsflginu_ = 0;
            }
        }
        a.cplinu = cplinu_;
        a.cplbegf = cplbegf_;
        a.cplendf = cplendf_;
        a.ncplbnd = ncplbnd_;
        for (int ch = 0; ch < nf; ++ch) a.chincpl[ch] = cplinu_ ? chincpl_[ch] : 0;
        const int cplstrtmant = cplbegf_ * 12 + 37, cplendmant = (cplendf_ + 3) * 12 + 37;

        if (cplinu_) {
            int cplcoe[5] = {};
            for (int ch = 0; ch < nf; ++ch) {
                if (!chincpl_[ch]) continue;
                cplcoe[ch] = in_.get(1);
                // A channel may leave out its coordinates if it was coupled in the previous block
                // and so has some to keep.
                rule(cplcoe[ch] || ch_[ch].coupled_before, "a channel enters coupling without coordinates");
                if (cplcoe[ch]) {
                    in_.get(2);             // mstrcplco
                    in_.get(8 * ncplbnd_);  // cplcoexp, cplcomant per band
                }
            }
            // One phase flag per coupling band, sent when either channel has new coordinates.
            if (b.acmod == 2 && phsflginu_ && (cplcoe[0] || cplcoe[1])) in_.get(ncplbnd_);  // phsflg
        }

        if (b.acmod == 2) {
            if ((a.rematstr = in_.get(1))) {
                // Coupling that begins low takes the upper rematrixing bands away: cplbegf 0, at
                // bin 37, leaves two flags, and 1 or 2 leaves three.
                const int n = (cplbegf_ > 2 || !cplinu_) ? 4 : cplbegf_ > 0 ? 3 : 2;
                for (int r = 0; r < n; ++r) a.rematflg[r] = in_.get(1);
            }
        }

        // Exponent strategies and exponents.
        if (cplinu_) a.cplexpstr = in_.get(2);
        // The stream orders these fields by kind: strategies of all channels, then bandwidth
        // codes, then exponents, so the loops cannot be merged.
        for (int ch = 0; ch < nf; ++ch) a.chexpstr[ch] = in_.get(2);
        if (b.lfeon) a.lfeexpstr = in_.get(1);
        for (int ch = 0; ch < nf; ++ch) {
            // A coupled channel sends no bandwidth code, as its own bins end where coupling
            // starts.
            if (a.chexpstr[ch] && !chincpl_[ch]) {
                ch_[ch].chbwcod = in_.get(6);
                if (ch_[ch].chbwcod > 60) error("chbwcod above 60");
            }
        }
        // Bins per difference, by exponent strategy; strategy 0 is reuse and carries no exponents.
        static const int grpsize[4] = {0, 1, 2, 4};
        if (cplinu_) {
            const bool entering =
                !cpl_was_inu_ || !cpl_.have_exps || cpl_.exp_end != cplendmant || cpl_start_ != cplstrtmant;
            rule(a.cplexpstr || !entering, "coupling exponents reused where the coupling range is new");
            if (a.cplexpstr) {
                // The reference is sent halved and is just the starting point for the differences;
                // unlike a channel's first exponent it is not stored.
                const int absexp = in_.get(4) << 1;
                // A sub-band of 12 bins takes 4, 2 or 1 whole groups, so the division is exact: 60
                // bins at 4 bins per difference make 5 groups.
                const int ngrps = (cplendmant - cplstrtmant) / (3 * grpsize[a.cplexpstr]);
                parse_exponents(absexp, ngrps, grpsize[a.cplexpstr], cpl_.exps, cplstrtmant, cplendmant, "coupling");
                cpl_.have_exps = true;
                cpl_.exp_end = cplendmant;
                cpl_start_ = cplstrtmant;
            }
        }
        for (int ch = 0; ch < nf; ++ch) {
            ChannelState& c = ch_[ch];
            const int endmant = chincpl_[ch] ? cplstrtmant : (c.chbwcod + 12) * 3 + 37;
            a.endmant[ch] = endmant;
            if (a.chexpstr[ch]) {
                const int g = grpsize[a.chexpstr[ch]];
                // Bin 0 has the absolute exponent, so the groups cover endmant - 1 bins, rounded
                // up. With chbwcod 1 endmant is 76, and strategy 2 takes 78 / 6 = 13 groups, 78
                // bins for the 75 needed.
                const int ngrps = a.chexpstr[ch] == 1   ? (endmant - 1) / 3
                                  : a.chexpstr[ch] == 2 ? (endmant + 2) / 6
                                                        : (endmant + 8) / 12;
                c.exps[0] = in_.get(4);
                parse_exponents(c.exps[0], ngrps, g, c.exps, 1, endmant, "channel");
                in_.get(2);  // gainrng
                c.have_exps = true;
                c.exp_end = endmant;
            } else {
                rule(c.have_exps, "channel " + std::to_string(ch) + " reuses exponents it never sent");
                rule(!c.have_exps || c.exp_end == endmant, "exponents reused over a changed range");
                // With the block rules off parsing goes on, and a range of 0 gives this channel no
                // mantissas.
                if (!c.have_exps) a.endmant[ch] = 0;
            }
        }
        if (b.lfeon) {
            if (a.lfeexpstr) {
                lfe_.exps[0] = in_.get(4);
                // Seven bins: the absolute exponent and two groups of three.
                parse_exponents(lfe_.exps[0], 2, 1, lfe_.exps, 1, 7, "LFE");
                lfe_.have_exps = true;
            } else {
                rule(lfe_.have_exps, "the LFE reuses exponents it never sent");
            }
        }

        // Bit-allocation parameters.
        if ((a.baie = in_.get(1))) {
            params_.sdcycod = in_.get(2);
            params_.fdcycod = in_.get(2);
            params_.sgaincod = in_.get(2);
            params_.dbpbcod = in_.get(2);
            params_.floorcod = in_.get(3);
            have_params_ = true;
        }
        rule(have_params_, "no bit-allocation parameters before block " + std::to_string(blk));
        // One flag covers the coarse offset and the fine offsets and gains of all channels, so a
        // block sends the whole set or none of it.
        if ((a.snroffste = in_.get(1))) {
            csnroffst_ = in_.get(6);
            if (cplinu_) {
                cpl_.fsnroffst = in_.get(4);
                cpl_.fgaincod = in_.get(3);
            }
            for (int ch = 0; ch < nf; ++ch) {
                ch_[ch].fsnroffst = in_.get(4);
                ch_[ch].fgaincod = in_.get(3);
            }
            if (b.lfeon) {
                lfe_.fsnroffst = in_.get(4);
                lfe_.fgaincod = in_.get(3);
            }
            have_snr_ = true;
        }
        rule(have_snr_, "no SNR offsets before block " + std::to_string(blk));
        a.csnroffst = csnroffst_;
        if (cplinu_) {
            if ((a.cplleake = in_.get(1))) {
                cplfleak_ = in_.get(3);
                cplsleak_ = in_.get(3);
            }
            rule(cpl_was_inu_ || a.cplleake, "coupling starts without its leak values");
        }
        if ((a.deltbaie = in_.get(1))) {
            // The codes of all channels come before the first segment, so they are held here for a
            // second pass.
            int cplcode = 0, codes[5] = {};
            if (cplinu_) cplcode = read_deltbae(cpl_.delta);
            for (int ch = 0; ch < nf; ++ch) codes[ch] = read_deltbae(ch_[ch].delta);
            if (cplcode == 1) read_segments(cpl_.delta);
            for (int ch = 0; ch < nf; ++ch)
                if (codes[ch] == 1) read_segments(ch_[ch].delta);
        }

        if ((a.skiple = in_.get(1))) {
            a.skipl = in_.get(9);
            for (int i = 0; i < a.skipl; ++i) a.skip_bytes.push_back(static_cast<uint8_t>(in_.get(8)));
        }
        a.side_bits = in_.pos() - start;

        // Bit allocation of this block, then the mantissas it implies.
        const int mant_start = in_.pos();
        const AllocParams p{b.fscod,          params_.sdcycod, params_.fdcycod,
                            params_.sgaincod, params_.dbpbcod, params_.floorcod};
        // A coarse step is 16 fine ones: csnroffst 15 with fine 0 gives 0, and both at 0 give
        // -960, for which bit_allocation assigns no bits.
        auto snroffset = [&](int fine) { return ((csnroffst_ - 15) * 16 + fine) * 4; };
        uint8_t bap[256] = {};
        uint8_t cplbap[256] = {};
        uint8_t lfebap[7] = {};
        if (cplinu_ && cpl_.have_exps)
            bit_allocation(p, cpl_.exps, cplstrtmant, cplendmant, cpl_.fgaincod, snroffset(cpl_.fsnroffst),
                           (cplfleak_ << 8) + 768, (cplsleak_ << 8) + 768, cpl_.delta, masktab[cplstrtmant], cplbap);
        // Mantissa groups run on across channels, coupling and LFE but not across blocks, so the
        // counters restart here.
        groups_ = {};
        bool cpl_done = false;
        for (int ch = 0; ch < nf; ++ch) {
            if (a.endmant[ch] > 0)
                bit_allocation(p, ch_[ch].exps, 0, a.endmant[ch], ch_[ch].fgaincod, snroffset(ch_[ch].fsnroffst), 0, 0,
                               ch_[ch].delta, 0, bap);
            read_mantissas(bap, 0, a.endmant[ch]);
            // The coupling mantissas come once per block, right after those of the first coupled
            // channel.
            if (cplinu_ && chincpl_[ch] && !cpl_done) {
                if (cpl_.have_exps) read_mantissas(cplbap, cplstrtmant, cplendmant);
                cpl_done = true;
            }
        }
        if (b.lfeon && lfe_.have_exps) {
            // The syntax has no delta bit allocation for the LFE.
            const Delta none;
            bit_allocation(p, lfe_.exps, 0, 7, lfe_.fgaincod, snroffset(lfe_.fsnroffst), 0, 0, none, 0, lfebap);
            read_mantissas(lfebap, 0, 7);
        }
        a.mant_bits = in_.pos() - mant_start;
        a.end_bit = in_.pos();

        // Updated last, because the coupling rules above compare with the previous block.
        for (int ch = 0; ch < nf; ++ch) ch_[ch].coupled_before = cplinu_ && chincpl_[ch];
        cpl_was_inu_ = cplinu_;
    }

    // 0 reuse, 1 new segments follow, 2 none.
    int read_deltbae(Delta& d) {
        // Code 0 leaves the flag and the segments alone. After code 1 the caller must still call
        // read_segments, once the codes of all channels are read.
        const int code = in_.get(2);
        if (code == 3) error("reserved deltbae");
        if (code == 1) d.active = true;
        if (code == 2) d.active = false;
        return code;
    }

    void read_segments(Delta& d) {
        d.nseg = in_.get(3) + 1;
        for (int s = 0; s < d.nseg; ++s) {
            d.offst[s] = in_.get(5);
            d.len[s] = in_.get(4);
            d.ba[s] = in_.get(3);
        }
    }

    // Mantissas of bins [start, end) by bap; the 3-, 5- and 11-level codes are grouped across the block.
    void read_mantissas(const uint8_t* bap, int start, int end) {
        for (int bin = start; bin < end; ++bin) {
            switch (bap[bin]) {
                case 0: break;
                case 1:
                    // The first mantissa of a group reads the whole code and the next two read
                    // nothing. Three values of 3 levels make 27 codes, 0 to 26, in 5 bits.
                    if (groups_.n3++ % 3 == 0 && in_.get(5) > 26) error("3-level group above 26");
                    break;
                case 2:
                    if (groups_.n5++ % 3 == 0 && in_.get(7) > 124) error("5-level group above 124");
                    break;
                case 3:
                    if (in_.get(3) == 7) error("7-level mantissa code 7");
                    break;
                case 4:
                    // Groups of two here: 11 * 11 = 121 codes, 0 to 120, in 7 bits.
                    if (groups_.n11++ % 2 == 0 && in_.get(7) > 120) error("11-level group above 120");
                    break;
                case 5:
                    if (in_.get(4) == 15) error("15-level mantissa code 15");
                    break;
                case 14: in_.get(14); break;
                case 15: in_.get(16); break;
                // bap 6 to 13 are single mantissas of 5 to 12 bits.
                default: in_.get(bap[bin] - 1); break;
            }
        }
    }

    void parse_tail() {
        const int total = words_ * 16;
        // The end of a frame is found from its last bit backwards: 16 bits of CRC, crcrsv,
        // auxdatae, then the 14-bit auxdatal and before it the data it counts. Separate readers
        // fetch these because in_ must stay at the end of block 5.
        BitReader tail(data_, total);
        tail.get(total - 18);
        f_.auxdatae = tail.get(1);
        f_.crcrsv = tail.get(1);
        int aux_bits = 0;
        if (f_.auxdatae) {
            BitReader len(data_, total);
            len.get(total - 32);
            f_.auxdatal = len.get(14);
            aux_bits = 14 + f_.auxdatal;
        }
        const int end = in_.pos();
        // With 768 words and no auxiliary data, blocks that end at bit 12000 leave 12288 - 18 -
        // 12000 = 270 bits.
        f_.waste_bits = total - 18 - aux_bits - end;
        if (f_.waste_bits < 0) {
            error("the audio blocks overlap the auxiliary field by " + std::to_string(-f_.waste_bits) + " bits");
            return;
        }
        // Set bits in the unused stretch are recorded in waste_zero and do not count as an error.
        for (int i = 0; i < f_.waste_bits; ++i)
            if (in_.get(1)) f_.waste_zero = false;
    }

    BitReader in_;
    const uint8_t* data_;
    int words_;
    const CheckOptions& options_;
    Frame& f_;

    int cplinu_ = 0, chincpl_[5] = {}, phsflginu_ = 0, cplbegf_ = 0, cplendf_ = 0, ncplbnd_ = 0;
    bool cpl_was_inu_ = false;
    int cpl_start_ = 0;
    ChannelState ch_[5], cpl_, lfe_;
    struct {
        int sdcycod = 0, fdcycod = 0, sgaincod = 0, dbpbcod = 0, floorcod = 0;
    } params_;
    bool have_params_ = false, have_snr_ = false;
    int csnroffst_ = 0, cplfleak_ = 0, cplsleak_ = 0;
    struct {
        int n3 = 0, n5 = 0, n11 = 0;
    } groups_;
};

}  // namespace

int a52_frame_words(int fscod, int frmsizecod) {
    if (fscod < 0 || fscod > 2 || frmsizecod < 0 || frmsizecod > 37) return 0;
    // Two successive codes share a table row. At 44.1 kHz a frame does not come to a whole number
    // of words, and the odd code is the one a word longer.
    return frame_words[frmsizecod >> 1][fscod] + (fscod == 1 ? (frmsizecod & 1) : 0);
}

Frame check_frame(const uint8_t* data, size_t size, const CheckOptions& options) {
    Frame f;
    if (size < 6 || data[0] != 0x0B || data[1] != 0x77) {
        f.errors.push_back("no sync word");
        return f;
    }
    // The length has to be known before a parser can be built, so byte 4 is split by hand: two
    // bits of fscod, then six of frmsizecod.
    const int fscod = data[4] >> 6, frmsizecod = data[4] & 0x3F;
    f.words = a52_frame_words(fscod, frmsizecod);
    if (f.words == 0) {
        f.errors.push_back("reserved sample rate or frame size (fscod " + std::to_string(fscod) + ", frmsizecod " +
                           std::to_string(frmsizecod) + ")");
        return f;
    }
    // words is already set here, so check_stream still lists a truncated frame, with its header
    // and blocks left at their defaults.
    if (size < static_cast<size_t>(2 * f.words)) {
        f.errors.push_back("truncated frame: " + std::to_string(size) + " of " + std::to_string(2 * f.words) +
                           " bytes");
        return f;
    }
    FrameParser(data, f.words, options, f).run();
    return f;
}

StreamReport check_stream(const std::vector<uint8_t>& bytes, const CheckOptions& options) {
    // An empty stream leaves this report empty, and ok() is then true, so callers that expect
    // frames must check for them too.
    StreamReport report;
    size_t pos = 0;
    while (pos < bytes.size()) {
        Frame f = check_frame(bytes.data() + pos, bytes.size() - pos, options);
        f.offset = pos;
        const std::string where = "frame " + std::to_string(report.frames.size()) + " at byte " + std::to_string(pos);
        // The messages are copied before f is moved into the report, and the number in where is
        // the index f gets there.
        for (const auto& e : f.errors) report.errors.push_back(where + ": " + e);
        if (f.words == 0) break;  // no length to go on: the rest of the stream is lost
        // For a truncated frame this goes past the end of the bytes and so ends the loop.
        pos += 2 * static_cast<size_t>(f.words);
        report.frames.push_back(std::move(f));
    }
    return report;
}

}  // namespace ossra::test
