// Constant tables of the A/52 transforms, the same in both engines.
#pragma once

#include <cstdint>

namespace ossra::common {

// Rising half of the A/52 window (Kaiser-Bessel derived, alpha 5): w[n]^2 + w[255-n]^2 = 1. The 512-point window
// is window[n] for n < 256 and window[511-n] above.
extern const double window[256];

// -cos and -sin of 2 pi (8i+1) / 4096: twiddles of the 512-point transform.
extern const double zcos1[128];
extern const double zsin1[128];

// -cos and -sin of 2 pi (8i+1) / 2048: twiddles of the 256-point transforms.
extern const double zcos2[64];
extern const double zsin2[64];

// 7-bit bit reversal of 0..127; its even entries are the 6-bit reversal used by the 64-point FFTs.
extern const int16_t bitrevary[128];

}  // namespace ossra::common
