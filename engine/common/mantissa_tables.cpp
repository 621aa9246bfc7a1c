#include "engine/common/mantissa_tables.h"

// clang-format off: the tables keep their rows as laid out by hand
namespace ossra::common {

const int16_t qntztab[kBaps] = {0, 5, 7, 3, 7, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16};

// Level k of an L-level quantiser is (2k - (L - 1)) / L: equal-width cells over -1..1.
const double qntz3lev[3] = {-2.0 / 3, 0.0, 2.0 / 3};
const double qntz5lev[5] = {-4.0 / 5, -2.0 / 5, 0.0, 2.0 / 5, 4.0 / 5};
const double qntz7lev[7] = {-6.0 / 7, -4.0 / 7, -2.0 / 7, 0.0, 2.0 / 7, 4.0 / 7, 6.0 / 7};
const double qntz11lev[11] = {-10.0 / 11, -8.0 / 11, -6.0 / 11, -4.0 / 11, -2.0 / 11, 0.0,
                              2.0 / 11,   4.0 / 11,  6.0 / 11,  8.0 / 11,  10.0 / 11};
const double qntz15lev[15] = {-14.0 / 15, -12.0 / 15, -10.0 / 15, -8.0 / 15, -6.0 / 15, -4.0 / 15, -2.0 / 15, 0.0,
                              2.0 / 15,   4.0 / 15,   6.0 / 15,   8.0 / 15,  10.0 / 15, 12.0 / 15, 14.0 / 15};

}  // namespace ossra::common
