// The encoder engine's whole state: one instance per engine, zero at creation, never reallocated.
//
// Names are those of the bit-stream vocabulary. Arrays indexed [block][channel] take the coded channel index
// (position in chantab order), arrays indexed by slot say so. Histories persist from frame to frame; the
// analysis arrays are rewritten by every frame before use.
#pragma once

#include <cstdint>

#include "engine/common/bitalloc_tables.h"
#include "engine/common/rematrix_bands.h"
#include "engine/encoder/encoder_engine.h"

namespace ossra::enc {

inline constexpr int kBlocks = 6;
inline constexpr int kBlockSamples = 256;
inline constexpr int kFrameSamples = kBlocks * kBlockSamples;
inline constexpr int kMaxFbw = 5;    // full-bandwidth channels
inline constexpr int kMaxChans = 6;  // coded channels including the LFE
inline constexpr int kLfeBins = 7;
inline constexpr int kExpBins = 253;  // exponent row: bins 0..252
inline constexpr int kCplSubbands = 18;
using common::kRematBands;
inline constexpr int kDeltSegs = 8;
inline constexpr int kMaxFrameWords = 1920;
inline constexpr int kDelayRing = 636;  // channel delay ring: 380 samples of delay plus one block
inline constexpr int kEncinfoBytes = 13;

using BapSet = int16_t[kBlocks][kMaxFbw][256];

struct EncoderState {
    EncoderState() = default;
    EncoderState(const EncoderState&) = delete;  // holds pointers into itself
    EncoderState& operator=(const EncoderState&) = delete;

    bool avx = false;  // kernels four doubles to a register (new_encoder_state sets it where the processor can)

    // --- Call interface and parsed parameters ---
    int16_t ac3raminit = 0;   // one-time initialisation of the encoder done
    int16_t dmphraminit = 0;  // de-emphasis state cleared
    int16_t ph90raminit = 0;  // surround phase-shift state cleared
    int16_t out_stat = 0;
    const ENC_PARAM_LIST* ac3_in_ptr = nullptr;
    ENC_OUT_LIST ac3_out_list{};

    const double* pcmbufptr[kSlots]{};
    int16_t pcmbufoff[kSlots]{};
    int16_t pcmbufmod[kSlots]{};
    uint16_t* pkbufptr = nullptr;  // the caller's output buffer

    int16_t adv_drc_flag = 0, fscod = 0, comp_type = 0, lfeon = 0, acmod = 0;
    int16_t frmsizecod = 0, bsid = 0;
    int16_t altbsienable = 0, rfpremphon = 0, bwlpfon = 0, lfelpfon = 0, hpfon = 0;
    int16_t cplenabl = 0, cplminfcod = 0, audbwcod = 0;
    int16_t bsmod = 0, dsurmod = 0, copyrightb = 0, origbs = 0, cmixlev = 0, surmixlev = 0;
    int16_t deemphinfo = 0, phase90info = 0, surattinfo = 0;
    int16_t dialnorm = 0, dialnorm2 = 0, langcode = 0, langcod = 0, langcod2e = 0, langcod2 = 0;
    int16_t audprodie = 0, mixlevel = 0, roomtyp = 0, audprodi2e = 0, mixlevel2 = 0, roomtyp2 = 0;
    int16_t timecod1e = 0, timecod1 = 0, timecod2e = 0, timecod2 = 0;
    int16_t xbsi1e = 0, dmixmod = 0, ltrtcmixlev = 0, ltrtsurmixlev = 0, lorocmixlev = 0, lorosurmixlev = 0;
    int16_t xbsi2e = 0, dsurexmod = 0, dheadphonmod = 0, adconvtyp = 0, xbsi2 = 0, encinfo = 0;
    int16_t addbsie = 0, crcrsv = 0;
    int16_t auxdatae = 0;
    uint16_t auxdatal = 0;
    const void* comp_ptr = nullptr;
    int16_t dcomp_type = 0, d2comp_type = 0, ccomp_type = 0, c2comp_type = 0;
    const COMP_PL* dynrng_pl = nullptr;  // profile of dynrng (null: none)
    const COMP_PL* dynrng2_pl = nullptr;
    const COMP_PL* compr_pl = nullptr;
    const COMP_PL* compr2_pl = nullptr;
    int16_t extern_dynrng_flag = 0, extern_dynrng2_flag = 0, extern_compr_flag = 0, extern_compr2_flag = 0;
    int16_t nfchans = 0, nchans = 0;
    int16_t noutwords = 0, n5_8wds = 0, npkbits = 0, n5_8bits = 0, n3_8bits = 0;

