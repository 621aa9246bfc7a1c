// Builds AC-3 frames bit by bit for tests that need fields an independent encoder never writes.
#pragma once

#include <cstdint>
#include <vector>

namespace ossra::dec::test {

class BitWriter {
public:
    void put(uint32_t value, int bits);
    int bits() const { return bits_; }
    // The frame padded to `words` words with both CRC words set as a standard encoder sets them.
    std::vector<uint16_t> finish(int words) const;

private:
    std::vector<uint16_t> words_;
    int bits_ = 0;
};

// Sync information and BSI fields (plain syntax; bsid 6 puts the extended fields where the time codes are).
struct Bsi {
    int fscod = 0, frmsizecod = 16, bsid = 8, bsmod = 0, acmod = 2;
    int cmixlev = 0, surmixlev = 0, dsurmod = 0, lfeon = 0;
    int dialnorm = 31, compre = 0, compr = 0, langcode = 0, langcod = 0, audprodie = 0, mixlevel = 0, roomtyp = 0;
    int dialnorm2 = 31, compr2e = 0, compr2 = 0, langcod2e = 0, langcod2 = 0, audprodi2e = 0, mixlevel2 = 0,
        roomtyp2 = 0;
    int copyrightb = 0, origbs = 0, timecod1e = 0, timecod1 = 0, timecod2e = 0, timecod2 = 0;
    int addbsie = 0, addbsil = 0;
};
void put_bsi(BitWriter& w, const Bsi& b);

// One audio block of a frame without mantissas: all SNR offsets 0, so every pointer is 0. Block 0 sends
// strategies and exponents; later blocks reuse them.
struct Block {
    int dithflag = 0;
    int dynrnge = 0, dynrng = 0;
    int cplinu = 0, chincpl = 0, cplbegf = 0, cplendf = 0;  // chincpl: bit ch for channel ch; cplendf as coded
    std::vector<int> cplbndstrc;                            // per sub-band after the first (empty: all 0)
    int cplco_exp = 0, cplco_mant = 0;                      // every coupling coordinate
    int chbwcod = 0;
    int expgroup = 62;  // every exponent group (62 = no change)
    int absexp = 10;
    std::vector<int> skip;  // skip field bytes (none: no skip field)
};
void put_block(BitWriter& w, const Bsi& b, const Block& blk, bool first);

// A whole frame of six blocks: block 0 as given, blocks 1-5 reusing everything (their dynrng as block 0's).
std::vector<uint16_t> make_frame(const Bsi& b, const Block& blk0, int words);

// A frame's words as stream bytes, most significant byte first.
std::vector<uint8_t> to_bytes(const std::vector<uint16_t>& words);

}  // namespace ossra::dec::test
