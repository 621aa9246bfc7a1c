// UnicodeText: the system's string object, an immutable Unicode text with a reference count, made from bytes
// in an encoding and read back as bytes in an encoding. Encodings carry the system's encoding numbers.
//
// Life: create... (one reference) -> retain / release from any thread -> the last release deletes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace plat {

using TextEncoding = uint32_t;
constexpr TextEncoding kTextEncodingMacRoman = 0;
constexpr TextEncoding kTextEncodingUTF16 = 0x0100;  // 16-bit units in the machine's byte order
constexpr TextEncoding kTextEncodingASCII = 0x0600;
constexpr TextEncoding kTextEncodingUTF8 = 0x08000100;

class UnicodeText {
public:
    // A text of `count` bytes (negative: up to the first zero byte; UTF-16 needs the count) in `encoding`,
    // with one reference; null when the bytes are not text in that encoding (malformed UTF-8, bytes above 127
    // in ASCII, an odd count in UTF-16) or the encoding is none of the above.
    static UnicodeText* create(const char* bytes, int32_t count, TextEncoding encoding);
    // A text of `count` UTF-16 units (negative: up to the first zero unit), with one reference.
    static UnicodeText* createFromUTF16(const char16_t* units, int32_t count);

    void retain() const;
    void release() const;
    int32_t referenceCount() const { return m_references.load(); }

    int32_t length() const { return static_cast<int32_t>(m_units.size()); }  // in UTF-16 units
    const std::u16string& units() const { return m_units; }

    // The text as bytes in `encoding` (UTF-16: the units' bytes in the machine's order); false, `out` empty,
    // when a character has no form in it or the encoding is none of the above.
    bool getBytes(TextEncoding encoding, std::string& out) const;

private:
    explicit UnicodeText(std::u16string units) : m_units(std::move(units)) {}
    ~UnicodeText() = default;
    UnicodeText(const UnicodeText&) = delete;
    UnicodeText& operator=(const UnicodeText&) = delete;

    mutable std::atomic<int32_t> m_references{1};
    const std::u16string m_units;
};

}  // namespace plat
