// encrypt-description: enciphers an editor description for a plug-in's 'code' resource, at build time.
//
//   encrypt-description [--key HEX32 | --standard-key] INPUT OUTPUT
//
// The key is the build's description key unless another is given (32 hexadecimal digits, first byte
// first). The output is the input enciphered block by block, its last block filled with zero bytes, which
// the description reader stops at. It is written under a temporary name and renamed, so a failed run
// leaves nothing.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pluginlib/CCoder.h"
#include "tools/whole_file.h"

namespace {

constexpr const char* kUsage = "usage: encrypt-description [--key HEX32 | --standard-key] INPUT OUTPUT";

int fail(const std::string& message) {
    std::fprintf(stderr, "encrypt-description: %s\n", message.c_str());
    return 1;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseKey(const std::string& text, uint8_t* key) {
    if (text.size() != 2 * CCoder::kKeyBytes) return false;
    for (int i = 0; i < CCoder::kKeyBytes; ++i) {
        const int high = hexDigit(text[2 * i]), low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        key[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    uint8_t key[CCoder::kKeyBytes];
    std::copy(kXml_UI_Key, kXml_UI_Key + CCoder::kKeyBytes, key);
    std::string input, output;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--key" && i + 1 < argc) {
            if (!parseKey(argv[++i], key)) return fail("the key must be 32 hexadecimal digits");
        } else if (argument == "--standard-key") {
            std::copy(kStandardKey, kStandardKey + CCoder::kKeyBytes, key);
        } else if (argument.rfind("--", 0) != 0 && input.empty()) {
            input = argument;
        } else if (argument.rfind("--", 0) != 0 && output.empty()) {
            output = argument;
        } else {
            return fail(kUsage);
        }
    }
    if (input.empty() || output.empty()) return fail(kUsage);

    std::ifstream in(input, std::ios::binary);
    if (!in || std::filesystem::is_directory(input)) return fail("cannot read " + input);
    std::ostringstream enciphered;
    CCoder(key).encodeStream(in, enciphered);
    if (in.bad()) return fail("cannot read " + input);

    const std::string bytes = enciphered.str();
    if (!writeWholeFile(output, bytes.data(), bytes.size())) return fail("cannot write " + output);
    return 0;
}
