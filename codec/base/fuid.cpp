/*
 * Converts a 16-byte identifier between four words, raw bytes, plain hex and the registry form.
 * The forms share one byte array, with the most significant byte of each word first, so words and
 * text agree digit for digit. Both hex writers go through hexBytes and both readers through
 * readHexPair, while one table of groups places the bytes for either direction of the registry
 * form.
 */
#include "codec/base/fuid.h"

#include <cstdio>
#include <sys/random.h>

namespace Korvandel {

FUID::FUID() { std::memset(bytes_, 0, sizeof bytes_); }

FUID::FUID(uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4) {
    const uint32_t words[4] = {l1, l2, l3, l4};
    // Shifts of 24, 16, 8 and 0 take the bytes from the top: 0x01020304 is stored as 01 02 03 04,
    // and word() reverses it.
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b) bytes_[4 * w + b] = static_cast<uint8_t>(words[w] >> (24 - 8 * b));
}

FUID::FUID(const uint8_t* raw) {
    if (raw)
        std::memcpy(bytes_, raw, sizeof bytes_);
    else
        std::memset(bytes_, 0, sizeof bytes_);
}

FUID::FUID(const FUID& other) { std::memcpy(bytes_, other.bytes_, sizeof bytes_); }

FUID& FUID::operator=(const FUID& other) {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    return *this;
}

FUID& FUID::operator=(const TUID& raw) {
    std::memcpy(bytes_, raw, sizeof bytes_);
    return *this;
}

FUID::~FUID() = default;

void FUID::toRaw(uint8_t* raw) const { std::memcpy(raw, bytes_, sizeof bytes_); }

uint32_t FUID::word(int i) const {
    if (i < 1 || i > 4) return 0;
    const uint8_t* p = bytes_ + 4 * (i - 1);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool FUID::isValid() const {
    for (uint8_t b : bytes_)
        if (b) return true;
    return false;
}

bool FUID::generate() {
    uint8_t fresh[16];
    // The random bytes go to a local array first, so a failed or short read leaves the identifier
    // as it was.
    if (getrandom(fresh, sizeof fresh, 0) != static_cast<ssize_t>(sizeof fresh)) return false;
    // The low four bits stay random: 0xAB becomes 0x4B.
    fresh[6] = static_cast<uint8_t>((fresh[6] & 0x0F) | 0x40);  // version 4: random
    // The low six bits stay random: 0xFF becomes 0xBF.
    fresh[8] = static_cast<uint8_t>((fresh[8] & 0x3F) | 0x80);  // the standard variant
    std::memcpy(bytes_, fresh, sizeof bytes_);
    return true;
}

namespace {

void hexBytes(char* out, const uint8_t* bytes, int count) {
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < count; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    out[2 * count] = 0;
}

// One byte from two characters as "%2x" reads it: 0 when nothing is read.
uint8_t readHexPair(const char* pair) {
    const char two[3] = {pair[0], pair[1], 0};
    unsigned value = 0;
    // Reading stops at the first character that is not a hex digit, so "1G" gives 1.
    if (std::sscanf(two, "%2x", &value) != 1) value = 0;
    return static_cast<uint8_t>(value);
}

}  // namespace

void FUID::toHexString(char* buffer) const {
    if (buffer) hexBytes(buffer, bytes_, 16);
}

bool FUID::fromHexString(const char* text) {
    if (!text || std::strlen(text) != 32) return false;
    for (int i = 0; i < 16; ++i) bytes_[i] = readHexPair(text + 2 * i);
    return true;
}

// Byte groups of the registry form: first byte, byte count, character position of its digits.
static const struct {
    // A group's digits end just before position + 2 * count, where the separator stands: 1 + 8 = 9
    // for the first, so the next starts at 10.
    int first, count, position;
} kRegistryGroups[5] = {{0, 4, 1}, {4, 2, 10}, {6, 2, 15}, {8, 2, 20}, {10, 6, 25}};

void FUID::toRegistryString(char* buffer) const {
    if (!buffer) return;
    buffer[0] = '{';
    for (const auto& g : kRegistryGroups) {
        hexBytes(buffer + g.position, bytes_ + g.first, g.count);
        // Overwrites the terminator hexBytes just wrote. After the last group this is index 25 +
        // 12 = 37, which the closing brace then replaces.
        buffer[g.position + 2 * g.count] = '-';
    }
    buffer[37] = '}';
    buffer[38] = 0;
}

bool FUID::fromRegistryString(const char* text) {
    // The exact length keeps the reads below inside the text: the last pair sits at 35 and 36.
    if (!text || std::strlen(text) != 38) return false;
    for (const auto& g : kRegistryGroups)
        for (int i = 0; i < g.count; ++i) bytes_[g.first + i] = readHexPair(text + g.position + 2 * i);
    return true;
}

void FUID::printDeclaration(char* buffer, size_t capacity, int style) const {
    if (!buffer || capacity == 0) return;
    const char* pattern = style == 0   ? "INLINE_UID (0x%08X, 0x%08X, 0x%08X, 0x%08X)"
                          : style == 1 ? "DECLARE_UID (0x%08X, 0x%08X, 0x%08X, 0x%08X)"
                          : style == 2 ? "FUID (0x%08X, 0x%08X, 0x%08X, 0x%08X)"
                                       : "DECLARE_CLASS_IID (Interface, 0x%08X, 0x%08X, 0x%08X, 0x%08X)";
    std::snprintf(buffer, capacity, pattern, word(1), word(2), word(3), word(4));
}

}  // namespace Korvandel
