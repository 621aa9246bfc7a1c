#include "engine/common/crc.h"

namespace ossra::common {

namespace {

// Four words at a time. By linearity the remainder after four words is the sum of each byte's share, each
// byte multiplied by its own power of x: forward, byte b at x^(16 + 8 j) is fwd[j][b] (j = 0: crctab_f, 1:
// crctab_f2, ...); backward, the low and high byte of a word, taken back 16 (j + 1) bits, are back[j][0][b]
// and back[j][1][b]. The eight lookups of four words do not wait for one another; only the remainder
// carries from one four to the next.
struct SlicedTables {
    uint16_t fwd[8][256];
    uint16_t back[4][2][256];
};

constexpr SlicedTables kSliced = [] {
    SlicedTables t{};
    // v x^8 for a remainder v: its high byte goes round the polynomial, its low byte moves up.
    const auto times_x8 = [](uint16_t v) { return static_cast<uint16_t>(crctab_f[v >> 8] ^ (v << 8)); };
    // v x^-16 for a remainder v, as crc_r takes one word back.
    const auto back16 = [](uint16_t v) { return static_cast<uint16_t>(crctab_r2[v & 0xFF] ^ crctab_r[v >> 8]); };
    for (int b = 0; b < 256; ++b) {
        t.fwd[0][b] = crctab_f[b];
        for (int j = 1; j < 8; ++j) t.fwd[j][b] = times_x8(t.fwd[j - 1][b]);
        t.back[0][0][b] = crctab_r2[b];
        t.back[0][1][b] = crctab_r[b];
        for (int j = 1; j < 4; ++j)
            for (int h = 0; h < 2; ++h) t.back[j][h][b] = back16(t.back[j - 1][h][b]);
    }
    return t;
}();

// The forward share of word w at x^(16 (k + 1)): its low byte at x^(16 (k + 1)), its high byte 8 more.
inline uint16_t fwd_share(uint16_t w, int k) { return kSliced.fwd[2 * k][w & 0xFF] ^ kSliced.fwd[2 * k + 1][w >> 8]; }

inline uint16_t back_share(uint16_t w, int k) { return kSliced.back[k][0][w & 0xFF] ^ kSliced.back[k][1][w >> 8]; }

}  // namespace

uint16_t crc_f(const uint16_t* words, int n, uint16_t start) {
    // Per word, r := r x^16 + word, the two byte steps r := ((r << 8) | byte) ^ crctab_f[r >> 8] in one.
    uint16_t r = start;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // r x^64 + w0 x^48 + w1 x^32 + w2 x^16 + w3.
        r = static_cast<uint16_t>(fwd_share(r, 3) ^ fwd_share(words[i], 2) ^ fwd_share(words[i + 1], 1) ^
                                  fwd_share(words[i + 2], 0) ^ words[i + 3]);
    }
    for (; i < n; ++i) r = static_cast<uint16_t>(words[i] ^ fwd_share(r, 0));
    return r;
}

uint16_t crc_r(const uint16_t* words, int n) {
    // Runs the division backwards from the last word: acc := (acc + byte) * x^-8, bytes from the last to the
    // first after words[0]; what remains is the value words[0] must cancel.
    // Per word, the two byte steps acc := (acc ^ byte) >> 8 ^ crctab_r[(acc ^ byte) & 0xFF] in one.
    uint16_t acc = 0;
    int i = n - 1;
    for (; i - 4 >= 0; i -= 4) {
        // (acc + w[i]) x^-64 + w[i-1] x^-48 + w[i-2] x^-32 + w[i-3] x^-16.
        acc = static_cast<uint16_t>(back_share(static_cast<uint16_t>(acc ^ words[i]), 3) ^ back_share(words[i - 1], 2) ^
                                    back_share(words[i - 2], 1) ^ back_share(words[i - 3], 0));
    }
    for (; i >= 1; --i) acc = back_share(static_cast<uint16_t>(acc ^ words[i]), 0);
    return acc;
}

}  // namespace ossra::common
