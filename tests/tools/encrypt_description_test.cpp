// The build tool that enciphers descriptions: its output deciphers to the text and its zero fill under the key
// asked for; bad arguments and unreadable input fail with one line and leave no output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "pluginlib/CCoder.h"
#include "tests/support/oracle.h"

namespace {

using Bytes = std::vector<uint8_t>;

class EncryptDescription : public testing::Test {
protected:
    // Sends the tool's stderr into the captured text, so that `errors` holds its messages too.
    int run(const std::string& arguments, std::string* errors = nullptr) {
        int status = 0;
        const std::string said =
            ossra::test::run_command(std::string(ENCRYPT_DESCRIPTION) + " " + arguments + " 2>&1", &status);
        if (errors) *errors = said;
        return status;
    }
    std::string deciphered(const uint8_t* key) {
        const Bytes bytes = ossra::test::read_file(output);
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::ostringstream out;
        CCoder(key).decodeStream(in, out);
        return out.str();
    }
    // Declared before input and output, because their initialisers call scratch.path and members
    // are initialised in declaration order.
    ossra::test::TempDir scratch;
    std::string input = scratch.path("in.xml");
    // The fixture does not create the folder out, so the tool has to.
    std::string output = scratch.path("out/code.bin");
};

TEST_F(EncryptDescription, EnciphersUnderTheKeyAskedFor) {
    const std::string text = "<template name=\"main\"/>";  // 23 bytes: two blocks
    ossra::test::write_file(input, Bytes(text.begin(), text.end()));
    std::string expected = text;
    // 23 bytes of text plus 9 zero bytes fill two 16-byte blocks.
    expected.resize(32, '\0');

    ASSERT_EQ(run(input + " " + output), 0);
    EXPECT_EQ(ossra::test::read_file(output).size(), 32u);
    EXPECT_EQ(deciphered(kXml_UI_Key), expected);

    // Writes over the same output, so the next check passes only if this run replaced it under the
    // other key.
    ASSERT_EQ(run("--standard-key " + input + " " + output), 0);
    EXPECT_EQ(deciphered(kStandardKey), expected);

    // The same 16 bytes as the 32 hex digits passed below, in the same order.
    const uint8_t key[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0, 1, 2, 3, 4, 5, 6, 7};
    ASSERT_EQ(run("--key 0123456789abcdef0001020304050607 " + input + " " + output), 0);
    EXPECT_EQ(deciphered(key), expected);
}

// Each test gets a new fixture and scratch folder, so an output found here was left by one of
// these runs.
TEST_F(EncryptDescription, FailuresLeaveNothing) {
    ossra::test::write_file(input, Bytes{'x'});
    // The second bad key has all 32 digits and only its last one, g, is wrong; the folder exists,
    // so a mere existence check would let it through.
    const struct {
        const char* name;
        std::string arguments;
    } rows[] = {
        {"no output", input},
        {"a short key", "--key 0123 " + input + " " + output},
        {"a key with other characters", "--key 0123456789abcdef000102030405060g " + input + " " + output},
        {"no such input", scratch.path("missing.xml") + " " + output},
        {"a folder as input", scratch.root() + " " + output},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string errors;
        EXPECT_EQ(run(row.arguments, &errors), 1);
        // rfind from position 0 can match only at the start, so this checks the prefix.
        EXPECT_EQ(errors.rfind("encrypt-description: ", 0), 0u) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

}  // namespace
