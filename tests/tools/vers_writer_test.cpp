/*
 * Runs a command-line tool that writes version records and compares its file byte for byte with a
 * hand-built expectation. Rows that should succeed share one output path, each run replacing the
 * last result. Rows that should fail must exit with 1 and leave neither the output nor a partial
 * file beside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/oracle.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class VersWriter : public testing::Test {
protected:
    // The fixture does not create rsrc/vers, so the tool has to make the folders itself.
    void SetUp() override { output = (dir / "rsrc/vers/1.bin").string(); }
    int run(const std::string& arguments) {
        int status = 0;
        ossra::test::run_command(std::string(VERS_WRITER) + " " + arguments + " 2>/dev/null", &status);
        return status;
    }
    // A missing file reads as no bytes, which matches none of the expected rows.
    Bytes written() {
        std::ifstream in(output, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ossra::test::TempDir scratch;
    fs::path dir = scratch.root();
    std::string output;
};

Bytes bytesOf(std::initializer_list<uint8_t> head, const std::string& shortText, const std::string& longText) {
    Bytes bytes(head);
    // One length byte limits a text to 255 characters, the length used by the last row of
    // WritesTheStandardLayout.
    bytes.push_back(static_cast<uint8_t>(shortText.size()));
    bytes.insert(bytes.end(), shortText.begin(), shortText.end());
    bytes.push_back(static_cast<uint8_t>(longText.size()));
    bytes.insert(bytes.end(), longText.begin(), longText.end());
    return bytes;
}

TEST_F(VersWriter, WritesTheStandardLayout) {
    // BCD major, minor and fix in one BCD byte, stage final (0x80), release 0, region 0, two Pascal strings.
    struct Row {
        std::string arguments;
        Bytes bytes;
    } rows[] = {
        {"--version 1.0.2 --long 'Ossra Digital 1.0.2'",
         bytesOf({0x01, 0x02, 0x80, 0, 0, 0}, "1.0.2", "Ossra Digital 1.0.2")},
        {"--version 12.3.4 --short 12.3b --long ''", bytesOf({0x12, 0x34, 0x80, 0, 0, 0}, "12.3b", "")},
        {"--version 2 --long x", bytesOf({0x02, 0x00, 0x80, 0, 0, 0}, "2", "x")},
        {"--version 99.9.9 --long '" + std::string(255, 'l') + "'",
         bytesOf({0x99, 0x99, 0x80, 0, 0, 0}, "99.9.9", std::string(255, 'l'))},
    };
    // 12.3.4 becomes 0x12, 0x34; a plain 2 gets zero minor and fix and, with no --short, its own
    // text as the short string.
    for (const Row& row : rows) {
        ASSERT_EQ(run(row.arguments + " " + output), 0) << row.arguments;
        EXPECT_EQ(written(), row.bytes) << row.arguments;
    }
}

TEST_F(VersWriter, RefusesBadInputAndLeavesNothing) {
    // 1.10.0 has a minor that does not fit half a byte, 100.0.0 a major over two digits, and 256
    // characters exceed the length byte.
    for (const std::string& arguments :
         {std::string("--version 1.10.0 --long x"), std::string("--version 100.0.0 --long x"),
          std::string("--version 1.a --long x"), std::string("--version 1.0.2"), std::string("--long x"),
          "--version 1.0.0 --long '" + std::string(256, 'l') + "'", std::string("--version 1.0.0 --bogus --long x")}) {
        EXPECT_EQ(run(arguments + " " + output), 1) << arguments;
        EXPECT_FALSE(fs::exists(output)) << arguments;
        EXPECT_FALSE(fs::exists(output + ".partial")) << arguments;
    }
}

}  // namespace
