// The description cipher against the published CAST-256 test vectors and against an independent
// implementation (python3-botan, run as a black box), and its stream rules: whole blocks, zero fill, the
// standard key.
#include "pluginlib/CCoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Two digits make a byte, and a single digit left at the end is dropped. Writing i + 1 < size()
// instead of size() - 1 keeps the empty string from wrapping around.
Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Lower case and without separators, because results are compared as text with the vectors and
// with the oracle's answers.
std::string toHex(const Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : bytes) hex += {digits[b >> 4], digits[b & 15]};
    return hex;
}

// Packs the key with the first byte highest: 23 42 bb 9e becomes 0x2342bb9e. Bytes beyond a
// multiple of four are dropped.
CCoder::Schedule scheduleOf(const Bytes& key) {
    std::vector<uint32_t> words(key.size() / 4);
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = uint32_t(key[4 * i]) << 24 | uint32_t(key[4 * i + 1]) << 16 | uint32_t(key[4 * i + 2]) << 8 |
                   key[4 * i + 3];
    }
    CCoder::Schedule s;
    // The length is given in bits, so four words are passed as 128.
    CCoder::set_key(words.data(), int(32 * words.size()), s);
    return s;
}

// Works on exactly one block of 16 bytes and builds the schedule anew on each call. decrypt uses
// the same schedule, so set_key serves both directions.
Bytes encrypt(const Bytes& key, const Bytes& block) {
    Bytes out(16);
    CCoder::encrypt(block.data(), out.data(), scheduleOf(key));
    return out;
}

Bytes decrypt(const Bytes& key, const Bytes& block) {
    Bytes out(16);
    CCoder::decrypt(block.data(), out.data(), scheduleOf(key));
    return out;
}

std::string decodeStream(const CCoder& coder, const std::string& in) {
    std::istringstream input(in);
    std::ostringstream output;
    coder.decodeStream(input, output);
    return output.str();
}

std::string encodeStream(const CCoder& coder, const std::string& in) {
    std::istringstream input(in);
    std::ostringstream output;
    coder.encodeStream(input, output);
    return output.str();
}

TEST(CCoder, PublishedVectors) {
    const struct {
        const char* key;
        const char* cipher;
    } rows[] = {
        {"2342bb9efa38542c0af75647f29f615d", "c842a08972b43d20836c91d1b7530f6b"},
        {"2342bb9efa38542cbed0ac83940ac298bac77a7717942863", "1b386c0210dcadcbdd0e41aa08a7a7e8"},
        {"2342bb9efa38542cbed0ac83940ac2988d7c47ce264908461cc1b5137ae6b604", "4f6a2038286897b9c9870136553317fa"},
    };
    // The same block for all three rows, whose keys have 128, 192 and 256 bits. Deciphering the
    // published result must give it back, so both directions are checked against each vector.
    const Bytes zero(16, 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(toHex(encrypt(fromHex(row.key), zero)), row.cipher);
        EXPECT_EQ(decrypt(fromHex(row.key), fromHex(row.cipher)), zero);
    }
}