    // Encoder-information message, one bit per frame with the alternate syntax; position kept for the
    // life of the state (function 0 does not reset it).
    uint8_t encinfo_buf[kEncinfoBytes]{};
    int16_t encinfo_byte = 12;
    int16_t encinfo_bit = 7;

    // --- Input filters and channel delay ---
    double filtbuf[kMaxChans][kBlockSamples]{};  // the current block of every coded channel
    double hpfval[kMaxChans]{};
    double bwlpfval[kMaxFbw][12]{};
    double lfeval[16]{};
    double chan_dly_buf[kSlots][kDelayRing]{};
    int16_t dly_in_ptr[kSlots]{};
    int16_t dly_out_ptr[kSlots]{};

    // --- Transient detection, block switching, dither ---
    double trhpfbuf[kMaxFbw][kBlockSamples]{};
    double trhpfval[kMaxFbw][8]{};
    double trpeak[kMaxFbw][18]{};  // three rows of six: whole block, halves, quarters
    double trprevsumsq[kMaxFbw]{};
    int16_t disabldith[kMaxFbw]{};
    int16_t transflag[kBlocks][kMaxFbw]{};
    int16_t blksw[kBlocks][kMaxFbw]{};
    int16_t dithflag[kBlocks][kMaxFbw]{};

    // --- Transforms ---
    double fftbuf[2 * 128]{};  // 128 complex values, real and imaginary interleaved
    double delaybuf[kSlots][128]{};
    double delaybufi[kSlots][128]{};
    double tc[kBlocks][kMaxFbw][256]{};   // cosine coefficients (MDCT); the coupling channel lives in cplchan's row
    double tci[kBlocks][kMaxFbw][256]{};  // sine coefficients (MDST)
    double tc_buf[256]{};                 // the LFE's full transform, of which seven coefficients are kept
    double lfetc[kBlocks][kLfeBins]{};
    double lfetci[kBlocks][kLfeBins]{};
    int16_t gainrng[kBlocks][kMaxFbw]{};

    // --- Levels and dynamic-range words ---
    double maxpcm[kBlocks][kMaxChans]{};
    double pcmmeansq[kBlocks][kMaxChans]{};
    double lastmaxpcm[kMaxChans]{};
    int16_t frame_maxpcm[kSlots]{};
    double loudness_chan[kMaxFbw]{};
    double lwfstate[kMaxFbw][4]{};
    double lwfbuf[kMaxFbw][kBlockSamples]{};
    double dmixLt[kBlockSamples]{}, dmixRt[kBlockSamples]{}, dmixLo[kBlockSamples]{}, dmixRo[kBlockSamples]{};
    double dmixLk[kBlockSamples]{}, dmixRk[kBlockSamples]{};
    double lastmaxmix = 0;
    double rfmixbuf[kBlockSamples]{};
    double premphval[2]{};
    double maxrfmix = 0;
    double log_loudness[kBlocks]{}, log_loudness2[kBlocks]{};
    double maxmix[kBlocks]{}, maxmix2[kBlocks]{};
    double dyn_state = 0, dyn_gain = 0, dyn_state2 = 0, dyn_gain2 = 0;
    double compr_state = 0, compr_gain = 0, compr_state2 = 0, compr_gain2 = 0;
    double dlim_gain = 0, dlim_gain2 = 0, clim_gain = 0, clim_gain2 = 0;
    int16_t dyn_hold = 0, dyn_hold2 = 0, compr_hold = 0, compr_hold2 = 0;
    int16_t dlim_hold = 0, dlim_hold2 = 0, clim_hold = 0, clim_hold2 = 0;
    int16_t dynrng[kBlocks]{}, dynrnge[kBlocks]{}, dynrng2[kBlocks]{}, dynrng2e[kBlocks]{};  // code in high byte
    int16_t compr = 0, compre = 0, compr2 = 0, compr2e = 0;
    int16_t mindynrng = 0, mindynrng2 = 0, mindynms = 0, mindynms2 = 0;

    // --- Exponents and their strategies ---
    // After format_e, entries 1.. of a row with new exponents hold its 7-bit groups (entry 0 the absolute
    // exponent); the coupling channel's groups start at cplstrtmant of cplchan's row.
    int16_t exps[kBlocks][kMaxFbw][kExpBins]{};
    int16_t lfeexps[kBlocks][kLfeBins]{};
    int16_t cplabsexp[kBlocks]{};
    int16_t chexpstr[kBlocks][kMaxFbw]{};  // 0 reuse, 1 D15, 2 D25, 3 D45
    int16_t cplexpstr[kBlocks]{};
    int16_t lfeexpstr[kBlocks]{};
    int16_t nexpgrps[kBlocks][kMaxFbw]{};
    int16_t npkexpgrps[kBlocks][kMaxFbw]{};
    int16_t ncplexpgrps[kBlocks]{};
    int16_t ncplpkexpgrps[kBlocks]{};
    // Segments of the strategy decision: a set flag starts a run of blocks sharing one block's exponents.
    int16_t chnewseg[kMaxFbw][kBlocks]{};
    int16_t cplnewseg[kBlocks]{};
    int16_t lfenewseg[kBlocks]{};
    int16_t cplblksw[kBlocks]{};
    int16_t cpltransflag[kBlocks]{};
    int16_t prevspectexp[256]{};  // smoothed envelope of the channel's previous block

