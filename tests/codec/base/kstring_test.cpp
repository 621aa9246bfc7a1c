/*
 * Checks the string class by the text, return values and raw bytes its calls leave behind, then
 * the reference count of a small result object built on it. Tests compare text() with a literal
 * and turn to rawText() where a null buffer has to be told from an empty text, since text() reads
 * as "" for both. Edits and system encodings run through tables of cases, so a new case there is
 * one more row. The comparison default is shared by the whole module: a test that changes it has
 * to put it back, or later tests would compare in the wrong mode.
 */
#include "codec/base/interface_ids.h"
#include "codec/base/kstring.h"
#include "codec/base/string_result.h"
#include "platform/unicode_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using namespace Korvandel;

namespace {

// Restores the module-wide comparison default after a test that changes it.
struct CaseDefault {
    // Runs on early exits too, such as a failed ASSERT. It sets true rather than a remembered
    // value, so it suits tests that begin with the case-sensitive default.
    ~CaseDefault() { String::setCaseSensitiveDefault(true); }
};

}  // namespace

TEST(String, Construction) {
    EXPECT_STREQ(String("abc", 2).text(), "ab");
    EXPECT_STREQ(String("abc", 10).text(), "abc");  // never past the terminator
    // A null source allocates nothing: rawText() stays null while text() still gives a readable
    // empty text.
    EXPECT_EQ(String(nullptr).rawText(), nullptr);
    EXPECT_STREQ(String(nullptr).text(), "");
    EXPECT_STREQ(String('x', 3).text(), "xxx");

    const String abcdef("abcdef");
    EXPECT_STREQ(String(abcdef, 3).text(), "abc");
    // The arguments are start and count: 2 and 3 take "cde". A count of -1 means the rest, and a
    // count that is too large stops at the end.
    EXPECT_STREQ(String(abcdef, 2, 3).text(), "cde");
    EXPECT_STREQ(String(abcdef, 2, -1).text(), "cdef");
    EXPECT_STREQ(String(abcdef, 4, 10).text(), "ef");
    // A start equal to the length (6) or below zero gives an empty string instead of being moved
    // into range.
    EXPECT_TRUE(String(abcdef, 6, 1).isEmpty());
    EXPECT_TRUE(String(abcdef, -1, 1).isEmpty());
    // The slice points into "abcdef", where "bc" is followed by d and not by a terminator, so the
    // copy has to go by the slice's length.
    EXPECT_STREQ(String(abcdef.slice(1, 2)).text(), "bc");
}

TEST(String, AssignmentAndOwnership) {
    String s("hello");
    EXPECT_TRUE(s.assign(s.text()));  // its own text: unchanged
    EXPECT_STREQ(s.text(), "hello");
    // The source lies inside the buffer being replaced. Releasing that buffer before copying would
    // read freed memory; start 1 and count 3 turn "hello" into "ell".
    EXPECT_TRUE(s.assign(s.text() + 1, 3));  // part of its own text
    EXPECT_STREQ(s.text(), "ell");
    // A count of 0 releases the buffer, leaving null and not an allocated empty text.
    EXPECT_TRUE(s.assign("x", 0));
    EXPECT_EQ(s.rawText(), nullptr);

    char* heap = static_cast<char*>(std::malloc(4));
    std::strcpy(heap, "own");
    // Adopting takes over the block itself, as the equal pointers show. The block must come from
    // malloc, because the same pointer is later handed to free.
    s.adopt(heap);
    EXPECT_EQ(s.rawText(), heap);
    String other;
    // Adopting from another String moves the buffer and leaves the source null, so one object owns
    // it at a time.
    other.adopt(s);
    EXPECT_EQ(other.rawText(), heap);
    EXPECT_EQ(s.rawText(), nullptr);
    // take() passes ownership to the caller, who must free the block; the string is left empty and
    // no longer refers to it.
    char* taken = other.take();
    EXPECT_EQ(taken, heap);
    EXPECT_TRUE(other.isEmpty());
    std::free(taken);

    String a("a"), b("b");
    a.swap(b);
    EXPECT_STREQ(a.text(), "b");
    EXPECT_STREQ(b.text(), "a");
    a = std::move(b);
    EXPECT_STREQ(a.text(), "a");
}

