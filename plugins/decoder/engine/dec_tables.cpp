/*
 * Supplies the lookup tables that turn stream codes into gains, phase corrections, exponent digits
 * and mantissa levels. Measured or short tables are literals; the regular ones are filled once by
 * lambdas, from a formula or from the shared quantiser levels. Mantissa tables span the full width
 * of their code field, so unused codes read a zero entry instead of running past the end.
 */
#include "plugins/decoder/engine/dec_tables.h"

#include <cmath>

#include "engine/common/mantissa_tables.h"

// clang-format off: the tables keep their rows as laid out by hand
namespace ossra::dec {

using namespace ossra::common;

const int nfront[8] = {2, 1, 2, 3, 2, 3, 2, 3};
const int nrear[8] = {0, 0, 0, 0, 1, 1, 2, 2};
const double cmixtab[4] = {0.707106781, 0.594603557, 0.5, 0.594603557};
const double surmixtab[4] = {0.707106781, 0.5, 0.0, 0.5};

const int dialexp[32] = {0,  -5, -4, -4, -4, -4, -4, -4, -3, -3, -3, -3, -3, -3, -2, -2,
                         -2, -2, -2, -2, -1, -1, -1, -1, -1, -1, 0,  0,  0,  0,  0,  0};
// dialexp holds the whole octaves and this table the remainder: dialnorm 20 gives cut 11, so
// 2^(-5/6) here and exponent -1 there, together 2^(-11/6).
const std::array<double, 32> dialmant = [] {
    std::array<double, 32> t{};
    for (int d = 0; d < 32; ++d) {
        const int cut = d == 0 ? 0 : 31 - d;  // sixths of an octave
        t[d] = std::exp2(-(cut % 6) / 6.0);
    }
    return t;
}();

const double dithscaletab[9] = {0.707106781, 0.707106781, 0.707106781, 0.707106781, 0.707106781, 0.35, 0.5, 0.35, 0.1};

// Each entry is a set of chanmask bits: 24 is 16 + 8, coded channels 0 and 1. getphssclfac returns
// 0 for a channel whose bit is missing.
const int phsscltab_chan[6][7] = {
    {0, 24, 0, 0, 0, 0, 0},      {28, 28, 28, 0, 28, 0, 28}, {28, 28, 28, 28, 0, 0, 0},
    {30, 30, 30, 22, 28, 0, 28}, {30, 30, 30, 30, 6, 6, 0},  {31, 31, 31, 23, 31, 3, 28},
};
const double phsscltab[6][7] = {
    {0, 1.0, 0, 0, 0, 0, 0},
    {0.611282, 1.0, 0.577852, 0, 0.577852, 0, 0.577852},
    {0.633795, 1.0, 0.511944, 0.511944, 0, 0, 0},
    {0.805288, 1.0, 0.731344, 0.404238, 0.472722, 0, 0.472722},
    {0.811531, 1.0, 0.474093, 0.474093, 0.525907, 0.525907, 0},
    {0.889881, 1.0, 0.670906, 0.408953, 0.432121, 0.453469, 0.410774},
};
const double phsscltab_sml0[4][7] = {
    {0.958144, 1.0, 0, 0, 0, 0, 0},
    {0.98448, 1.0, 0.577852, 0, 0.577852, 0, 0.577852},
    {1.0, 1.0, 0, 0, 1.0, 1.0, 0},
    {1.0, 1.0, 0.577852, 0, 0.607919, 0.637986, 0.577852},
};
// Channel 5 has no bit, so its factor is always 0.
const int chanmask[6] = {16, 8, 4, 2, 1, 0};

// Index 15 means no correction and gives 0.25; scale_cplco takes 2 off the exponent to cancel that
// factor.
const std::array<double, 31> phscortab = [] {
    std::array<double, 31> t{};
    for (int k = 0; k < 31; ++k) t[k] = 0.25 * std::exp2((15 - k) / 12.0);
    return t;
}();

// Code 113 gives 4, 2, 3. There are no spare entries here, so a code above 124 must be refused
// before the lookup.
const std::array<std::array<int8_t, 3>, 125> ungrpexp = [] {
    std::array<std::array<int8_t, 3>, 125> t{};
    for (int c = 0; c < 125; ++c)
        t[c] = {static_cast<int8_t>(c / 25), static_cast<int8_t>(c / 5 % 5), static_cast<int8_t>(c % 5)};
    return t;
}();

const std::array<std::array<double, 3>, 32> ungrp3 = [] {
    std::array<std::array<double, 3>, 32> t{};
    for (int c = 0; c < 27; ++c) t[c] = {qntz3lev[c / 9], qntz3lev[c / 3 % 3], qntz3lev[c % 3]};
    return t;
}();

const std::array<std::array<double, 3>, 128> ungrp5 = [] {
    std::array<std::array<double, 3>, 128> t{};
    for (int c = 0; c < 125; ++c) t[c] = {qntz5lev[c / 25], qntz5lev[c / 5 % 5], qntz5lev[c % 5]};
    return t;
}();

// Code 100 gives levels 9 and 1; codes 121 to 127 stay zero.
const std::array<std::array<double, 2>, 128> ungrp11 = [] {
    std::array<std::array<double, 2>, 128> t{};
    for (int c = 0; c < 121; ++c) t[c] = {qntz11lev[c / 11], qntz11lev[c % 11]};
    return t;
}();

const std::array<double, 8> lev7 = [] {
    std::array<double, 8> t{};
    for (int c = 0; c < 7; ++c) t[c] = qntz7lev[c];
    return t;
}();

const std::array<double, 16> lev15 = [] {
    std::array<double, 16> t{};
    for (int c = 0; c < 15; ++c) t[c] = qntz15lev[c];
    return t;
}();

}  // namespace ossra::dec
