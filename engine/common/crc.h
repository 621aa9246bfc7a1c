// The A/52 CRC: polynomial x^16 + x^15 + x^2 + 1 over 16-bit words, high byte first.
#pragma once

#include <array>
#include <cstdint>

namespace ossra::common {

inline constexpr uint16_t kCrcPoly = 0x8005;  // x^16 + x^15 + x^2 + 1 without the x^16 term

// Forward table, most significant bit first: entry b is b * x^16 mod the polynomial.
inline constexpr std::array<uint16_t, 256> crctab_f = [] {
    std::array<uint16_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        uint16_t r = static_cast<uint16_t>(b << 8);
        for (int i = 0; i < 8; ++i) r = static_cast<uint16_t>((r & 0x8000) ? (r << 1) ^ kCrcPoly : r << 1);
        t[b] = r;
    }
    return t;
}();

// Backward table: entry b is b * x^-8 mod the polynomial, one bit at a time towards the least significant end.
inline constexpr std::array<uint16_t, 256> crctab_r = [] {
    std::array<uint16_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        uint16_t r = static_cast<uint16_t>(b);
        for (int i = 0; i < 8; ++i) r = static_cast<uint16_t>((r & 1) ? (r >> 1) ^ 0xC002 : r >> 1);
        t[b] = r;
    }
    return t;
}();

// A whole word at a time: entry b is b * x^24 mod the polynomial (forward), b * x^-16 (backward). By
// linearity a word's two byte steps become two lookups that do not wait for each other.
inline constexpr std::array<uint16_t, 256> crctab_f2 = [] {
    std::array<uint16_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<uint16_t>((crctab_f[b] << 8) ^ crctab_f[crctab_f[b] >> 8]);
    return t;
}();

inline constexpr std::array<uint16_t, 256> crctab_r2 = [] {
    std::array<uint16_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<uint16_t>((crctab_r[b] >> 8) ^ crctab_r[crctab_r[b] & 0xFF]);
    return t;
}();

// Remainder of the n words, read as one polynomial behind `start`, divided by the polynomial (no zero bits
// appended): over words that end with their own CRC word the result is 0. n <= 0 returns `start`.
uint16_t crc_f(const uint16_t* words, int n, uint16_t start = 0);

// The word that, put in place of words[0], makes crc_f over the n words zero. words[0] itself is not read.
uint16_t crc_r(const uint16_t* words, int n);

}  // namespace ossra::common