TEST(String, FormatKeeps4095Characters) {
    String s;
    EXPECT_TRUE(s.format("%d-%s", 42, "x"));
    EXPECT_STREQ(s.text(), "42-x");
    const std::string big(5000, 'q');
    // A result that is too long is cut, not refused: 5000 characters become 4095 and the call
    // still answers true, so the answer alone does not reveal the loss.
    EXPECT_TRUE(s.format("%s", big.c_str()));
    EXPECT_EQ(s.length(), 4095);
}

TEST(String, Resize) {
    String s;
    ASSERT_TRUE(s.resize(3));
    EXPECT_EQ(s.length(), 0);  // a fresh buffer starts with a terminator
    s = "abcdef";
    // Shrinking has to write a new terminator at the cut, or the text would run on past "ab".
    ASSERT_TRUE(s.resize(2));
    EXPECT_STREQ(s.text(), "ab");
    // Growing changes the room and not the text, which still ends at its old terminator.
    ASSERT_TRUE(s.resize(10));
    EXPECT_STREQ(s.text(), "ab");
    // Size 0 gives the buffer up altogether, whereas a negative size is refused with false.
    ASSERT_TRUE(s.resize(0));
    EXPECT_EQ(s.rawText(), nullptr);
    EXPECT_FALSE(s.resize(-1));
}

// Each edit on a starting text, with the text it leaves.
TEST(String, Edits) {
    // Out-of-range arguments differ by operation. An insert at the length appends, one past it
    // does nothing. A replace count that is too large is cut to the rest, so (1, 10) on "abcd"
    // gives "aX", but a remove count that is too large, as in (3, 5), removes nothing; remove
    // takes -1 for the rest. Appending a string's own text is ignored, while inserting it works.
    // trimToLetters strips digits at the ends when given true and keeps them when given false.
    const struct {
        const char* start;
        // Return values are dropped here, so a refused edit shows itself as an unchanged text.
        std::function<void(String&)> edit;
        const char* result;
    } cases[] = {
        {"ab", [](String& s) { s.append("cd"); }, "abcd"},
        {"ab", [](String& s) { s.append("cdef", 1); }, "abc"},
        {"ab", [](String& s) { s.append(s.text()); }, "ab"},  // its own text: unchanged
        {"ab", [](String& s) { s.append('!', 2); }, "ab!!"},
        {"ab", [](String& s) { s.append(String("xy"), 1); }, "abx"},
        {"ad", [](String& s) { s.insert(1, "bc"); }, "abcd"},
        {"ad", [](String& s) { s.insert(2, "e"); }, "ade"},
        {"ad", [](String& s) { s.insert(3, "e"); }, "ad"},
        {"ad", [](String& s) { s.insert(-1, "e"); }, "ad"},
        {"ad", [](String& s) { s.insert(1, "e", 0); }, "ad"},
        {"ad", [](String& s) { s.insert(1, '-', 2); }, "a--d"},
        {"abcd", [](String& s) { s.insert(2, s.text()); }, "ababcdcd"},
        {"abcd", [](String& s) { s.replace(1, 2, "XYZ"); }, "aXYZd"},
        {"abcd", [](String& s) { s.replace(1, 10, "X"); }, "aX"},
        {"abcd", [](String& s) { s.replace(4, 0, "!"); }, "abcd!"},
        {"abcd", [](String& s) { s.replace(5, 1, "!"); }, "abcd"},
        {"abcd", [](String& s) { s.replace(0, 1, '*', 3); }, "***bcd"},
        {"abcd", [](String& s) { s.remove(1, -1); }, "a"},
        {"abcd", [](String& s) { s.remove(3, 5); }, "abcd"},
        {"abcd", [](String& s) { s.remove(1, 2); }, "ad"},
        {"abcd", [](String& s) { s.remove(-1, 1); }, "abcd"},
        {"a.b.c", [](String& s) { s.replaceChar('.', '/'); }, "a/b/c"},
        {"a.b.c", [](String& s) { s.removeChar('.'); }, "abc"},
        {"aZ9z", [](String& s) { s.toUpper(); }, "AZ9Z"},
        {"aZ9z", [](String& s) { s.toLower(); }, "az9z"},
        {" \t ab c \n", [](String& s) { s.trimWhite(); }, "ab c"},
        {" \t ", [](String& s) { s.trimWhite(); }, ""},
        {"  ab ", [](String& s) { s.trimLeadingWhite(); }, "ab "},
        {"12 ab 34", [](String& s) { s.trimToLetters(true); }, "ab"},
        {"1234", [](String& s) { s.trimToLetters(true); }, ""},
        {"-12 ab 34-", [](String& s) { s.trimToLetters(false); }, "12 ab 34"},
    };
    for (const auto& c : cases) {
        String s(c.start);
        c.edit(s);
        EXPECT_STREQ(s.text(), c.result) << "from " << c.start;
    }
}