    // --- Coupling ---
    int16_t cplinu[kBlocks]{};
    int16_t chincpl[kBlocks][kMaxFbw]{};
    int16_t cplchan[kBlocks]{};
    int16_t cplbegf[kBlocks]{};
    int16_t cplendf[kBlocks]{};  // first sub-band after the coupling range (the stream's cplendf + 3)
    int16_t cplstrtmant[kBlocks]{};
    int16_t cplendmant[kBlocks]{};
    int16_t ncplmants[kBlocks]{};
    int16_t ncplbnds[kBlocks]{};  // sub-bands in the coupling range
    int16_t cplbndstrc[kBlocks][kCplSubbands]{};
    int16_t cplfrqshrsz[kBlocks][kCplSubbands]{};
    int16_t ncplfrqshr[kBlocks]{};  // coupling bands
    int16_t cplstre[kBlocks]{};
    int16_t phsflginu[kBlocks]{};
    int16_t phsflg[kBlocks][kCplSubbands]{};
    int16_t cplcoe[kBlocks][kMaxFbw]{};
    int16_t cpltimshrsz[kBlocks]{};
    int16_t cplcoexp[kBlocks][kMaxFbw][kCplSubbands]{};
    int16_t cplco[kBlocks][kMaxFbw][kCplSubbands]{};  // 4-bit mantissa in the top nibble
    int16_t mstrcplco[kBlocks][kMaxFbw]{};
    // Work arrays of the coupling stage. Band powers, coordinates and norms are indexed by coupling band
    // (ascending frequency) and filled at the first block of each time group.
    double tcpow[kMaxFbw][kBlocks][kExpBins]{};  // c^2 + s^2 of each coupled channel over the coupling range
    double cplpow[kBlocks][kExpBins]{};          // the same of the coupling channel
    double cplcoordstemp[kMaxFbw][kBlocks][kCplSubbands]{};  // band powers of each channel per time group
    double maxcplcoords[kBlocks][kCplSubbands]{};            // their sum over the coupled channels
    double cplcoords[kBlocks][kMaxFbw][kCplSubbands]{};      // coordinates (an A/52 decoder multiplies by 8)
    double compcoords[kBlocks][kCplSubbands]{};              // band powers of the coupling channel
    double peakcpltc[kBlocks][kCplSubbands]{};               // peak magnitude of the coupling channel
    double cplnorm[kBlocks][kCplSubbands]{};                 // band gain of the coupling channel, negated

    // --- Rematrixing ---
    int16_t nrematbnds[kBlocks]{};
    int16_t rematstr[kBlocks]{};
    int16_t rematflg[kBlocks][kRematBands]{};
    int16_t prevrematflg[kRematBands]{};

    // --- Phase correction (private skip-field data) ---
    int16_t phscore[kBlocks]{};
    int16_t phsoutmod[kBlocks]{};
    int16_t phscorstr[kBlocks]{};
    int16_t phscor[kBlocks][kCplSubbands]{};

