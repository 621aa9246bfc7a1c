/*
 * Turns the text of control descriptions into colours, font numbers and floats, and formats floats
 * into a caller's buffer. Numbers go through from_chars and to_chars, which ignore the locale; as
 * from_chars accepts neither leading blanks nor a plus sign, both readers step over those first.
 */
#include "pluginlib/PluginLibGui.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

namespace PluginLib {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// One "%d": leading blanks, a sign, digits. Advances `text` past what it read; false when there is no number.
// A number too long for 64 bits counts as none.
bool readInteger(const char*& text, int64_t& number) {
    const char* first = text;
    while (isBlank(*first)) ++first;
    // A plus before a minus is not skipped, so "+-5" stays unreadable instead of becoming -5.
    if (*first == '+' && first[1] != '-') ++first;
    const char* last = first;
    if (*last == '-') ++last;
    while (*last >= '0' && *last <= '9') ++last;
    auto result = std::from_chars(first, last, number);
    if (result.ec != std::errc() || result.ptr != last) return false;
    text = last;
    return true;
}

}  // namespace

CColor rgbString2CColor(const char* text) {
    unsigned char component[4] = {};
    for (int i = 0; text != nullptr && i < 4; ++i) {
        // The comma is consumed before the next number is tried: "10,,30" stops at the second
        // component and gives 10,0,0,0.
        if (i > 0 && *text++ != ',') break;
        int64_t number = 0;
        if (!readInteger(text, number)) break;
        component[i] = static_cast<unsigned char>(static_cast<uint64_t>(number) & 0xFF);
    }
    return CColor{component[0], component[1], component[2], component[3]};
}

CColor chooseColor(const char* text, CColor fallback) {
    return text == nullptr || *text == 0 ? fallback : rgbString2CColor(text);
}

CFont getFontOfSize(int size) {
    for (CFont font = 0; font < kNumFonts; ++font)
        if (standardFontSize[font] == size) return font;
    return 5;
}

bool readNumber(const char* text, float& number) {
    if (text == nullptr) return false;
    std::string copy(text);
    for (char& c : copy)
        if (c == ',') c = '.';
    const char* first = copy.c_str();
    const char* last = first + copy.size();
    while (first < last && isBlank(*first)) ++first;
    if (first + 1 < last && *first == '+' && first[1] != '-') ++first;
    float read = 0;
    auto result = std::from_chars(first, last, read);
    // Text without a number and a number outside the float range both end here, before `number` is
    // written.
    if (result.ec != std::errc()) return false;
    number = read;
    return true;
}

void writeNumber(float value, int width, int decimals, char* text, size_t size) {
    if (text == nullptr || size == 0) return;
    char digits[400];  // the widest float with its decimals
    auto result = std::to_chars(digits, digits + sizeof digits, double(value), std::chars_format::fixed, decimals);
    // With more decimals than the buffer holds to_chars fails, and only the padding is written.
    const size_t length = result.ec == std::errc() ? size_t(result.ptr - digits) : 0;
    const size_t pad = width > 0 && size_t(width) > length ? size_t(width) - length : 0;
    size_t at = 0;
    // One byte is kept for the terminator: 3.5 with width 6 and one decimal in 5 bytes gives three
    // blanks and "3".
    for (size_t i = 0; i < pad && at + 1 < size; ++i) text[at++] = ' ';
    for (size_t i = 0; i < length && at + 1 < size; ++i) text[at++] = digits[i];
    text[at] = 0;
}

}  // namespace PluginLib