TEST(String, ReplaceText) {
    String s("aaa");
    EXPECT_EQ(s.replaceText("a", "b", true), 2);
    EXPECT_STREQ(s.text(), "bbb");
    EXPECT_EQ(s.replaceText("b", "c", false), 1);
    EXPECT_STREQ(s.text(), "cbb");
    EXPECT_EQ(s.replaceText("x", "y", true), 0);
    // An empty search text would match everywhere, so it counts as not found and nothing changes.
    EXPECT_EQ(s.replaceText("", "y", true), 0);

    s = "aaaa";  // every pass searches from the start again
    // Three passes run, aaaa to aaa to aa to a, because a match may include characters the
    // previous pass wrote. A single sweep from left to right would end at "aa".
    EXPECT_EQ(s.replaceText("aa", "a", true), 2);
    EXPECT_STREQ(s.text(), "a");

    s = "a-a";  // a new text that holds the old one does not loop for ever
    EXPECT_EQ(s.replaceText("a", "aa", true), 2);
    // Both original letters are doubled once. The search has to step over the text it has just put
    // in, since that text matches again.
    EXPECT_STREQ(s.text(), "aa-aa");
}

TEST(String, Search) {
    const String s("abcbc");
    EXPECT_EQ(s.find("bc"), 1);
    EXPECT_EQ(s.findLast("bc"), 3);
    EXPECT_EQ(String("abab").findLast("ab"), 2);
    EXPECT_EQ(String("ab").findLast("ab"), 0);
    // The second argument limits how much of the searched text counts: 2 reduces "bcx" to "bc",
    // found at 1. A value of -1, used below, means the whole text.
    EXPECT_EQ(s.find("bcx", 2), 1);
    // "cbc" matches from index 2 and then the string ends, so a partial match at the end must not
    // count or read on.
    EXPECT_EQ(s.find("cbcx"), -1);
    EXPECT_EQ(s.find(""), -1);
    EXPECT_EQ(s.find(nullptr), -1);
    EXPECT_EQ(s.find("BC", -1, CompareCaseInsensitive), 1);
    EXPECT_EQ(s.find("BC", -1, CompareCaseSensitive), -1);
    EXPECT_EQ(s.findChar('c'), 2);
    EXPECT_EQ(s.findLastChar('c'), 4);
    EXPECT_EQ(s.findLastChar('C', CompareCaseInsensitive), 4);
    EXPECT_EQ(s.findChar('z'), -1);
    // Searching for the zero character finds the terminator, whose index equals the length, as
    // strrchr does.
    EXPECT_EQ(s.findLastChar(0), 5);
    EXPECT_EQ(String().find("a"), -1);
}

