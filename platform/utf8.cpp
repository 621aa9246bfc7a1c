/*
 * Encodes and decodes single characters by their bit ranges. The decoder takes the number of
 * continuation bytes and the smallest permitted value from the lead byte, and judges the value
 * once it is complete.
 */
#include "platform/utf8.h"

#include <cstdint>

namespace plat {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC splits into 2, 0x02 and 0x2C, giving E2 82 AC.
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

bool nextUtf8(std::string_view text, size_t& i, char32_t& c) {
    // The caller must ensure i < text.size(); no test precedes this read.
    const uint8_t b = uint8_t(text[i++]);
    int more = 0;
    char32_t min = 0;
    if (b < 0x80) {
        c = b;
        return true;
    } else if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F, more = 1, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F, more = 2, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07, more = 3, min = 0x10000;
    } else {
        return false;
    }
    for (int k = 0; k < more; ++k) {
        if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80) return false;
        c = (c << 6) | (uint8_t(text[i++]) & 0x3F);
    }
    // `min` refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    return c >= min && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

}  // namespace plat
