// The A/52 parametric bit allocation, shared by the encoder (which must derive exactly the pointers a decoder
// will) and the decoder. Arrays are indexed by absolute bin (psd, exponents, baps: 256 entries suffice) and by
// absolute band (masks, deltas: kBands entries); ranges are [start, end).
#pragma once

#include <cstdint>

#include "engine/common/bitalloc_tables.h"

namespace ossra::common {

// The coupling channel's leak values as its 3-bit codes carry them: code x kLeakStep + kLeakBase.
inline constexpr int kLeakBase = 768;
inline constexpr int kLeakStep = 256;

// Parameters of one channel's masking curve. Decays are already shifted right by halfratecod.
struct MaskParams {
    int sdecay = 0;
    int fdecay = 0;
    int sgain = 0;
    int fgain = 0;
    int dbknee = 0;
    int fscod = 0;        // hearing-threshold row (0..3)
    int halfratecod = 0;  // the threshold is read at band >> halfratecod
};

// psd of bins [startbin, endbin) from their exponents and the masking curve of the bands they cover, from
// `startband` (the band of startbin). A full-bandwidth or LFE channel has startband 0 and runs the
// low-frequency compensation and the leak start-up itself; a coupling channel (startband above 0) starts its
// leak recursion from the leaks given. On return the leaks hold their values after the last band. Returns the
// band after the last one processed.
int calc_gbarrays(const int16_t* exps, int16_t* psd, int16_t* mask, int startbin, int endbin, int startband,
                  const MaskParams& p, int& fastleak, int& slowleak);

// Expands delta bit-allocation segments into deltas[kBands], the first segment's offset counting from
// `startband`. Returns false when a segment reaches beyond the last band (those bands are dropped).
bool calc_delt(int nseg, const int16_t* offsets, const int16_t* lengths, const int16_t* codes, int startband,
               int16_t* deltas);

// mask[b] += deltas[b] for bands [fromband, toband).
void apply_delt(int16_t* mask, const int16_t* deltas, int fromband, int toband);

// Pointers of bins [startbin, endbin) over bands [startband, endband): the masking curve lowered by the SNR
// offset, floored and compared with each bin's psd. With `allzero` every pointer is 0 and nothing is counted.
// Each pointer found is counted in histogram[bap] when a histogram is given. Returns false when a masking
// value left the range 0..8160 that the pointer address allows (it is limited then).
bool calc_gbits(int16_t* bap, const int16_t* mask, const int16_t* psd, int snroffset, int floor, bool allzero,
                int* histogram, int startbin, int endbin, int startband, int endband);

// SNR offset of the pointer computation from the coarse (6-bit) and fine (4-bit) codes.
inline int snr_offset(int csnroffst, int fsnroffst) { return (csnroffst - 15) * 64 + 4 * fsnroffst; }

}  // namespace ossra::common
