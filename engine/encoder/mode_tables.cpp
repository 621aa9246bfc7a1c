/*
 * Translates mix-level codes between the two-bit and three-bit forms, and picks an audio
 * bandwidth, with or without coupling, for a sample rate, bit rate and channel layout. The
 * bandwidth tables are packed at compile time, one per sample rate, and autobwtab is the way into
 * them. More bits per channel buy a wider band first, and then let coupling go.
 */
#include "engine/encoder/mode_tables.h"

#include "engine/encoder/encoder_engine.h"

// clang-format off: the tables keep their rows as laid out by hand
namespace ossra::enc {

// The gains behind the three-bit codes are in lxrxmixtab: 4 is 0.707, 5 is 0.595, 6 is 0.5 and 7
// is silence. The last two-bit code, 3, repeats the middle level.
const int16_t cmix2lxrx_tab[4] = {4, 5, 6, 5};
const int16_t surmix2lxrx_tab[4] = {4, 6, 7, 6};
// The way back loses detail: codes 0 to 4 all become 0, the loudest two-bit level. Centre code 7,
// silence, becomes 2, which is only 0.5, because the centre has no lower step.
const int16_t lxrx2cmix_tab[8] = {0, 0, 0, 0, 0, 1, 2, 2};
// Here 2 means silence, so only code 7 may map to it; code 5 (0.595) drops to the nearest lower
// level, 0.5.
const int16_t lxrx2surmix_tab[8] = {0, 0, 0, 0, 0, 1, 1, 2};

namespace {

constexpr int kRates = 19;
// Differs from the 0 that autobwtab returns for an index outside the tables, so a caller can tell
// the two cases apart.
constexpr int16_t N = -1;                                                           // combination not allowed
// Codes in the tables run from 3 to 18, so the packed field runs from 0 to 15, the same offset as
// the rows of bwlpfcoef.
constexpr int16_t bw(int code) { return int16_t(BandwidthWord{code - 3}.pack()); }  // no coupling
// The second argument is the coupling start and the final 1 switches coupling on: cpl(15, 6) packs
// the fields 12, 6 and 1.
constexpr int16_t cpl(int code, int cplminfcod) { return int16_t(BandwidthWord{code - 3, cplminfcod, 1}.pack()); }

// Rows 32 .. 640 kbit/s; columns 1+1, then 1 to 5 full-bandwidth channels.
constexpr int16_t bw48[kRates][6] = {
    {N, N, N, N, N, N},
    {N, N, N, N, N, N},
    {N, N, N, N, N, N},
    {N, bw(5), N, N, N, N},                                           //  56
    {N, bw(6), N, N, N, N},                                           //  64
    {N, bw(9), N, N, N, N},                                           //  80
    {bw(4), bw(11), cpl(6, 1), N, N, N},                              //  96
    {bw(5), bw(12), cpl(8, 1), N, N, N},                              // 112
    {bw(6), bw(15), cpl(9, 2), cpl(3, 1), N, N},                      // 128
    {bw(9), bw(15), cpl(11, 3), cpl(7, 1), N, N},                     // 160
    {bw(11), bw(15), cpl(15, 6), cpl(9, 3), cpl(6, 1), N},            // 192
    {bw(12), bw(15), cpl(15, 11), cpl(11, 4), cpl(9, 3), cpl(5, 1)},  // 224
    {bw(15), bw(15), bw(15), cpl(13, 6), cpl(11, 4), cpl(8, 2)},      // 256
    {bw(15), bw(15), bw(15), bw(15), cpl(15, 6), cpl(11, 4)},         // 320
    {bw(15), bw(15), bw(15), bw(15), bw(15), cpl(13, 6)},             // 384
    {bw(15), bw(15), bw(15), bw(15), bw(15), cpl(15, 10)},            // 448
    {bw(15), bw(15), bw(15), bw(15), bw(15), cpl(15, 13)},            // 512
    {bw(15), bw(15), bw(15), bw(15), bw(15), bw(15)},                 // 576
    {bw(15), bw(15), bw(15), bw(15), bw(15), bw(15)},                 // 640
};

// The widest code here is 17, against 15 at 48 kHz. As there, coupling ends at 256 kbit/s for two
// channels and at 576 for five.
constexpr int16_t bw44[kRates][6] = {
    {N, N, N, N, N, N},
    {N, N, N, N, N, N},
    {N, N, N, N, N, N},
    {N, bw(6), N, N, N, N},                                            //  56
    {N, bw(7), N, N, N, N},                                            //  64
    {N, bw(10), N, N, N, N},                                           //  80
    {bw(5), bw(12), cpl(7, 1), N, N, N},                               //  96
    {bw(6), bw(13), cpl(9, 1), N, N, N},                               // 112
    {bw(7), bw(17), cpl(10, 2), cpl(4, 1), N, N},                      // 128
    {bw(8), bw(17), cpl(12, 4), cpl(8, 1), N, N},                      // 160
    {bw(12), bw(17), cpl(17, 7), cpl(10, 4), cpl(7, 1), N},            // 192
    {bw(13), bw(17), cpl(17, 12), cpl(12, 5), cpl(10, 4), cpl(6, 1)},  // 224
    {bw(17), bw(17), bw(17), cpl(14, 7), cpl(12, 5), cpl(9, 2)},       // 256
    {bw(17), bw(17), bw(17), bw(17), cpl(17, 7), cpl(12, 5)},          // 320
    {bw(17), bw(17), bw(17), bw(17), bw(17), cpl(14, 7)},              // 384
    {bw(17), bw(17), bw(17), bw(17), bw(17), cpl(17, 11)},             // 448
    {bw(17), bw(17), bw(17), bw(17), bw(17), cpl(17, 14)},             // 512
    {bw(17), bw(17), bw(17), bw(17), bw(17), bw(17)},                  // 576
    {bw(17), bw(17), bw(17), bw(17), bw(17), bw(17)},                  // 640
};

// The band may open up to code 18, and coupling ends one row earlier than at the other rates: at
// 224 kbit/s for two channels and at 512 for five.
constexpr int16_t bw32[kRates][6] = {
    {N, N, N, N, N, N},
    {N, N, N, N, N, N},
    {N, N, N, N, N, N},
    {N, bw(10), N, N, N, N},                                        //  56
    {N, bw(12), N, N, N, N},                                        //  64
    {N, bw(15), N, N, N, N},                                        //  80
    {bw(8), bw(18), cpl(11, 3), N, N, N},                           //  96
    {bw(10), bw(18), cpl(14, 3), N, N, N},                          // 112
    {bw(12), bw(18), cpl(16, 5), cpl(8, 3), N, N},                  // 128
    {bw(15), bw(18), cpl(18, 6), cpl(13, 4), N, N},                 // 160
    {bw(18), bw(18), cpl(18, 11), cpl(15, 7), cpl(11, 3), N},       // 192
    {bw(18), bw(18), bw(18), cpl(18, 8), cpl(15, 7), cpl(10, 3)},   // 224
    {bw(18), bw(18), bw(18), cpl(18, 11), cpl(18, 8), cpl(14, 5)},  // 256
    {bw(18), bw(18), bw(18), bw(18), cpl(18, 11), cpl(18, 8)},      // 320
    {bw(18), bw(18), bw(18), bw(18), bw(18), cpl(18, 11)},          // 384
    {bw(18), bw(18), bw(18), bw(18), bw(18), cpl(18, 15)},          // 448
    {bw(18), bw(18), bw(18), bw(18), bw(18), bw(18)},               // 512
    {bw(18), bw(18), bw(18), bw(18), bw(18), bw(18)},               // 576
    {bw(18), bw(18), bw(18), bw(18), bw(18), bw(18)},               // 640
};

}  // namespace

// column is 0 for 1+1 and otherwise the number of full-bandwidth channels, so two independent
// channels and a stereo pair get different entries: column 0 never uses coupling. For example,
// fscod 0, rate_index 10 (192 kbit/s) and column 2 give cpl(15, 6), while column 0 gives bw(11),
// the mono entry of 96 kbit/s. The index checks must come first, since the arrays are read without
// any.
int16_t autobwtab(int fscod, int rate_index, int column) {
    if (rate_index < 0 || rate_index >= kRates || column < 0 || column > 5) return 0;
    switch (fscod) {
        case 0: return bw48[rate_index][column];
        case 1: return bw44[rate_index][column];
        case 2: return bw32[rate_index][column];
        default: return 0;
    }
}

}  // namespace ossra::enc
