// String: the component library's text type, one heap-allocated, zero-terminated 8-bit text (plain ASCII is
// the default encoding). A null text is the empty string and every operation accepts it. StringSlice is a
// borrowed view of part of a String, valid while that String is unchanged.
//
// Conventions of the operations: a count below 0 means the whole text of the argument it belongs to; positions
// are 0-based and -1 means not found; the comparison mode is one of CompareMode. Texts live in the C allocator,
// so `take` hands out a buffer for free() and `adopt` takes one from malloc().
//
// A String belongs to one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {
class UnicodeText;
}

namespace Korvandel {

enum CompareMode : int32_t {
    CompareDefault = 0,  // the module-wide default (String::setCaseSensitiveDefault)
    CompareCaseSensitive = 1,
    CompareCaseInsensitive = 2,
};

// Copies `text` into `buffer` of `capacity` bytes, cut to fit, always terminated and zero-filled behind.
void copyTerminated(char* buffer, size_t capacity, const char* text);

class String;

class StringSlice {
public:
    const char* start = "";
    int32_t length = 0;
    const String* owner = nullptr;

    // The C library's bounded comparison over the slice's length.
    int32_t compare(const char* text, CompareMode mode = CompareDefault) const;
    int32_t compare(const String& text, CompareMode mode = CompareDefault) const;
    int32_t compare(const StringSlice& other, CompareMode mode = CompareDefault) const;
    // Copies min(length, capacity) characters and zero-fills the rest (no terminator when the slice is longer).
    void copyTo(char* buffer, int32_t capacity) const;
};

class String {
public:
    static constexpr int32_t kFormatBufferBytes = 4096;  // `format` keeps at most 4095 characters

    String() = default;
    String(const char* text, int32_t count = -1);
    String(const String& other);
    String(const String& other, int32_t count);
    // Part of another String; count -1 or one past the end means up to the end; a start outside gives empty.
    String(const String& other, int32_t start, int32_t count);
    explicit String(const StringSlice& slice);
    String(char c, int32_t count);
    String(String&& other) noexcept;
    ~String();

    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    String& operator=(const char* text);

    const char* text() const { return text_ ? text_ : ""; }
    const char* rawText() const { return text_; }  // null for the null text
    int32_t length() const;
    bool isEmpty() const { return !text_ || !*text_; }

    // Assignment. Copies count characters (never past the text's terminator) and terminates; assigning the
    // string's own text to itself changes nothing; count 0 gives the empty string. False when memory runs out.
    bool assign(const char* text, int32_t count = -1);
    bool assign(const String& other, int32_t count = -1);
    bool assign(char c, int32_t count);
    void adopt(char* heapText);
    void adopt(String& other);  // `other` is left empty
    char* take();
    void swap(String& other);
    bool format(const char* pattern, ...) __attribute__((format(printf, 2, 3)));
    // 0 frees the text; otherwise a buffer of newLength + 1 bytes, terminated at newLength when shortening.
    bool resize(int32_t newLength);

    // Editing. Appending the string's own text to itself changes nothing; inserting or replacing at a position
    // below 0 or beyond the length changes nothing; a replaced range reaching past the end stops at the end.
    bool append(const char* text, int32_t count = -1);
    bool append(const String& other, int32_t count = -1);
    bool append(char c, int32_t count = 1);
    bool insert(int32_t position, const char* text, int32_t count = -1);
    bool insert(int32_t position, const String& other, int32_t count = -1);
    bool insert(int32_t position, char c, int32_t count);
    bool replace(int32_t position, int32_t count, const char* text, int32_t textCount = -1);
    bool replace(int32_t position, int32_t count, const String& other, int32_t otherCount = -1);
    bool replace(int32_t position, int32_t count, char c, int32_t charCount);
    // Nothing unless position >= 0, position + count <= length and count != 0 (negative: up to the end).
    bool remove(int32_t position, int32_t count = -1);
    // Replaces the first occurrence (default mode): 0 none found, 1 one replaced, 2 with `all` set and more
    // replaced, each further search from the start again (from behind the new text when it holds the old one).
    int32_t replaceText(const char* oldText, const char* newText, bool all = false);
    void replaceChar(char oldChar, char newChar);
    void removeChar(char c);
    void toLower();  // A to Z only
    void toUpper();  // a to z only
    void trimWhite();
    void trimLeadingWhite();
    // Removes from both ends every character that is not a letter (or, with lettersOnly false, not a letter or
    // digit).
    void trimToLetters(bool lettersOnly);