    // --- Frame parameters and bit allocation ---
    int16_t sdcycod[kBlocks]{}, fdcycod[kBlocks]{}, sgaincod[kBlocks]{}, dbpbcod[kBlocks]{}, floorcod[kBlocks]{};
    int16_t prevdbpbcod = 0;
    int16_t fgaincod[kBlocks][kMaxFbw]{};
    int16_t cplfgaincod[kBlocks]{}, lfefgaincod[kBlocks]{};
    int16_t baie[kBlocks]{}, snroffste[kBlocks]{}, cplleake[kBlocks]{}, deltbaie[kBlocks]{};
    int16_t newbitalloc[kBlocks]{};
    int16_t chbwcod[kBlocks][kMaxFbw]{};
    int16_t endmant[kBlocks][kMaxFbw]{};
    int16_t cplfleak[kBlocks]{}, cplsleak[kBlocks]{};  // masking-curve values; the stream carries (v - 768) / 256
    int16_t deltbae[kBlocks][kMaxFbw]{};
    int16_t cpldeltbae[kBlocks]{};
    int16_t deltnseg[kBlocks][kMaxFbw]{};  // number of segments (the stream carries it minus 1)
    int16_t deltoffst[kBlocks][kMaxFbw][kDeltSegs]{};
    int16_t deltlen[kBlocks][kMaxFbw][kDeltSegs]{};
    int16_t deltba[kBlocks][kMaxFbw][kDeltSegs]{};
    int16_t cpldeltnseg[kBlocks]{};
    int16_t cpldeltoffst[kBlocks][kDeltSegs]{};
    int16_t cpldeltlen[kBlocks][kDeltSegs]{};
    int16_t cpldeltba[kBlocks][kDeltSegs]{};
    // Power spectral density per bin and masking curve per band; the coupling channel's psd lives in
    // cplchan's row from cplstrtmant, its mask apart (its first band may be cplchan's last).
    int16_t psd[kBlocks][kMaxFbw][256]{};
    int16_t mask[kBlocks][kMaxFbw][common::kBands]{};
    int16_t cplmask[kBlocks][common::kBands]{};
    int16_t lfepsd[kBlocks][kLfeBins]{};
    int16_t lfemask[kBlocks][kLfeBins]{};
    int16_t endbabnd[kBlocks][kMaxFbw]{};
    int16_t chfleak[kBlocks][kMaxFbw]{}, chsleak[kBlocks][kMaxFbw]{};
    int16_t cplstrtbabnd[kBlocks]{}, cplendbabnd[kBlocks]{};
    int16_t csnroffst[kBlocks]{};
    int16_t fsnroffst[kBlocks][kMaxFbw]{};
    int16_t cplfsnroffst[kBlocks]{}, lfefsnroffst[kBlocks]{};
    // Two bap sets (the search keeps the best one); bap is the current set. The coupling channel's baps
    // live in cplchan's row from cplstrtmant.
    BapSet bap1{};
    BapSet bap2{};
    BapSet* bap = &bap1;
    int16_t lfebap[kBlocks][kLfeBins]{};
    int16_t mantbits[kBlocks]{};

    // --- Bit budget and skip fields ---
    int16_t bsibits = 0;
    int16_t fixedbits[kBlocks]{};
    int16_t skipdatal[kBlocks]{};
    int16_t skiple[kBlocks]{};
    int16_t skipl[kBlocks]{};
    int16_t skipbits[kBlocks]{};
    int16_t wastebits = 0;
    int16_t auxbits = 0;
    int16_t nallocbits = 0;
    double snroff_avg = 0;
    // The kept allocation of the SNR-offset search (its baps are the set bap does not point to).
    int16_t tmantbits[kBlocks]{};
    int16_t tcsnroffst[kBlocks]{};
    int16_t tfsnroffst[kBlocks][kMaxFbw]{};
    int16_t tcplfsnroffst[kBlocks]{}, tlfefsnroffst[kBlocks]{};
    int16_t tlfebap[kBlocks][kLfeBins]{};

    // --- Quantisation (the block being written) ---
    int16_t mant[kMaxFbw][256]{};  // left-justified codes; coupling codes in cplchan's row from cplstrtmant
    int16_t lfemant[kLfeBins]{};
    uint8_t mantwidth[kMaxFbw][256]{};  // bits each code takes in the frame (a group's code at its first member)
    uint8_t lfemantwidth[kLfeBins]{};
    int16_t count3 = 0, count5 = 0, count11 = 0;  // members of the open 3-, 5- and 11-level groups
    int16_t lev3value[3]{}, lev5value[3]{}, lev11value[2]{};
    int16_t* lev3ptr = nullptr;  // where the open group's code goes (its first member's code)
    int16_t* lev5ptr = nullptr;
    int16_t* lev11ptr = nullptr;

    // --- Bit packer ---
    // The frame is packed here and copied to the caller's buffer once all counts check, so a refused frame
    // leaves the caller's buffer untouched.
    uint16_t pkbuf[kMaxFrameWords]{};
    uint16_t* pkptr = pkbuf;
    uint16_t pkdata = 0;
    int16_t pkbitptr = 0;
    int16_t pkerror = 0;   // a count check failed in this frame
    uint16_t randreg = 0;  // skip-field filler generator

    // --- De-emphasis and surround phase shift (functions 7 and 15) ---
    // Their own state: the encoder's frame functions neither read nor change it.
    double dmphfiltvar[kSlots][2]{};    // per slot: previous output, previous input
    double ph90dlybuf[kSlots][1280]{};  // per slot: shifter history (all), or the delay line (first 768)
    double ph90fftbuf[2 * 1024]{};      // shifter work array; nothing kept between passes
};

// Karaoke service (bsmod 7) with left and right: its loudness counts those two only, its down-mix adds every
// channel, and its other channels stay out of coupling.
inline bool karaoke(const EncoderState& st) { return st.bsmod == 7 && st.acmod >= 2; }

}  // namespace ossra::enc
