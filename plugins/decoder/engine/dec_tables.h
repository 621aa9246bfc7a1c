// Constant tables of the decoder engine.
#pragma once

#include <array>
#include <cstdint>

namespace ossra::dec {

// Front and surround channels per mode.
extern const int nfront[8];
extern const int nrear[8];
// Mix levels by cmixlev and surmixlev.
extern const double cmixtab[4];
extern const double surmixtab[4];
// Dialogue normalisation gain dialmant x 2^dialexp = 2^(-(31 - dialnorm) / 6); dialnorm 0 counts as 31.
extern const int dialexp[32];
extern const std::array<double, 32> dialmant;
// Dither amplitude, [3 x halfratecod + region].
extern const double dithscaletab[9];

// Phase-correction scale factors, rows acmod 2..7 (index acmod - 2), columns output mode 0..6.
extern const int phsscltab_chan[6][7];
extern const double phsscltab[6][7];
extern const double phsscltab_sml0[4][7];  // rows acmod 4..7, when the surround mix level is 0
// Coded channel bit of the channel masks above.
extern const int chanmask[6];
// Level correction 0.25 x 2^((15 - k) / 12), k = 0..30.
extern const std::array<double, 31> phscortab;

// Exponent group code (0..124) to its three differential digits, each 0..4.
extern const std::array<std::array<int8_t, 3>, 125> ungrpexp;
// Grouped mantissa codes to their reconstruction levels. Codes no quantiser defines give level 0.
extern const std::array<std::array<double, 3>, 32> ungrp3;
extern const std::array<std::array<double, 3>, 128> ungrp5;
extern const std::array<std::array<double, 2>, 128> ungrp11;
extern const std::array<double, 8> lev7;
extern const std::array<double, 16> lev15;

}  // namespace ossra::dec