TEST(String, Compare) {
    CaseDefault restore;
    const String upper("ABC");
    EXPECT_NE(upper.compare("abc"), 0);
    EXPECT_EQ(upper.compare("abc", CompareCaseInsensitive), 0);
    // From here a call without a mode ignores case. An explicit mode still wins in both
    // directions, which the next three lines check.
    String::setCaseSensitiveDefault(false);
    EXPECT_EQ(upper.compare("abc"), 0);
    EXPECT_EQ(upper.compare("abc", CompareCaseInsensitive), 0);
    EXPECT_NE(upper.compare("abc", CompareCaseSensitive), 0);
    String::setCaseSensitiveDefault(true);

    // Null has fixed answers of its own, not strcmp's order: null against "a" is 1 and "a" against
    // null is -1, so null ranks after text. Null and "" are equal.
    EXPECT_EQ(String().compare("a"), 1);
    EXPECT_EQ(String("a").compare(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(String().compare(""), 0);
    EXPECT_EQ(String().compare(String()), 0);
    EXPECT_LT(String("a").compare("b"), 0);

    // Without a count the length of the argument decides, so "abc" matches the start of "abcdef",
    // while a string shorter than the argument answers -1.
    EXPECT_EQ(String("abcdef").compareStart(String("abc")), 0);
    EXPECT_EQ(String("ab").compareStart(String("abc")), -1);
    EXPECT_EQ(String("abc").compareStart(String("abd"), 2), 0);
    // A count beyond both texts stops at their ends. "ab" and "ab" are equal at 5, but "abc"
    // against "ab" meets a c where the other has ended and gives 1.
    EXPECT_EQ(String("ab").compareStart(String("ab"), 5), 0);
    EXPECT_EQ(String("abc").compareStart(String("ab"), 5), 1);
    EXPECT_EQ(String().compareStart("a", 3), 1);
    // With a count of 0 nothing is compared, so even a null string is equal.
    EXPECT_EQ(String().compareStart("a", 0), 0);
    EXPECT_EQ(String("Abc").compareStart("ab", -1, CompareCaseInsensitive), 0);
}

TEST(String, Slices) {
    const String abc("abc");
    // Unlike the String constructor, slice() moves a bad start into range: 10 becomes the last
    // index, 2, where one character remains. A start of -3 becomes 0 and keeps its length of 2; a
    // negative length gives 0, not the rest.
    StringSlice s = abc.slice(10, 5);
    // The slice borrows the string's buffer without copying, so the string must outlive it
    // unchanged.
    EXPECT_EQ(s.start, abc.text() + 2);
    EXPECT_EQ(s.length, 1);
    s = abc.slice(-3, 2);
    EXPECT_EQ(s.start, abc.text());
    EXPECT_EQ(s.length, 2);
    EXPECT_EQ(abc.slice(1, -1).length, 0);
    EXPECT_EQ(String().slice(0, 3).length, 0);

    // Against a plain text the slice's length sets the limit, so "ab" equals "abX". The other text
    // must still be that long: "a" differs.
    EXPECT_EQ(abc.slice(0, 2).compare("abX"), 0);
    EXPECT_EQ(abc.slice(0, 2).compare(String("AB"), CompareCaseInsensitive), 0);
    EXPECT_NE(abc.slice(0, 2).compare("a"), 0);
    const String other("xabx");
    EXPECT_EQ(abc.slice(0, 2).compare(other.slice(1, 2)), 0);
    // Between two slices both lengths count, and on a common start the shorter one sorts first:
    // "ab" before "abx".
    EXPECT_LT(abc.slice(0, 2).compare(other.slice(1, 3)), 0);
}

TEST(String, Conversions) {
    EXPECT_EQ(String("-123x").toInt64(), -123);
    EXPECT_EQ(String().toInt64(), 0);
    int64_t n = 7;
    EXPECT_TRUE(String("rate 48000 Hz").firstNumber(n));
    EXPECT_EQ(n, 48000);
    EXPECT_FALSE(String("none").firstNumber(n));
    // A failed search overwrites the old 48000 with 0, so a caller cannot keep a fallback value in
    // the variable.
    EXPECT_EQ(n, 0);

    char buffer[8];
    // The arguments after the capacity are start and count, and the answer is the number of
    // characters copied without the terminator. Leaving out the count takes the rest.
    EXPECT_EQ(String("abcdef").copyOut(buffer, sizeof buffer, 2, 3), 3);
    EXPECT_STREQ(buffer, "cde");
    EXPECT_EQ(String("abcdef").copyOut(buffer, sizeof buffer, 1), 5);
    EXPECT_STREQ(buffer, "bcdef");
    // A range past the end is refused, not shortened: 4 + 3 exceeds the length of 6, so nothing is
    // copied and the answer is 0.
    EXPECT_EQ(String("abcdef").copyOut(buffer, sizeof buffer, 4, 3), 0);
    EXPECT_EQ(String("abcdef").copyOut(buffer, sizeof buffer, -1, 1), 0);
    EXPECT_EQ(String("abcdef").copyOut(nullptr, 8, 0, 1), 0);
    EXPECT_EQ(String("abcdefghij").copyOut(buffer, sizeof buffer, 0), 0);  // would not fit with its terminator

    // The question marks make padding visible: the comparisons take four bytes, so zeros after a
    // short text have to have been written.
    char bounded[4] = {'?', '?', '?', '?'};
    String("ab").copyTo(bounded, 4);
    EXPECT_EQ(std::string(bounded, 4), std::string("ab\0\0", 4));
    String("abcdef").copyTo(bounded, 4);
    EXPECT_EQ(std::string(bounded, 4), "abcd");  // no terminator when the text is longer
    String::copyTo(bounded, 4, "xyz", 1);
    EXPECT_EQ(std::string(bounded, 4), std::string("x\0\0\0", 4));
    String("abcdef").slice(1, 2).copyTo(bounded, 4);
    EXPECT_EQ(std::string(bounded, 4), std::string("bc\0\0", 4));

    char terminated[4];
    // In contrast to copyTo, this keeps the last byte for the terminator, so four bytes hold three
    // characters.
    copyTerminated(terminated, sizeof terminated, "abcdef");
    EXPECT_STREQ(terminated, "abc");
}

TEST(String, LengthPrefixed) {
    uint8_t buffer[256];
    // The first byte holds the length, which limits the text to 255 of the 300 characters. They
    // fill the buffer to its last byte and leave no room for a terminator, so readers must go by
    // the length.
    String(std::string(300, 'p').c_str()).toLengthPrefixed(buffer);
    EXPECT_EQ(buffer[0], 255);
    EXPECT_EQ(buffer[255], 'p');
    String back;
    ASSERT_TRUE(back.fromLengthPrefixed(buffer));
    EXPECT_EQ(back.length(), 255);
    String().toLengthPrefixed(buffer);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_FALSE(back.fromLengthPrefixed(nullptr));
}

TEST(String, SixteenBitText) {
    String s;
    EXPECT_TRUE(s.fromUTF16(u"48 kHz"));
    EXPECT_STREQ(s.text(), "48 kHz");
    EXPECT_TRUE(s.fromUTF16(u"abc", 2));
    EXPECT_STREQ(s.text(), "ab");
    // One unit outside ASCII refuses the whole text; the leading "gr" is not kept.
    EXPECT_FALSE(s.fromUTF16(u"gr\u00FC\u00DF"));  // not ASCII: the text stays
    EXPECT_STREQ(s.text(), "ab");
    EXPECT_TRUE(s.fromUTF16(u"x", 0));
    EXPECT_TRUE(s.isEmpty());

    char16_t wide[8] = {};
    s = "a\xE9z";
    // The conversion answers true although a character was lost: 0xE9 turns into a space, and
    // positions stay aligned.
    EXPECT_TRUE(s.toUTF16(wide));
    EXPECT_EQ(wide[0], u'a');
    EXPECT_EQ(wide[1], u' ');  // not in the default encoding
    EXPECT_EQ(wide[2], u'z');
    EXPECT_FALSE(String().toUTF16(wide));

    // U+0141 is cut to 0x41, the letter A. With a count of 3 two units are taken; without a count,
    // as below, the text runs to its terminator.
    EXPECT_TRUE(s.fromUTF16Narrow(u"\u0141bc", 3));
    EXPECT_STREQ(s.text(), "Ab");  // low 8 bits, unit count - 1 never taken
    EXPECT_TRUE(s.fromUTF16Narrow(u"abc"));
    EXPECT_STREQ(s.text(), "abc");

    s = "a\xE9";
    // The pattern shows how far the conversion writes: two characters and a zero, with the fourth
    // unit untouched.
    std::fill(std::begin(wide), std::end(wide), char16_t(0x5555));
    EXPECT_TRUE(s.toUTF16Wide(wide));
    EXPECT_EQ(wide[0], u'a');
    EXPECT_EQ(wide[1], char16_t(0xFFE9));  // widened as a signed character
    EXPECT_EQ(wide[2], 0);
    EXPECT_EQ(wide[3], 0x5555);
    // The capacity includes the terminator, so 3 leaves room for "ab" and a zero.
    EXPECT_TRUE(String("abcd").toUTF16Wide(wide, 3));
    EXPECT_EQ(wide[1], u'b');
    EXPECT_EQ(wide[2], 0);
    // A null string succeeds here and writes an empty text, whereas toUTF16 above answers false
    // for it.
    EXPECT_TRUE(String().toUTF16Wide(wide, 4));
    EXPECT_EQ(wide[0], 0);

    EXPECT_TRUE(s.fromUTF8("plain"));
    EXPECT_STREQ(s.text(), "plain");
    EXPECT_FALSE(s.fromUTF8("gr\xC3\xBC\xC3\x9F"));
    EXPECT_FALSE(s.fromUTF8(nullptr));
    EXPECT_STREQ(s.text(), "plain");
}

TEST(String, SystemStrings) {
    const struct {
        const char* name;
        uint32_t encoding;
        // Serves as input and as expected output, so a row must survive the way to 16-bit text and
        // back byte for byte.
        const char* bytes;  // the text in that encoding
        std::u16string characters;
    } rows[] = {
        // More bytes than two per character: the euro signs take three each.
        {"UTF-8", 0x08000100,
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC \xF0\x9D\x84\x9E",
         u"Gr\u00FC\u00DFe \u20AC\u20AC\u20AC\u20AC\u20AC\u20AC \U0001D11E"},
        {"Mac OS Roman", 0,
         "Gr\x9F\xA7"
         "e \xDB caf\x8E",
         u"Gr\u00FC\u00DFe \u20AC caf\u00E9"},
        {"ASCII", 0x0600, "plain ~ text", u"plain ~ text"},
        {"the default 8-bit encoding", String::kDefaultEncoding, "plain", u"plain"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        plat::UnicodeText* made = String(row.bytes).toCFString(row.encoding);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->units(), row.characters);
        // Starts with other text so that a conversion that wrote nothing cannot pass.
        String back("old");
        EXPECT_TRUE(back.fromCFString(made, row.encoding));
        EXPECT_STREQ(back.text(), row.bytes);
        made->release();
    }

    // A character the encoding lacks: no string object, or the text left as it was.
    EXPECT_EQ(String("caf\xE9").toCFString(0x0600), nullptr);
    EXPECT_EQ(String("\xC3").toCFString(0x08000100), nullptr);  // a cut UTF-8 sequence
    // One euro sign serves two encodings: the default one lacks it and leaves the target alone,
    // Mac OS Roman stores it as the single byte 0xDB.
    plat::UnicodeText* euro = String("\xE2\x82\xAC").toCFString(0x08000100);
    String kept("kept");
    EXPECT_FALSE(kept.fromCFString(euro, String::kDefaultEncoding));
    EXPECT_STREQ(kept.text(), "kept");
    EXPECT_TRUE(kept.fromCFString(euro, 0));
    EXPECT_STREQ(kept.text(), "\xDB");
    euro->release();

    // A null string converts to nothing; a null text to an empty string object.
    EXPECT_FALSE(kept.fromCFString(nullptr, 0x08000100));
    EXPECT_STREQ(kept.text(), "\xDB");
    // The caller owns even an empty object and has to release it.
    plat::UnicodeText* empty = String().toCFString(0x08000100);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->length(), 0);
    EXPECT_TRUE(kept.fromCFString(empty, 0x08000100));
    EXPECT_TRUE(kept.isEmpty());
    empty->release();
}

TEST(String, Concatenation) {
    const String a("ab"), b("cd");
    EXPECT_STREQ((a + b).text(), "abcd");
    EXPECT_STREQ((a + "x").text(), "abx");
    EXPECT_STREQ(("x" + a).text(), "xab");
    EXPECT_STREQ((a + '!').text(), "ab!");
    EXPECT_STREQ(('!' + a).text(), "!ab");
    // Both operands are the same object, so the result needs a buffer of its own.
    EXPECT_STREQ((a + a).text(), "abab");
    EXPECT_EQ(String::toUpperChar('q'), 'Q');
    EXPECT_EQ(String::toLowerChar('Q'), 'q');
}

TEST(StringResult, CountsAndText) {
    // The count starts at 1 and the two successful lookups raise it to 3. The failed one adds
    // nothing and clears the pointer, hence the drops to 2, 1 and 0.
    auto* result = new StringResult;
    void* out = nullptr;
    ASSERT_EQ(result->findInterface(iid::IStringResult, &out), ResultOk);
    EXPECT_EQ(out, static_cast<IStringResult*>(result));
    ASSERT_EQ(result->findInterface(iid::FUnknown, &out), ResultOk);
    EXPECT_EQ(result->findInterface(iid::IPlugView, &out), ResultNoInterface);
    EXPECT_EQ(out, nullptr);
    static_cast<IStringResult*>(result)->setText("Ossra");
    EXPECT_STREQ(result->text().text(), "Ossra");
    EXPECT_EQ(result->dropReference(), 2u);
    EXPECT_EQ(result->dropReference(), 1u);
    EXPECT_EQ(result->dropReference(), 0u);
}
