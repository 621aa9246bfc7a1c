/*
 * Converts text between Mac OS Roman and UTF-8, with Unicode code points as the middle step. Bytes
 * below 0x80 are the same on both sides; the upper half goes through one table, indexed in one
 * direction and searched in the other. Encoding to UTF-8 cannot fail, while decoding puts the
 * caller's substitute wherever a sequence is malformed or a character has no Mac OS Roman byte.
 */
#include "platform/mac_roman.h"

namespace plat {
namespace {

// Bytes 128..255.
constexpr char16_t kUpperHalf[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F8
};

// For example 0xE9 takes the second branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at text[i], advancing i; false (i past the bad byte) for a malformed sequence.
bool nextUtf8(std::string_view text, size_t& i, char32_t& c) {
    // Advancing before the checks guarantees progress on bad input too, which the loop in
    // utf8ToMacRoman depends on.
    const uint8_t b = uint8_t(text[i++]);
    int more = 0;
    char32_t min = 0;
    if (b < 0x80) {
        c = b;
        return true;
    } else if ((b & 0xE0) == 0xC0) {
        // min is the smallest value that needs this many bytes; the last check uses it to refuse
        // overlong forms, such as C0 80 for 0.
        c = b & 0x1F, more = 1, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F, more = 2, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07, more = 3, min = 0x10000;
    } else {
        return false;
    }
    for (int k = 0; k < more; ++k) {
        // The offending byte is not consumed, so it starts the next character: E2 41 gives one
        // substitute and then 'A'.
        if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80) return false;
        c = (c << 6) | (uint8_t(text[i++]) & 0x3F);
    }
    // Also refuses surrogates and values past the Unicode range. The sequence is consumed by now,
    // so it costs a single substitute.
    return c >= min && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

}  // namespace

char32_t macRomanToUnicode(uint8_t byte) { return byte < 0x80 ? char32_t(byte) : char32_t(kUpperHalf[byte - 0x80]); }

bool unicodeToMacRoman(char32_t character, uint8_t& byte) {
    if (character < 0x80) {
        byte = uint8_t(character);
        return true;
    }
    for (int i = 0; i < 128; ++i) {
        if (kUpperHalf[i] == character) {
            byte = uint8_t(0x80 + i);
            return true;
        }
    }
    // On failure byte is left untouched, so callers must look at the answer first.
    return false;
}

std::string macRomanToUtf8(std::string_view text) {
    std::string out;
    // Only a starting size: an upper-half byte grows to two or three bytes.
    out.reserve(text.size());
    for (char b : text) appendUtf8(out, macRomanToUnicode(uint8_t(b)));
    return out;
}

std::string utf8ToMacRoman(std::string_view text, char missing) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        uint8_t byte = 0;
        // The order matters: c is meaningful only when nextUtf8 succeeds. Each pass consumes at
        // least one byte and appends exactly one, so the reserved size suffices.
        out += nextUtf8(text, i, c) && unicodeToMacRoman(c, byte) ? char(byte) : missing;
    }
    return out;
}

}  // namespace plat
