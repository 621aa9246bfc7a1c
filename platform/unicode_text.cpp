/*
 * Turns byte strings into UTF-16 units at creation and back into bytes on request. Creation
 * decodes into a local string and builds the object only after the whole input has passed, so a
 * refused input leaves nothing to release. Reading back joins surrogate pairs first, so the
 * encoders see whole characters. UTF-16 input is copied without a look at its surrogates: an
 * unpaired one can be stored, and makes a later conversion to another encoding fail.
 */
#include "platform/unicode_text.h"

#include <cstring>

#include "platform/mac_roman.h"
#include "platform/utf8.h"

namespace plat {
namespace {

// Characters from 0x10000 up become two units of ten bits each. U+1F600 leaves 0xF600 after the
// subtraction, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
void appendCharacter(std::u16string& units, char32_t c) {
    if (c < 0x10000) {
        units.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        units.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

bool decodeUtf8(const char* bytes, size_t n, std::u16string& units) {
    const std::string_view text(bytes, n);
    for (size_t i = 0; i < n;) {
        char32_t c = 0;
        if (!nextUtf8(text, i, c)) return false;
        appendCharacter(units, c);
    }
    return true;
}

// The characters of the units, pairs of surrogates joined; false at a surrogate without its partner.
template <class Each>
bool forEachCharacter(const std::u16string& units, Each each) {
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // The size test comes before the read of the next unit, so a high surrogate at the very
        // end falls to the branch below and is refused.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // The inner ++i consumes the low half and the loop's own ++i then moves past the pair.
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return false;
        }
        if (!each(c)) return false;
    }
    return true;
}

}  // namespace

UnicodeText* UnicodeText::create(const char* bytes, int32_t count, TextEncoding encoding) {
    // A null pointer is accepted only with a count of zero, so strlen below never gets one. UTF-16
    // cannot be measured by strlen, because a zero byte is half of many ordinary units.
    if ((bytes == nullptr && count != 0) || (encoding == kTextEncodingUTF16 && count < 0)) return nullptr;
    const size_t n = count < 0 ? std::strlen(bytes) : static_cast<size_t>(count);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::u16string units;
    switch (encoding) {
        case kTextEncodingUTF8:
            if (!decodeUtf8(bytes, n, units)) return nullptr;
            break;
        case kTextEncodingASCII:
            for (size_t i = 0; i < n; ++i) {
                if (p[i] > 0x7F) return nullptr;
                units.push_back(p[i]);
            }
            break;
        case kTextEncodingMacRoman:
            for (size_t i = 0; i < n; ++i) appendCharacter(units, macRomanToUnicode(p[i]));
            break;
        case kTextEncodingUTF16:
            if (n % 2 != 0) return nullptr;
            units.resize(n / 2);
            // `bytes` may be null when n is 0, and memcpy must not be given a null pointer even
            // for no bytes.
            if (n > 0) std::memcpy(units.data(), p, n);
            break;
        default: return nullptr;
    }
    return new UnicodeText(std::move(units));
}

UnicodeText* UnicodeText::createFromUTF16(const char16_t* units, int32_t count) {
    if (units == nullptr && count != 0) return nullptr;
    if (count < 0) return new UnicodeText(std::u16string(units));
    return new UnicodeText(std::u16string(units, static_cast<size_t>(count)));
}

void UnicodeText::retain() const { m_references.fetch_add(1); }

void UnicodeText::release() const {
    // fetch_sub answers the count before the subtraction, so just the caller that took it from 1
    // to 0 sees 1 and deletes.
    if (m_references.fetch_sub(1) == 1) delete this;
}

bool UnicodeText::getBytes(TextEncoding encoding, std::string& out) const {
    out.clear();
    bool ok = false;
    switch (encoding) {
        case kTextEncodingUTF8:
            ok = forEachCharacter(m_units, [&](char32_t c) {
                appendUtf8(out, c);
                return true;
            });
            break;
        case kTextEncodingASCII:
            ok = forEachCharacter(m_units, [&](char32_t c) {
                // The byte is appended before the range test; a character that fails has already
                // left a cut-off byte, which the clear at the end removes.
                out.push_back(static_cast<char>(c));
                return c < 0x80;
            });
            break;
        case kTextEncodingMacRoman:
            ok = forEachCharacter(m_units, [&](char32_t c) {
                uint8_t byte = 0;
                if (!unicodeToMacRoman(c, byte)) return false;
                out.push_back(static_cast<char>(byte));
                return true;
            });
            break;
        case kTextEncodingUTF16:
            out.assign(reinterpret_cast<const char*>(m_units.data()), m_units.size() * sizeof(char16_t));
            ok = true;
            break;
        default: break;
    }
    // A failure midway leaves the characters converted so far in `out`; callers get all of the
    // text or none.
    if (!ok) out.clear();
    return ok;
}

}  // namespace plat
