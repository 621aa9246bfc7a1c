// The decoder engine's state and its stages. Internal to the engine: callers use decoder_engine.h.
#pragma once

#include <cstdint>

#include "engine/common/mode_tables.h"
#include "plugins/decoder/engine/decoder_engine.h"

namespace ossra::dec {

inline constexpr int kMaxFbw = 5;              // full-bandwidth channels
inline constexpr int kSlots = common::kSlots;  // output and input slots (engine/common/mode_tables.h)
inline constexpr int kLfeSlot = common::kSlotLfe;
inline constexpr int kCoefs = 256;  // coefficients (and samples) per block and channel
inline constexpr int kCplSubbands = 18;
inline constexpr int kMaxSegments = 8;  // delta bit-allocation segments
inline constexpr int kLfeBins = 7;
inline constexpr int kMinFrameWords = 64;  // the smallest frame: bounds the reader while the size is unknown
inline constexpr int kMaxFrameWords = 1920;
inline constexpr int kHeaderWords = 4;  // what the reader needs to learn the frame's length

// A reader position: word index into the frame and bits of that word already consumed.
struct BitPos {
    int word = 0;
    int bit = 0;
};

// Open mantissa groups of the 3-, 5- and 11-level codes (pointers 1, 2 and 4): how many levels of the group
// read last are still to be handed out, and the next of them (in the group's row of the ungrouping table).
struct GroupState {
    int count[3] = {};
    const double* next[3] = {};
};

// Where one channel's exponent groups sit in the frame.
struct PKEXPS {
    int grpsize = 1;  // bins per differential value
    int ngrps = 0;
    int absexp = 0;
    BitPos pos;
};

// Delta bit allocation of one channel.
struct DeltaSegments {
    int bae = 0;
    int nseg = 0;
    int16_t offst[kMaxSegments] = {};
    int16_t len[kMaxSegments] = {};
    int16_t ba[kMaxSegments] = {};
};

struct DecState {
    // Bit reader. The frame's data words are copied into pkbuf once its length is known, followed by zero
    // words, so reads need no bounds test: the position never passes pkframewords + 1.
    const uint16_t* pkbufptr = nullptr;
    int pkwrdsz = 16;
    int pkframewords = kHeaderWords;
    BitPos pk;
    uint16_t pkbuf[kMaxFrameWords + 3] = {};

    // Sync information and BSI.
    int syncword = 0, crc1 = 0, fscod = 0, frmsizecod = 0, bsid = 0, halfratecod = 0, bsmod = 0, acmod = 0;
    int cmixlev = 0, surmixlev = 0, dsurmod = 0, lfeon = 0, karaokeflag = 0;
    int dialnorm = 0, compre = 0, langcode = 0, langcod = 0, audprodie = 0, mixlevel = 0, roomtyp = 0;
    int dialnorm2 = 0, compr2e = 0, langcod2e = 0, langcod2 = 0, audprodi2e = 0, mixlevel2 = 0, roomtyp2 = 0;
    int16_t compr = 0, compr2 = 0;  // codes in the upper byte
    int copyrightb = 0, origbs = 0, timecod1e = 0, timecod1 = 0, timecod2e = 0, timecod2 = 0;
    int addbsie = 0, addbsil = 0;
    int nfchans = 0, nchans = 0;
    uint16_t ac3i_out[kInfoEntries] = {};

    // Audio block side information (persists from block to block where the stream reuses it).
    int blksw[kMaxFbw] = {}, dithflag[kMaxFbw] = {};
    int16_t dynrng = 0, dynrng2 = 0;  // code in bits 14-7, sign extended
    int cplstre = 0, cplinu = 0, chincpl[kMaxFbw] = {}, phsflginu = 0, cplbegf = 0, cplendf = 0;
    int cplbndstrc[kCplSubbands] = {};
    int cplstrtmant = 0, cplendmant = 0, cplchan = 0;
    int cplcoe[kMaxFbw] = {};
    int cplcoexp[kMaxFbw][kCplSubbands] = {};
    double cplco[kMaxFbw][kCplSubbands] = {};
    int rematstr = 0, rematflg[4] = {}, nrematbnds = 0, rematinu = 0;
    int cplexpstr = 0, chexpstr[kMaxFbw] = {}, lfeexpstr = 0;
    int chbwcod[kMaxFbw] = {}, endmant[kMaxFbw] = {}, gainrng[kMaxFbw] = {};
    PKEXPS cplpkexps, chpkexps[kMaxFbw], lfepkexps;
    int baie = 0, sdcycod = 0, fdcycod = 0, sgaincod = 0, dbpbcod = 0, floorcod = 0;
    int snroffste = 0, csnroffst = 0, cplfsnroffst = 0, cplfgaincod = 0, lfefsnroffst = 0, lfefgaincod = 0;
    int fsnroffst[kMaxFbw] = {}, fgaincod[kMaxFbw] = {};
    int cplleake = 0, cplfleak = 0, cplsleak = 0;
    int deltbaie = 0;
    DeltaSegments cpldelt, chdelt[kMaxFbw];
    int skiple = 0, skipl = 0;
    int phscore = 0, phsoutmod = 7, phscorstr = 0, phscor[kCplSubbands] = {};

    // Exponents and pointers (persist until the stream sends new ones).
    int16_t exps[kMaxFbw][kCoefs] = {}, cplexps[kCoefs] = {}, lfeexps[kCoefs] = {};
    int16_t bap[kMaxFbw][kCoefs] = {}, cplbap[kCoefs] = {}, lfebap[kCoefs] = {};