    // Searching: -1 for an empty argument or no match; only positions where the whole count fits are tried.
    int32_t find(const char* text, int32_t count = -1, CompareMode mode = CompareDefault) const;
    int32_t find(const String& text, int32_t count = -1, CompareMode mode = CompareDefault) const;
    int32_t findLast(const char* text, int32_t count = -1, CompareMode mode = CompareDefault) const;
    int32_t findLast(const String& text, int32_t count = -1, CompareMode mode = CompareDefault) const;
    int32_t findChar(char c, CompareMode mode = CompareDefault) const;
    int32_t findLastChar(char c, CompareMode mode = CompareDefault) const;  // the character 0 is at the length

    // Comparison: the C library's result when both texts are present; an empty own text gives 1 against a
    // non-empty other and 0 against an empty one; a non-empty own text against a null other gives -1.
    int32_t compare(const char* text, CompareMode mode = CompareDefault) const;
    int32_t compare(const String& text, CompareMode mode = CompareDefault) const;
    int32_t compareStart(const String& other, int32_t count = -1, CompareMode mode = CompareDefault) const;
    int32_t compareStart(const char* text, int32_t count = -1, CompareMode mode = CompareDefault) const;

    StringSlice slice(int32_t start, int32_t count) const;

    // Conversion.
    int64_t toInt64() const;
    bool firstNumber(int64_t& value) const;  // from the first decimal digit on; false and 0 without one
    // Copies count characters from start (negative: to the end) and terminates, into a buffer of `capacity`
    // bytes; the count, or 0 for a null buffer, a negative start, a range past the end or too small a buffer.
    int32_t copyOut(char* buffer, int32_t capacity, int32_t start, int32_t count = -1) const;
    // Copies min(length, capacity) characters and zero-fills the rest (no terminator when the text is longer).
    void copyTo(char* buffer, int32_t capacity) const;
    static void copyTo(char* buffer, int32_t capacity, const char* text, int32_t count);
    // Byte 0 the length (at most 255), then that many characters: at most 256 bytes.
    void toLengthPrefixed(uint8_t* buffer) const;
    bool fromLengthPrefixed(const uint8_t* buffer);

    // 16-bit text in the machine's byte order. fromUTF16 and fromUTF8 fail (text unchanged) on characters the
    // default encoding lacks; toUTF16 writes them as blanks and no terminator, true when it wrote a character.
    bool fromUTF16(const char16_t* text, int32_t count = -1);
    bool toUTF16(char16_t* buffer, int32_t count = -1) const;
    // Low 8 bits of each unit up to a zero unit; with a count, unit count - 1 is never taken.
    bool fromUTF16Narrow(const char16_t* text, int32_t count = -1);
    // Each character widened as a signed 8-bit value, up to and with the terminator; unit count - 1 is set to
    // 0 (count negative: length + 1).
    bool toUTF16Wide(char16_t* buffer, int32_t count = -1) const;
    bool fromUTF8(const char* text);

    // The system's string objects, in an encoding of the system's numbers (kDefaultEncoding: the default
    // 8-bit encoding, plain ASCII). fromCFString takes the string's text up to its first zero character;
    // false, the text unchanged, for a null string or one with characters the encoding lacks. toCFString
    // answers a new string object, which the caller releases (empty for a null text), or null when the text
    // is not text in the encoding.
    static constexpr uint32_t kDefaultEncoding = 0xFFFF;
    bool fromCFString(const plat::UnicodeText* string, uint32_t encoding);
    plat::UnicodeText* toCFString(uint32_t encoding) const;

    static char toLowerChar(char c);
    static char toUpperChar(char c);

    // The module-wide meaning of CompareDefault: case-sensitive (true) when the module loads.
    static bool caseSensitiveDefault();
    static void setCaseSensitiveDefault(bool caseSensitive);

private:
    // Replaces the text by the concatenation of three pieces; reads all of them before freeing the old text.
    bool setPieces(const char* a, size_t na, const char* b, size_t nb, const char* c, size_t nc);
    int32_t findFrom(const char* text, int32_t count, int32_t from, CompareMode mode) const;

    char* text_ = nullptr;
};

String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);
String operator+(const String& a, char b);
String operator+(char a, const String& b);

}  // namespace Korvandel
