#include "engine/common/crc.h"

namespace ossra::common {

uint16_t crc_f(const uint16_t* words, int n, uint16_t start)
{
    uint16_t r = start;
    for (int i = 0; i < n; ++i) {
        const uint16_t w = words[i];
        r = static_cast<uint16_t>(((r << 8) | (w >> 8)) ^ crctab_f[r >> 8]);
        r = static_cast<uint16_t>(((r << 8) | (w & 0xFF)) ^ crctab_f[r >> 8]);
    }
    return r;
}

uint16_t crc_r(const uint16_t* words, int n)
{
    // Runs the division backwards from the last word: acc := (acc + byte) * x^-8, bytes from the last to the
    // first after words[0]; what remains is the value words[0] must cancel.
    uint16_t acc = 0;
    for (int i = n - 1; i >= 1; --i) {
        const uint16_t w = words[i];
        acc = static_cast<uint16_t>(acc ^ (w & 0xFF));
        acc = static_cast<uint16_t>((acc >> 8) ^ crctab_r[acc & 0xFF]);
        acc = static_cast<uint16_t>(acc ^ (w >> 8));
        acc = static_cast<uint16_t>((acc >> 8) ^ crctab_r[acc & 0xFF]);
    }
    return acc;
}

}  // namespace ossra::common
