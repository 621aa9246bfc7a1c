#include "engine/common/crc.h"

namespace ossra::common {

uint16_t crc_f(const uint16_t* words, int n, uint16_t start) {
    // Per word, the two byte steps r := ((r << 8) | byte) ^ crctab_f[r >> 8] in one.
    uint16_t r = start;
    for (int i = 0; i < n; ++i) r = static_cast<uint16_t>(words[i] ^ crctab_f[r & 0xFF] ^ crctab_f2[r >> 8]);
    return r;
}

uint16_t crc_r(const uint16_t* words, int n) {
    // Runs the division backwards from the last word: acc := (acc + byte) * x^-8, bytes from the last to the
    // first after words[0]; what remains is the value words[0] must cancel.
    // Per word, the two byte steps acc := (acc ^ byte) >> 8 ^ crctab_r[(acc ^ byte) & 0xFF] in one.
    uint16_t acc = 0;
    for (int i = n - 1; i >= 1; --i) {
        const uint16_t x = acc ^ words[i];
        acc = static_cast<uint16_t>(crctab_r2[x & 0xFF] ^ crctab_r[x >> 8]);
    }
    return acc;
}

}  // namespace ossra::common
