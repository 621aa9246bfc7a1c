// Mantissa tables of the A/52 quantisers, the same in both engines.
#pragma once

#include <cstdint>

namespace ossra::common {

inline constexpr int kBaps = 16;  // bit-allocation pointers 0..15

// Bits per mantissa code by bap; for baps 1, 2 and 4 the bits of a whole group (3, 3 and 2 mantissas).
extern const int16_t qntztab[kBaps];

// Reconstruction levels of the symmetric quantisers (baps 1 to 5), indexed by the code.
extern const double qntz3lev[3];
extern const double qntz5lev[5];
extern const double qntz7lev[7];
extern const double qntz11lev[11];
extern const double qntz15lev[15];

}  // namespace ossra::common
