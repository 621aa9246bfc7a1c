// The Mac OS Roman table against Python's own codec, every byte both ways.
#include "platform/mac_roman.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/oracle.h"

namespace {

TEST(MacRoman, EveryByteMatchesPythonsCodecBothWays) {
    int status = -1;
    const std::string table = ossra::test::run_command(
        "/usr/bin/python3 -c \"print(' '.join(str(ord(bytes([b]).decode('mac_roman'))) for b in range(256)))\"",
        &status);
    ASSERT_EQ(status, 0);
    std::istringstream in(table);
    for (int b = 0; b < 256; ++b) {
        uint32_t expected = 0;
        ASSERT_TRUE(in >> expected) << b;
        EXPECT_EQ(uint32_t(plat::macRomanToUnicode(uint8_t(b))), expected) << "byte " << b;
        uint8_t back = 0;
        EXPECT_TRUE(plat::unicodeToMacRoman(expected, back)) << "byte " << b;
        EXPECT_EQ(back, b);
    }
}

TEST(MacRoman, TextsConvertAndMissingCharactersAreReplaced) {
    EXPECT_EQ(plat::macRomanToUtf8("\x80 dB \xA9\xDB"), "\xC3\x84 dB \xC2\xA9\xE2\x82\xAC");  // Ä dB ©€
    EXPECT_EQ(plat::utf8ToMacRoman("\xC3\x84 dB \xC2\xA9\xE2\x82\xAC"), "\x80 dB \xA9\xDB");
    // A character outside the set, a stray continuation byte, a cut sequence and an overlong form.
    EXPECT_EQ(plat::utf8ToMacRoman("a\xE4\xB8\x80"
                                   "b\x80"
                                   "c\xC3"),
              "a?b?c?");
    EXPECT_EQ(plat::utf8ToMacRoman("\xC0\xAF", '_'), "_");  // one mark per malformed sequence
    uint8_t byte = 0;
    EXPECT_FALSE(plat::unicodeToMacRoman(U'\u4E00', byte));
}

}  // namespace
