// The four substitution boxes S1 to S4 of the description cipher, 256 words each, in index order
// (generated from the published tables by tools/gen/gen_cast_sboxes.py).
#pragma once

#include <cstdint>

extern const uint32_t kCastSBoxes[4][256];
