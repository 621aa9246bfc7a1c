// The system's string object: texts made from bytes in UTF-8, Mac OS Roman, ASCII and UTF-16 and read back
// in each, against Python's codecs as the independent truth; malformed input refused; the reference count.
#include "platform/unicode_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"

namespace {

using plat::UnicodeText;

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) out += {digits[b >> 4], digits[b & 15]};
    return out;
}

struct Released {
    void operator()(const UnicodeText* t) const {
        if (t) t->release();
    }
};
using Text = std::unique_ptr<UnicodeText, Released>;

TEST(UnicodeText, EncodingsAgreeWithPythonsCodecs) {
    const std::vector<std::string> texts = {"plain text",
                                            "Gr\u00FC\u00DFe",
                                            "\u20AC 100, na\u00EFve caf\u00E9",
                                            "\u03C0 \u2260 \u221E \u2122",
                                            "\U0001D11E clef",
                                            "\u65E5\u672C",
                                            ""};
    const struct {
        plat::TextEncoding encoding;
        const char* codec;
    } encodings[] = {{plat::kTextEncodingUTF8, "utf-8"},
                     {plat::kTextEncodingMacRoman, "mac_roman"},
                     {plat::kTextEncodingASCII, "ascii"}};
    // Python's answer per text and codec: the bytes in hexadecimal, or "-" when the codec has no form for it.
    std::string script = "import sys\nfor t in sys.stdin.read().split('\\n')[:-1]:\n t = bytes.fromhex(t).decode()\n";
    for (const auto& e : encodings) {
        script += " try: print(t.encode('" + std::string(e.codec) + "').hex() or '.')\n except: print('-')\n";
    }
    std::string input;
    for (const std::string& t : texts) input += hex(t) + "\n";
    ossra::test::TempDir folder;
    ossra::test::write_file(folder.path("texts"), std::vector<uint8_t>(input.begin(), input.end()));
    ossra::test::write_file(folder.path("codecs.py"), std::vector<uint8_t>(script.begin(), script.end()));
    int status = -1;
    std::istringstream answers(ossra::test::run_command(
        "/usr/bin/python3 " + folder.path("codecs.py") + " < " + folder.path("texts"), &status));
    ASSERT_EQ(status, 0);

    for (const std::string& t : texts) {
        const Text made(UnicodeText::create(t.c_str(), -1, plat::kTextEncodingUTF8));
        ASSERT_TRUE(made) << t;
        for (const auto& e : encodings) {
            SCOPED_TRACE(t + " in " + e.codec);
            std::string expected;
            ASSERT_TRUE(std::getline(answers, expected));
            std::string bytes;
            const bool encoded = made->getBytes(e.encoding, bytes);
            EXPECT_EQ(encoded ? (bytes.empty() ? "." : hex(bytes)) : "-", expected);
            if (!encoded) continue;
            // Made again from those bytes, the same characters.
            const Text again(UnicodeText::create(bytes.data(), int32_t(bytes.size()), e.encoding));
            ASSERT_TRUE(again);
            EXPECT_EQ(again->units(), made->units());
        }
    }
}

TEST(UnicodeText, RefusesWhatIsNotText) {
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF4\x90\x80\x80", "\xFF", "a\x80"}) {
        EXPECT_EQ(UnicodeText::create(bad, -1, plat::kTextEncodingUTF8), nullptr) << hex(bad);
    }
    EXPECT_EQ(UnicodeText::create("caf\xE9", -1, plat::kTextEncodingASCII), nullptr);
    EXPECT_EQ(UnicodeText::create("abc", 3, 0x0201), nullptr);                    // an encoding not served
    EXPECT_EQ(UnicodeText::create("abc", 3, plat::kTextEncodingUTF16), nullptr);  // an odd count of bytes

    // Every byte is a Mac OS Roman character; a lone surrogate has no form in any 8-bit encoding.
    const Text roman(UnicodeText::create("\x80\xFF", 2, plat::kTextEncodingMacRoman));
    ASSERT_TRUE(roman);
    EXPECT_EQ(roman->length(), 2);
    const char16_t lone[] = {u'a', 0xD834, u'b'};
    const Text broken(UnicodeText::createFromUTF16(lone, 3));
    std::string bytes = "x";
    EXPECT_FALSE(broken->getBytes(plat::kTextEncodingUTF8, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(broken->getBytes(plat::kTextEncodingUTF16, bytes));
    EXPECT_EQ(bytes.size(), 6u);
    const Text pair(UnicodeText::createFromUTF16(u"\U0001D11E", -1));
    EXPECT_EQ(pair->length(), 2);
    EXPECT_TRUE(pair->getBytes(plat::kTextEncodingUTF8, bytes));
    EXPECT_EQ(bytes, "\U0001D11E");
}

TEST(UnicodeText, CountsItsReferences) {
    UnicodeText* t = UnicodeText::create("abc", -1, plat::kTextEncodingASCII);
    EXPECT_EQ(t->referenceCount(), 1);
    t->retain();
    EXPECT_EQ(t->referenceCount(), 2);
    t->release();
    EXPECT_EQ(t->referenceCount(), 1);
    t->release();  // gone; the sanitizers see a leak or a double free
}

}  // namespace