    // Mantissa decoding of the current block.
    int sdecay = 0, fdecay = 0, sgain = 0, dbknee = 0, floor = 0, minsnrflg = 0;
    GroupState groups;
    BitPos cplpk;          // start of the coupling mantissas
    GroupState cplgroups;  // grouping state there
    uint16_t dithreg = 1;
    bool corrupt = false;  // an internal check refused the frame

    // Coupled channel being rebuilt: scaled coordinates.
    double sclcplco[kCplSubbands] = {};
    int sclcplcoexp[kCplSubbands] = {};

    // Coefficients, then the transform output, of each coded channel (the LFE in slot 5).
    double tc[kSlots][kCoefs] = {};

    // Down-mix and gain.
    double dnmixtab[kSlots][kSlots] = {};
    int overload = 0, digdialnorm = 0;
    double compfact = 0, compfact2 = 0;
    double gainmant = 0.5;
    int gainexp = 0;
    int appgainrng[kSlots] = {};
    double dnmix_buf[kSlots][kCoefs] = {};
    int dnmixbufinu[kSlots] = {};
    // The mix each output channel windows: its own buffer, or (null) the same, or the transform output of the
    // one channel that reaches it unscaled, which then needs no copy.
    const double* dnmix_src[kSlots] = {};
    double delay_buf[kSlots][kCoefs] = {};  // twice the windowed second half of the previous block

    // Decode driver.
    int ac3raminit = 0, in_stat = 0, out_stat = 0, rptcnt = 0, lastoutmod = -1, lastoutlfe = -1, blknum = 0;
    int outmod = 0, outlfe = 0, outnchans = 0, dualmod = 0, compmod = 0, rptmax = 0;
    double dynscalehigh = 1.0, dynscalelow = 1.0, pcmscale = 1.0;
    const double* ext_dnmixtab = nullptr;
    double* pcmbufptr[kSlots] = {};
    int pcmbufoff[kSlots] = {};

    bool avx = false;  // kernels four doubles to a register (make_dec_state sets it where the processor can)
};

// Bit reader (bit_reader.cpp). Past the frame's last word it delivers zero bits.
void bitstart(DecState& st, const uint16_t* frame, int bitptr, int wordsize_code);
void bitskip(DecState& st, int n);
// Bounds the reader by the frame length once the header is known; with `whole_frame` false by the smallest
// frame's length at most, which holds any BSI (the frame information reads no further).
void bitlimit(DecState& st, bool whole_frame);

// n bits (0..16) at `pos` of `words` (a frame of `nwords` words and its zero tail), right-justified.
inline int bitread(const uint16_t* words, int nwords, BitPos& pos, int n) {
    if (n == 0) return 0;
    const uint32_t window = (uint32_t{words[pos.word]} << 16 | words[pos.word + 1]) << pos.bit;
    pos.bit += n;
    if (pos.bit >= 16) {
        pos.bit -= 16;
        // Beyond the frame the position stops moving.
        if (pos.word <= nwords) ++pos.word;
    }
    return static_cast<int>(window >> (32 - n));
}

// n bits (0..16), right-justified.
inline int bitunp_rj(DecState& st, int n) { return bitread(st.pkbuf, st.pkframewords, st.pk, n); }

// n bits at the top of a 16-bit word, the rest 0.
inline int16_t bitunp_lj(DecState& st, int n) {
    return static_cast<int16_t>(static_cast<uint16_t>(bitunp_rj(st, n) << (16 - n)));
}

// Bit-stream information (bsi.cpp).
void unp_bsi(DecState& st, bool whole_frame);
int bsi_d(DecState& st, const DEC_PARAM_LIST& list);  // block 0: returns a decode status

// Audio block side information up to the skip field (audio_block.cpp).
void xdcall(DecState& st);

// Exponents (exponents.cpp): unpacks `rec` into exps[start, end). False when a group code or an exponent is
// out of range (the frame is corrupt).
bool unpexps(DecState& st, const PKEXPS& rec, int16_t* exps, int start, int end);

// Pointers of one range (bit_allocation.cpp).
struct AllocRange {
    int startbin, endbin, startband;
    int fgaincod, snroffset;
    const DeltaSegments* delta;  // null: no deltas (LFE)
    int fastleak, slowleak;      // starting leaks of a coupling range
};
void bitalloc_d(DecState& st, const AllocRange& r, const int16_t* exps, int16_t* bap);

// Mantissas (mantissas.cpp).
void chmants_d(DecState& st, int ch, double* tc);
void lfemants_d(DecState& st, double* tc);

// Coupling and rematrixing (coupling.cpp, rematrix.cpp).
double getphssclfac(int acmod, int surmixlev, int m, int ch);
void scale_cplco(DecState& st, int ch);
void matrix_d(DecState& st);

// Inverse transform into the mixing layout (inverse_transform.cpp), window and overlap (window.cpp).
void inverse_transform(double* tc, int blksw);
// The transforms of `count` channels (tcs[c] with blksw[c]), the 512-sample blocks two at a time (four with
// avx, which needs the processor's AVX); each result is inverse_transform's.
void inverse_transforms(double* const* tcs, const int* blksw, int count, bool avx);
void window_d(DecState& st);  // every output channel

// Down-mix and gain (downmix.cpp).
void setup_downmix(DecState& st);
void calc_gain(DecState& st, int ch, double compfact, int dialnorm);  // ch: coded index, LFE 5
void downmix(DecState& st, int slot_in, int ch, const double* tc);
void clr_downmix(DecState& st);

// Decode driver (decode_driver.cpp).
int16_t ac3_dec(DecState& st, int16_t request, const DEC_PARAM_LIST& list);

}  // namespace ossra::dec