TEST(CCoder, AgreesWithAnIndependentImplementation) {
    // A successful import prints nothing. Error output is joined to normal output, so a failed
    // import shows its reason in the assertion.
    ASSERT_EQ(ossra::test::run_command("/usr/bin/python3 -c 'import botan2' 2>&1"), "")
        << "python3-botan must be installed (scripts/setup installs it)";
    const char* given = std::getenv("ZELVOR_TEST_SEED");
    // Random unless the environment gives a seed; the trace below prints it on failure so that the
    // same cases can be run again.
    const uint32_t seed = given ? uint32_t(std::strtoul(given, nullptr, 10)) : std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed) + "; repeat with ZELVOR_TEST_SEED=" + std::to_string(seed) +
                 " build/bin/pluginlib_CCoder_test");
    std::mt19937 random(seed);
    struct Case {
        Bytes key, block;
    };
    std::vector<Case> cases;
    std::string lines;
    for (int i = 0; i < 200; ++i) {
        // i % 5 gives keys of 16, 20, 24, 28 and 32 bytes, forty cases of each.
        Case c{Bytes(16 + 4 * size_t(i % 5)), Bytes(16)};  // keys of 128 to 256 bits
        for (auto& b : c.key) b = uint8_t(random());
        for (auto& b : c.block) b = uint8_t(random());
        lines += toHex(c.key) + " " + toHex(c.block) + "\n";
        cases.push_back(c);
    }
    ossra::test::TempDir folder;
    const std::string input = folder.path("blocks.txt");
    ossra::test::write_file(input, Bytes(lines.begin(), lines.end()));
    // All cases go through a single run of the script, one line each. The status starts at -1, so
    // a run that never sets it fails.
    int status = -1;
    std::istringstream answers(ossra::test::run_command(
        "/usr/bin/python3 " + ossra::test::quoted(TEST_SOURCE_DIR "/cast256_oracle.py") + " < " + input, &status));
    ASSERT_EQ(status, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(toHex(c.key) + " " + toHex(c.block));
        std::string expected;
        // Answers are matched to cases by their order alone. If the script stops early, this fails
        // instead of comparing with an empty line.
        ASSERT_TRUE(std::getline(answers, expected));
        EXPECT_EQ(toHex(encrypt(c.key, c.block)), expected);
        EXPECT_EQ(decrypt(c.key, fromHex(expected)), c.block);
    }
}

TEST(CCoder, StreamsAreWholeBlocks) {
    const CCoder coder(kXml_UI_Key);
    EXPECT_EQ(decodeStream(coder, ""), "");
    // 17 bytes are one block and one byte over; the rest is filled up to a second block, so 32
    // come out.
    EXPECT_EQ(decodeStream(coder, std::string(17, 'x')).size(), 32u);
    EXPECT_EQ(decodeStream(coder, std::string(32, 'x')).size(), 32u);

    // Each block on its own, under the description key; the text comes back with its last block's zero fill.
    const std::string text = "<parameters><parameter name=\"Gain\"/></parameters>";
    // The text has 49 characters, so it takes four blocks, the last one holding a single character
    // and 15 zeros.
    const std::string enciphered = encodeStream(coder, text);
    ASSERT_EQ(enciphered.size(), 64u);
    const Bytes key(kXml_UI_Key, kXml_UI_Key + 16);
    const Bytes second(enciphered.begin() + 16, enciphered.begin() + 32);
    // The second block deciphers without the first, which shows that blocks are not chained. A
    // chained mode would fail here even if the round trip below still worked.
    EXPECT_EQ(decrypt(key, second), Bytes(text.begin() + 16, text.begin() + 32));
    // The stream does not store the text's length, so the zeros come back with it and a reader has
    // to expect them.
    std::string expected = text;
    expected.resize(64, '\0');
    EXPECT_EQ(decodeStream(coder, enciphered), expected);
}

TEST(CCoder, WithoutAKeyTheStandardKey) {
    const std::string text(40, 'a');
    const std::string enciphered = encodeStream(CCoder(kStandardKey), text);
    EXPECT_EQ(encodeStream(CCoder(), text), enciphered);
    // A null key selects the standard key as well. 40 characters grow to 48 in whole blocks, so
    // the 8 zeros at the end are cut off before comparing.
    EXPECT_EQ(decodeStream(CCoder(nullptr), enciphered).substr(0, 40), text);
    // Different results can be expected only when the two keys differ; with equal keys the streams
    // would rightly be the same.
    if (!std::equal(kXml_UI_Key, kXml_UI_Key + 16, kStandardKey)) {
        EXPECT_NE(encodeStream(CCoder(kXml_UI_Key), text), enciphered);
    }
}

}  // namespace
