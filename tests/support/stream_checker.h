// An independent AC-3 stream checker for the tests, written from the A/52 syntax: it walks every field of
// every frame (bit-stream information, each audio block with its exponents, parametric bit allocation and
// mantissa field widths, the auxiliary field), checks that a frame takes exactly its nominal length, that
// blocks 0 and 1 end inside the first five-eighths and that both CRCs check (computed bit by bit), and
// reports the fields that tests assert.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ossra::test {

struct CheckOptions {
    // The A/52 rules about what a block must send (new exponents, coupling strategy, bit-allocation
    // parameters and SNR offsets in block 0; new coordinates and leaks where coupling starts; exponent reuse
    // only over an unchanged range). Without them, state never sent in the frame reads as zero.
    bool require_block_state = true;
    // Blocks 0 and 1 end within the first five-eighths of the frame (an encoder's duty; not every
    // independent encoder keeps it in every frame).
    bool require_five_eighths = true;
};

struct Bsi {
    int fscod = 0, frmsizecod = 0, bsid = 0, bsmod = 0, acmod = 0;
    int cmixlev = -1, surmixlev = -1, dsurmod = -1;  // -1: not present for this acmod
    int lfeon = 0, dialnorm = 0, compre = 0, compr = 0, langcode = 0, langcod = 0;
    int audprodie = 0, mixlevel = 0, roomtyp = 0;
    int dialnorm2 = 0, compr2e = 0, compr2 = 0, langcod2e = 0, langcod2 = 0, audprodi2e = 0, mixlevel2 = 0,
        roomtyp2 = 0;
    int copyrightb = 0, origbs = 0;
    int timecod1e = 0, timecod1 = 0, timecod2e = 0, timecod2 = 0;  // bsid 8 and below
    int xbsi1e = 0, dmixmod = 0, ltrtcmixlev = 0, ltrtsurmixlev = 0, lorocmixlev = 0, lorosurmixlev = 0;  // bsid 6
    int xbsi2e = 0, dsurexmod = 0, dheadphonmod = 0, adconvtyp = 0, xbsi2 = 0, encinfo = 0;
    int addbsie = 0, addbsil = 0;
    int nfchans = 0;
};

struct AudioBlock {
    int blksw[5] = {}, dithflag[5] = {};
    int dynrnge = 0, dynrng = 0, dynrng2e = 0, dynrng2 = 0;
    int cplstre = 0, cplinu = 0, chincpl[5] = {}, cplbegf = 0, cplendf = 0, ncplbnd = 0;
    int rematstr = 0, rematflg[4] = {};
    int cplexpstr = 0, chexpstr[5] = {}, lfeexpstr = 0, endmant[5] = {};
    int baie = 0, snroffste = 0, csnroffst = 0, cplleake = 0, deltbaie = 0;
    int skiple = 0, skipl = 0;
    std::vector<uint8_t> skip_bytes;
    int side_bits = 0;  // from blksw to the end of the skip field
    int mant_bits = 0;
    int end_bit = 0;  // frame position after the block's mantissas
};

struct Frame {
    size_t offset = 0;  // byte offset in the stream
    int words = 0;      // nominal length in 16-bit words
    Bsi bsi;
    AudioBlock blocks[6];
    int bsi_bits = 0;    // sync information plus BSI
    int waste_bits = 0;  // between block 5 and the auxiliary field
    bool waste_zero = true;
    int auxdatae = 0, auxdatal = 0, crcrsv = 0;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// Checks one frame starting at data; size is what is available from there.
Frame check_frame(const uint8_t* data, size_t size, const CheckOptions& options = {});

struct StreamReport {
    std::vector<Frame> frames;
    std::vector<std::string> errors;  // the stream's own (lost sync, truncated frame) and every frame's
    bool ok() const { return errors.empty(); }
};

// Walks a stream of frames back to back, as written by an encoder.
StreamReport check_stream(const std::vector<uint8_t>& bytes, const CheckOptions& options = {});

// Words of a frame by fscod and frmsizecod (0 when either is reserved), from the A/52 frame-size table.
int a52_frame_words(int fscod, int frmsizecod);

}  // namespace ossra::test
