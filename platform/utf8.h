// UTF-8, one character at a time: the platform's conversions between its text encodings go through these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Appends the UTF-8 form of a character (up to U+10FFFF).
void appendUtf8(std::string& out, char32_t c);

// Decodes the character at text[i] and advances i; false (i past the bad byte) for a malformed sequence: an
// overlong form, a surrogate, a value above U+10FFFF or a sequence cut by the end of the text.
bool nextUtf8(std::string_view text, size_t& i, char32_t& c);

}  // namespace plat
