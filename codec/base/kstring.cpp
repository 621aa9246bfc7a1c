/*
 * Keeps a byte string in one malloc block and edits, searches, compares and converts it; a slice
 * points into that block without owning it. The length is not stored, so it is measured up to the
 * first zero byte on each request. Edits that rebuild the text meet in setPieces, which fills a
 * new block before it frees the old one, while case changes and character replacement or removal
 * work in place. Searches and comparisons share two bounded helpers and take a mode, whose default
 * value reads one process-wide flag. Counts are in bytes, and a negative count usually means up to
 * the end.
 */
#include "codec/base/kstring.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "platform/unicode_text.h"

namespace Korvandel {

namespace {

// Shared by all strings: changing it alters the outcome of every later search or comparison made
// with CompareDefault, including the ones replaceText makes internally.
bool gCaseSensitiveDefault = true;

// Turns the marker for the default encoding into ASCII; any other value passes through unchanged.
// Both CFString conversions go through here, so they agree on what the default means.
uint32_t systemEncoding(uint32_t encoding) {
    return encoding == String::kDefaultEncoding ? plat::kTextEncodingASCII : encoding;
}

bool caseSensitive(CompareMode mode) {
    return mode == CompareCaseSensitive || (mode == CompareDefault && gCaseSensitiveDefault);
}

int32_t compareTexts(const char* a, const char* b, CompareMode mode) {
    return caseSensitive(mode) ? std::strcmp(a, b) : strcasecmp(a, b);
}

// Both library calls stop at a terminator as well as at n, so n may exceed either text.
int32_t compareBounded(const char* a, const char* b, size_t n, CompareMode mode) {
    return caseSensitive(mode) ? std::strncmp(a, b, n) : strncasecmp(a, b, n);
}

// The length of a text argument with its count: never past its terminator.
size_t textCount(const char* text, int32_t count) {
    if (!text) return 0;
    // With a count, strnlen looks at no more than count bytes, so the text needs no terminator.
    // That is what lets a slice, which ends in the middle of its owner's text, be assigned by
    // pointer and length.
    return count < 0 ? std::strlen(text) : strnlen(text, size_t(count));
}

bool isClass(char c, bool lettersOnly) {
    // The character functions are defined only for unsigned char values and EOF; a plain char
    // above 0x7F could be negative.
    const auto u = static_cast<unsigned char>(c);
    return lettersOnly ? std::isalpha(u) : std::isalnum(u);
}

}  // namespace

// Keeps one byte back for the terminator and zeroes the rest, so no old bytes stay behind. With
// capacity 4, "abcdef" becomes "abc" and a zero; a null text gives a buffer of zeros.
void copyTerminated(char* buffer, size_t capacity, const char* text) {
    if (!buffer || capacity == 0) return;
    const size_t n = text ? strnlen(text, capacity - 1) : 0;
    if (n) std::memcpy(buffer, text, n);
    std::memset(buffer + n, 0, capacity - n);
}

// ---- slices

int32_t StringSlice::compare(const char* text, CompareMode mode) const {
    // Looks at no more than the slice's length, so a longer text that begins with the slice
    // compares equal: slice "ab" against "abc" gives 0. The slice-to-slice overload gives -1 for
    // the same contents.
    return compareBounded(start, text ? text : "", size_t(length), mode);
}

int32_t StringSlice::compare(const String& text, CompareMode mode) const { return compare(text.text(), mode); }

int32_t StringSlice::compare(const StringSlice& other, CompareMode mode) const {
    // Slices are not terminated where they end: compare the common part, then the lengths.
    const int32_t n = std::min(length, other.length);
    const int32_t c = compareBounded(start, other.start, size_t(n), mode);
    if (c != 0 || length == other.length) return c;
    return length < other.length ? -1 : 1;
}

void StringSlice::copyTo(char* buffer, int32_t capacity) const { String::copyTo(buffer, capacity, start, length); }

// ---- life and assignment

String::String(const char* text, int32_t count) { assign(text, count); }
String::String(const String& other) { assign(other); }
String::String(const String& other, int32_t count) { assign(other, count); }

String::String(const String& other, int32_t start, int32_t count) {
    const int32_t n = other.length();
    // A start outside the source returns before anything is assigned; a start equal to the length
    // counts as outside.
    if (start < 0 || start >= n) return;
    if (count < 0 || count > n - start) count = n - start;
    assign(other.text() + start, count);
}

String::String(const StringSlice& slice) { assign(slice.start, slice.length); }
String::String(char c, int32_t count) { assign(c, count); }
// Takes over the block and clears the source pointer, since two owners would free the same block
// twice.
String::String(String&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
String::~String() { std::free(text_); }

String& String::operator=(const String& other) {
    assign(other);
    return *this;
}

// Exchanges the blocks: the former text of this string now belongs to other and is freed when
// other dies or is reassigned.
String& String::operator=(String&& other) noexcept {
    swap(other);
    return *this;
}

String& String::operator=(const char* text) {
    assign(text);
    return *this;
}

// Walks the whole text on each call, which is why the in-place edits need no length update.
// Callers that need it repeatedly keep it in a local.
int32_t String::length() const { return text_ ? int32_t(std::strlen(text_)) : 0; }

// Replaces the text with a + b + c. The pieces may point into the current text, because the old
// block is freed only after all three are copied; insert, replace and the trims depend on this
// order. If malloc fails the old text stays and the answer is false. A total of zero frees the
// block and leaves text_ null.
bool String::setPieces(const char* a, size_t na, const char* b, size_t nb, const char* c, size_t nc) {
    const size_t total = na + nb + nc;
    if (total == 0) {
        std::free(text_);
        text_ = nullptr;
        return true;
    }
    auto* fresh = static_cast<char*>(std::malloc(total + 1));
    if (!fresh) return false;
    if (na) std::memcpy(fresh, a, na);
    if (nb) std::memcpy(fresh + na, b, nb);
    if (nc) std::memcpy(fresh + na + nb, c, nc);
    fresh[total] = 0;
    std::free(text_);
    text_ = fresh;
    return true;
}

bool String::assign(const char* text, int32_t count) {
    // Assigning the whole of its own text changes nothing, so the copy is skipped. With a count
    // the call goes on, and setPieces can shorten the text from its own block.
    if (text && text == text_ && count < 0) return true;
    return setPieces(text, textCount(text, count), nullptr, 0, nullptr, 0);
}

bool String::assign(const String& other, int32_t count) { return assign(other.text_, count); }

bool String::assign(char c, int32_t count) {
    if (count <= 0) return setPieces(nullptr, 0, nullptr, 0, nullptr, 0);
    const std::string run(size_t(count), c);
    return setPieces(run.data(), run.size(), nullptr, 0, nullptr, 0);
}

// Takes ownership of heapText, which must come from the malloc family because it is later released
// with free. Passing the block already held is a no-op; freeing it first would leave text_
// dangling.
void String::adopt(char* heapText) {
    if (heapText == text_) return;
    std::free(text_);
    text_ = heapText;
}

void String::adopt(String& other) {
    if (&other == this) return;
    adopt(other.take());
}

// Hands the block to the caller, who must release it with free, and leaves this string empty. The
// result is null when no block was held.
char* String::take() {
    char* t = text_;
    text_ = nullptr;
    return t;
}

void String::swap(String& other) { std::swap(text_, other.text_); }

// Formats into a stack buffer first, so arguments may point into this string's own text. Output
// longer than the buffer is cut to kFormatBufferBytes - 1 characters and still counts as success;
// a formatting error leaves the old text.
bool String::format(const char* pattern, ...) {
    char buffer[kFormatBufferBytes];
    va_list args;
    va_start(args, pattern);
    const int n = std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    if (n < 0) return false;
    return assign(buffer);
}

// Sizes the block for direct writing rather than padding the text: "ab" resized to 5 still has
// length 2, with room for 5 characters and a terminator. Resizing "hello" to 2 gives "he". A
// failed realloc leaves the old block in place.
bool String::resize(int32_t newLength) {
    if (newLength < 0) return false;
    if (newLength == 0) {
        std::free(text_);
        text_ = nullptr;
        return true;
    }
    const bool fresh = !text_;
    auto* grown = static_cast<char*>(std::realloc(text_, size_t(newLength) + 1));
    if (!grown) return false;
    text_ = grown;
    // A block that realloc has just created holds undefined bytes; the zero in front makes it read
    // as empty.
    if (fresh) text_[0] = 0;
    text_[newLength] = 0;  // cuts a longer text; a grown buffer still ends in a terminator
    return true;
}

// ---- editing

bool String::append(const char* text, int32_t count) {
    if (text && text == text_) return true;
    return setPieces(text_, size_t(length()), text, textCount(text, count), nullptr, 0);
}

bool String::append(const String& other, int32_t count) { return append(other.text_, count); }

bool String::append(char c, int32_t count) {
    if (count <= 0) return true;
    return insert(length(), c, count);
}

// Accepts positions from 0 to the length, where the length itself means the end. Answers false
// when there is nothing to add, unlike append, which treats that as success.
bool String::insert(int32_t position, const char* text, int32_t count) {
    const int32_t n = length();
    const size_t added = textCount(text, count);
    if (position < 0 || position > n || added == 0) return false;
    return setPieces(this->text(), size_t(position), text, added, this->text() + position, size_t(n - position));
}

bool String::insert(int32_t position, const String& other, int32_t count) {
    return insert(position, other.text_, count);
}

bool String::insert(int32_t position, char c, int32_t count) {
    if (count <= 0) return false;
    const std::string run(size_t(count), c);
    return insert(position, run.c_str(), count);
}

// Keeps the text before position and after position + count, with the new text between. A count
// that is negative or too large reaches to the end, and a null text deletes. Replacing 3
// characters at 1 in "hello" with "XY" gives tail 4 and the pieces "h", "XY", "o", so "hXYo".
bool String::replace(int32_t position, int32_t count, const char* text, int32_t textCount_) {
    const int32_t n = length();
    if (position < 0 || position > n) return false;
    if (count < 0 || count > n - position) count = n - position;
    const int32_t tail = position + count;
    return setPieces(this->text(), size_t(position), text, textCount(text, textCount_), this->text() + tail,
                     size_t(n - tail));
}

bool String::replace(int32_t position, int32_t count, const String& other, int32_t otherCount) {
    return replace(position, count, other.text_, otherCount);
}

bool String::replace(int32_t position, int32_t count, char c, int32_t charCount) {
    const std::string run(size_t(std::max(charCount, 0)), c);
    return replace(position, count, run.c_str(), int32_t(run.size()));
}

// Stricter than replace: a count reaching past the end is refused instead of cut, and removing
// nothing answers false. A negative count still means everything from position on.
bool String::remove(int32_t position, int32_t count) {
    const int32_t n = length();
    if (count < 0 && position >= 0 && position <= n) count = n - position;
    if (position < 0 || count == 0 || position + count > n) return false;
    return replace(position, count, nullptr, 0);
}

// Answers 0 for no replacement, 1 for one and 2 for more than one, so the result is not a count.
// Both texts are read again after the block has been replaced, so neither may point into this
// string.
int32_t String::replaceText(const char* oldText, const char* newText, bool all) {
    const int32_t oldLength = int32_t(textCount(oldText, -1));
    const int32_t newLength = int32_t(textCount(newText, -1));
    int32_t position = find(oldText);
    if (position < 0) return 0;
    if (!replace(position, oldLength, newText, newLength)) return 0;
    if (!all) return 1;

    // Searching from the start again would find the new text itself when it holds the old one.
    const bool newHoldsOld = String(newText).find(oldText) >= 0;
    int32_t result = 1;
    for (;;) {
        // If the new text contains the old, the search resumes behind the inserted text: with "a"
        // to "aa", "aa" is changed at 0 and then at 2, giving "aaaa". Otherwise it restarts at 0
        // and also catches matches formed by the join: removing "ab" from "aabb" leaves "ab",
        // which goes too.
        position = findFrom(oldText, oldLength, newHoldsOld ? position + newLength : 0, CompareDefault);
        if (position < 0 || !replace(position, oldLength, newText, newLength)) return result;
        result = 2;
    }
}

void String::replaceChar(char oldChar, char newChar) {
    if (!text_ || oldChar == newChar) return;
    for (char* p = text_; *p; ++p)
        if (*p == oldChar) *p = newChar;
}

void String::removeChar(char c) {
    if (!text_ || c == 0) return;
    // The write position never overtakes the read position, so the text can be compacted in its
    // own block. If every character goes, the block stays allocated with a zero in front, so an
    // empty string need not have a null text_.
    char* out = text_;
    for (const char* p = text_; *p; ++p)
        if (*p != c) *out++ = *p;
    *out = 0;
}

// Changes the ASCII letters alone, whatever the locale; bytes above 0x7F stay as they are.
// toLowerChar and toUpperChar follow the C locale instead.
void String::toLower() {
    for (char* p = text_; p && *p; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = char(*p - 'A' + 'a');
}

void String::toUpper() {
    for (char* p = text_; p && *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
}

void String::trimWhite() {
    // The end is trimmed first and bounds the second loop, so a text of nothing but white space
    // meets at 0 and becomes empty.
    int32_t end = length();
    while (end > 0 && std::isspace(static_cast<unsigned char>(text_[end - 1]))) --end;
    int32_t begin = 0;
    while (begin < end && std::isspace(static_cast<unsigned char>(text_[begin]))) ++begin;
    if (begin != 0 || end != length()) setPieces(text_ + begin, size_t(end - begin), nullptr, 0, nullptr, 0);
}

void String::trimLeadingWhite() {
    const int32_t n = length();
    int32_t begin = 0;
    while (begin < n && std::isspace(static_cast<unsigned char>(text_[begin]))) ++begin;
    if (begin) setPieces(text_ + begin, size_t(n - begin), nullptr, 0, nullptr, 0);
}

// Strips both ends up to the first and last accepted character and leaves the middle alone. From
// "--a1-b2!" letters only gives "a1-b"; with digits accepted too it gives "a1-b2".
void String::trimToLetters(bool lettersOnly) {
    const int32_t n = length();
    int32_t begin = 0;
    while (begin < n && !isClass(text_[begin], lettersOnly)) ++begin;
    int32_t end = n;
    while (end > begin && !isClass(text_[end - 1], lettersOnly)) --end;
    if (begin != 0 || end != n) setPieces(text_ + begin, size_t(end - begin), nullptr, 0, nullptr, 0);
}

// ---- searching

int32_t String::findFrom(const char* text, int32_t count, int32_t from, CompareMode mode) const {
    const int32_t n = length();
    const int32_t k = int32_t(textCount(text, count));
    if (k == 0) return -1;
    // A null text_ is not touched here: the length is then 0 and k at least 1, so the condition
    // fails at once. A search text longer than the string ends the same way.
    for (int32_t i = std::max(from, 0); i + k <= n; ++i)
        if (compareBounded(text_ + i, text, size_t(k), mode) == 0) return i;
    return -1;
}

int32_t String::find(const char* text, int32_t count, CompareMode mode) const { return findFrom(text, count, 0, mode); }

int32_t String::find(const String& text, int32_t count, CompareMode mode) const {
    return findFrom(text.text_, count, 0, mode);
}

int32_t String::findLast(const char* text, int32_t count, CompareMode mode) const {
    const int32_t k = int32_t(textCount(text, count));
    if (k == 0) return -1;
    for (int32_t i = length() - k; i >= 0; --i)
        if (compareBounded(text_ + i, text, size_t(k), mode) == 0) return i;
    return -1;
}

int32_t String::findLast(const String& text, int32_t count, CompareMode mode) const {
    return findLast(text.text_, count, mode);
}

namespace {
bool sameChar(char a, char b, CompareMode mode) {
    return caseSensitive(mode) ? a == b : String::toUpperChar(a) == String::toUpperChar(b);
}
}  // namespace

int32_t String::findChar(char c, CompareMode mode) const {
    const char* t = text();
    for (int32_t i = 0;; ++i) {
        // The match is tested before the end, so searching for the zero character finds the
        // terminator and answers the length. findLastChar starts at the terminator for the same
        // result.
        if (sameChar(t[i], c, mode)) return i;
        if (!t[i]) return -1;
    }
}

int32_t String::findLastChar(char c, CompareMode mode) const {
    const char* t = text();
    for (int32_t i = length(); i >= 0; --i)
        if (sameChar(t[i], c, mode)) return i;
    return -1;
}

// ---- comparison

int32_t String::compare(const char* text, CompareMode mode) const {
    if (isEmpty()) return text && *text ? 1 : 0;
    if (!text) return -1;
    return compareTexts(text_, text, mode);
}

int32_t String::compare(const String& text, CompareMode mode) const { return compare(text.text_, mode); }

namespace {
int32_t compareStartOf(const char* own, int32_t ownLength, const char* other, int32_t otherLength, int32_t count,
                       CompareMode mode) {
    // A negative count asks whether own begins with all of other: "abcd" against "abc" compares 3
    // characters and gives 0.
    if (count < 0) count = otherLength;
    const int32_t n = std::min({ownLength, otherLength, count});
    const int32_t c = compareBounded(own, other, size_t(n), mode);
    // Equal so far, and the full count was compared: the starts match. Otherwise a text ended
    // early and the shorter sorts first: "ab" against "abc" compares 2 of 3 characters and gives
    // -1.
    if (c != 0 || n >= count) return c;
    return ownLength < otherLength ? -1 : ownLength > otherLength ? 1 : 0;
}
}  // namespace

int32_t String::compareStart(const String& other, int32_t count, CompareMode mode) const {
    return compareStartOf(text(), length(), other.text(), other.length(), count, mode);
}

int32_t String::compareStart(const char* text, int32_t count, CompareMode mode) const {
    if (!text_) return count == 0 ? 0 : 1;
    const char* other = text ? text : "";
    return compareStartOf(text_, length(), other, int32_t(std::strlen(other)), count, mode);
}

// The slice borrows this string's block and is valid only until the text is changed or destroyed.
// Start is clamped into the text and count cut to what follows: start 9, count 3 in "hello" gives
// "o". A negative count gives length 0 here, not the rest.
StringSlice String::slice(int32_t start, int32_t count) const {
    StringSlice s;
    s.owner = this;
    const int32_t n = length();
    if (n == 0) return s;
    start = std::clamp(start, 0, n - 1);
    s.start = text_ + start;
    s.length = count < 0 ? 0 : std::min(count, n - start);
    return s;
}

// ---- conversion

int64_t String::toInt64() const { return text_ ? std::strtoll(text_, nullptr, 10) : 0; }

// Skips to the first digit, so a minus sign before it is not seen: "x-12" gives 12. Without a
// digit the value is 0 and the answer false.
bool String::firstNumber(int64_t& value) const {
    value = 0;
    const char* t = text();
    while (*t && !std::isdigit(static_cast<unsigned char>(*t))) ++t;
    if (!*t) return false;
    value = std::strtoll(t, nullptr, 10);
    return true;
}

// Copies everything asked for plus a terminator, or writes nothing and answers 0. The buffer needs
// count + 1 bytes. An empty copy that succeeds also answers 0.
int32_t String::copyOut(char* buffer, int32_t capacity, int32_t start, int32_t count) const {
    const int32_t n = length();
    if (!buffer || start < 0 || start > n) return 0;
    if (count < 0) count = n - start;
    if (start + count > n || count + 1 > capacity) return 0;
    if (count) std::memcpy(buffer, text_ + start, size_t(count));
    buffer[count] = 0;
    return count;
}

void String::copyTo(char* buffer, int32_t capacity) const { copyTo(buffer, capacity, text_, -1); }

// Fills exactly capacity bytes: the text, then zeros. A text that fills the buffer gets no
// terminator: "abcd" into 4 bytes is four letters, into 6 bytes it is followed by two zeros. Use
// copyTerminated where a terminator is required.
void String::copyTo(char* buffer, int32_t capacity, const char* text, int32_t count) {
    if (!buffer || capacity <= 0) return;
    const size_t n = std::min(textCount(text, count), size_t(capacity));
    if (n) std::memcpy(buffer, text, n);
    std::memset(buffer + n, 0, size_t(capacity) - n);
}

void String::toLengthPrefixed(uint8_t* buffer) const {
    // The length must fit the one-byte prefix, so longer texts are cut to 255. The buffer needs
    // room for the prefix and the text, up to 256 bytes; no terminator is written.
    const int32_t n = std::min(length(), 255);
    buffer[0] = uint8_t(n);
    if (n) std::memcpy(buffer + 1, text_, size_t(n));
}

bool String::fromLengthPrefixed(const uint8_t* buffer) {
    if (!buffer) return false;
    return assign(reinterpret_cast<const char*>(buffer + 1), buffer[0]);
}

bool String::fromUTF16(const char16_t* text, int32_t count) {
    // Tested before the pointer, so a null text with count 0 clears the string and succeeds. Later
    // refusals happen before the assignment and keep the old text.
    if (count == 0) return assign(nullptr, 0);
    if (!text) return false;
    std::string narrow;
    for (int32_t i = 0; count < 0 ? text[i] != 0 : i < count; ++i) {
        if (text[i] > 0x7F) return false;
        narrow.push_back(char(text[i]));
    }
    return assign(narrow.c_str(), int32_t(narrow.size()));
}

bool String::toUTF16(char16_t* buffer, int32_t count) const {
    if (!buffer) return false;
    if (count < 0) count = length();
    const int32_t n = std::min(count, length());
    for (int32_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text_[i]);
        // Each byte above 0x7F becomes one space, so a multi-byte UTF-8 character turns into
        // several. No terminator is written; the caller adds one if needed.
        buffer[i] = c > 0x7F ? u' ' : char16_t(c);
    }
    return n > 0;
}

bool String::fromUTF16Narrow(const char16_t* text, int32_t count) {
    if (!text) return assign(nullptr, 0);
    std::string narrow;
    // Here a count includes the terminator, so a count of 5 takes at most 4 characters. The high
    // byte of each unit is dropped rather than refused.
    const int32_t limit = count < 0 ? INT32_MAX : count - 1;
    for (int32_t i = 0; i < limit && text[i] != 0; ++i) narrow.push_back(char(text[i] & 0xFF));
    return assign(narrow.c_str(), int32_t(narrow.size()));
}

bool String::toUTF16Wide(char16_t* buffer, int32_t count) const {
    if (!buffer) return false;
    if (count < 0) count = length() + 1;
    if (count == 0) return true;
    const char* t = text();
    for (int32_t i = 0; i < count; ++i) {
        // The byte is sign-extended: 0xE9 becomes 0xFFE9. fromUTF16Narrow keeps the low byte and
        // so restores 0xE9.
        buffer[i] = char16_t(int16_t(static_cast<signed char>(t[i])));
        if (!t[i]) break;
    }
    // Count includes the terminator, so a longer text is cut: "abcd" with count 3 gives "ab" and a
    // zero.
    buffer[count - 1] = 0;
    return true;
}

bool String::fromUTF8(const char* text) {
    if (!text) return false;
    for (const char* p = text; *p; ++p)
        if (static_cast<unsigned char>(*p) > 0x7F) return false;  // beyond ASCII, whatever the sequence
    return assign(text);
}

bool String::fromCFString(const plat::UnicodeText* string, uint32_t encoding) {
    if (!string) return false;
    std::string bytes;
    if (!string->getBytes(systemEncoding(encoding), bytes)) return false;
    // Sized to the converted text: a fixed two bytes per character would refuse longer UTF-8 forms.
    return assign(bytes.c_str());
}

plat::UnicodeText* String::toCFString(uint32_t encoding) const {
    return plat::UnicodeText::create(text(), -1, systemEncoding(encoding));
}

char String::toLowerChar(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }
char String::toUpperChar(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

bool String::caseSensitiveDefault() { return gCaseSensitiveDefault; }
void String::setCaseSensitiveDefault(bool caseSensitive) { gCaseSensitiveDefault = caseSensitive; }

// ---- concatenation

String operator+(const String& a, const String& b) {
    // The copy has a block of its own, so even a + a hands append a foreign pointer; append
    // ignores a pointer to its own text.
    String s(a);
    s.append(b.text());
    return s;
}

String operator+(const String& a, const char* b) {
    String s(a);
    s.append(b);
    return s;
}

String operator+(const char* a, const String& b) {
    String s(a);
    s.append(b.text());
    return s;
}

String operator+(const String& a, char b) {
    String s(a);
    s.append(b);
    return s;
}

String operator+(char a, const String& b) {
    String s(a, 1);
    s.append(b.text());
    return s;
}

}  // namespace Korvandel
