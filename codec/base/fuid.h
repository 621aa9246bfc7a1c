// FUID: a value holding one 16-byte identifier, with its text forms.
//
// An identifier is defined as four 32-bit words l1..l4 and stored as their 16 bytes, each word most significant
// byte first, so the bytes are the same on any processor. The canonical text groups the bytes 4-2-2-2-6.
#pragma once

#include "codec/base/funknown.h"

#include <cstddef>

namespace Korvandel {

class FUID {
public:
    FUID();
    FUID(uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4);
    explicit FUID(const uint8_t* raw);  // null leaves all bytes 0
    FUID(const FUID& other);
    FUID& operator=(const FUID& other);
    FUID& operator=(const TUID& raw);
    virtual ~FUID();

    bool operator==(const FUID& other) const { return sameId(bytes_, other.bytes_); }
    bool operator==(const TUID& raw) const { return sameId(bytes_, raw); }

    // The stored bytes, as findInterface and makeInstance take them.
    operator const TUID&() const { return bytes_; }

    void toRaw(uint8_t* raw) const;
    // The word l1..l4 (i = 1 to 4), read most significant byte first; 0 for any other i.
    uint32_t word(int i) const;
    bool isValid() const;  // true when any byte is not 0

    // Fills the bytes from the system's random UUID generator; false (bytes unchanged) when it fails.
    bool generate();

    // 32 upper-case hex digits, no separators, into a 33-byte buffer; nothing for a null buffer.
    void toHexString(char* buffer) const;
    // Accepts exactly 32 characters, each pair read as one hex byte; else false and the bytes stay.
    bool fromHexString(const char* text);
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" into a 39-byte buffer.
    void toRegistryString(char* buffer) const;
    // Accepts exactly 38 characters; the braces and hyphens are not examined.
    bool fromRegistryString(const char* text);

    // The four words as a declaration in one of four patterns (style 0, 1, 2, anything else), written into a
    // buffer of `capacity` bytes (cut short and terminated when it does not fit); nothing for a null buffer.
    void printDeclaration(char* buffer, size_t capacity, int style) const;

private:
    TUID bytes_;
};

}  // namespace Korvandel
