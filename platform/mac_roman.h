// Mac OS Roman: the single-byte character set of every text inside the editors (labels, entries, typed
// text). Bytes 0..127 are ASCII; 128..255 are the Roman letters, symbols and punctuation of the set. Text is
// converted only where glyphs are drawn and where typed or dropped characters come in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The Unicode character of a byte.
char32_t macRomanToUnicode(uint8_t byte);

// The byte of a Unicode character; false when the set has none for it.
bool unicodeToMacRoman(char32_t character, uint8_t& byte);

// Whole texts: Mac OS Roman to UTF-8, and UTF-8 to Mac OS Roman with `missing` for every character the set
// lacks (and for every malformed UTF-8 sequence).
std::string macRomanToUtf8(std::string_view text);
std::string utf8ToMacRoman(std::string_view text, char missing = '?');

}  // namespace plat
