// vers-writer: writes a 'vers' resource in its standard binary layout, at build time, for every bundle.
//
//   vers-writer --version MAJOR.MINOR.FIX [--short TEXT] --long TEXT OUTPUT
//
// Layout: major version in BCD, minor and fix in one BCD byte, the stage (0x80, a final release), the
// pre-release number (0), the region code (16 bits, most significant byte first, 0), then the short and the
// long version string, each one length byte followed by its characters. The short string defaults to the
// version text. The file is written under a temporary name and renamed, so a failed run leaves nothing.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/whole_file.h"

namespace {

constexpr uint8_t kFinalStage = 0x80;

int fail(const std::string& message) {
    std::fprintf(stderr, "vers-writer: %s\n", message.c_str());
    return 1;
}

// "1.0.2" -> {1, 0, 2}; the major number up to 99, minor and fix up to 9 (one BCD digit each).
bool parseVersion(const std::string& text, int parts[3]) {
    int values[3] = {0, 0, 0};
    size_t position = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = position;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end == position || end - position > 2) return false;
        values[i] = std::stoi(text.substr(position, end - position));
        position = end;
        if (i < 2) {
            if (position == text.size()) break;  // "1" and "1.2" are allowed
            if (text[position] != '.') return false;
            ++position;
        }
    }
    if (position != text.size() || values[0] > 99 || values[1] > 9 || values[2] > 9) return false;
    for (int i = 0; i < 3; ++i) parts[i] = values[i];
    return true;
}

bool appendLengthPrefixed(std::vector<uint8_t>& bytes, const std::string& text) {
    if (text.size() > 255) return false;
    bytes.push_back(static_cast<uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string version;
    std::string shortText;
    std::string longText;
    std::string output;
    bool haveShort = false;
    bool haveLong = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if ((argument == "--version" || argument == "--short" || argument == "--long") && i + 1 < argc) {
            std::string value = argv[++i];
            if (argument == "--version") version = value;
            if (argument == "--short") shortText = value, haveShort = true;
            if (argument == "--long") longText = value, haveLong = true;
        } else if (argument.rfind("--", 0) != 0 && output.empty()) {
            output = argument;
        } else {
            return fail("usage: vers-writer --version MAJOR.MINOR.FIX [--short TEXT] --long TEXT OUTPUT");
        }
    }
    if (version.empty() || !haveLong || output.empty()) {
        return fail("usage: vers-writer --version MAJOR.MINOR.FIX [--short TEXT] --long TEXT OUTPUT");
    }
    int parts[3] = {0, 0, 0};
    if (!parseVersion(version, parts)) return fail("version '" + version + "' is not MAJOR.MINOR.FIX (99.9.9 at most)");
    if (!haveShort) shortText = version;

    std::vector<uint8_t> bytes = {
        static_cast<uint8_t>((parts[0] / 10) << 4 | parts[0] % 10),
        static_cast<uint8_t>(parts[1] << 4 | parts[2]),
        kFinalStage,
        0,
        0,
        0,  // region code
    };
    if (!appendLengthPrefixed(bytes, shortText)) return fail("the short version text is longer than 255 bytes");
    if (!appendLengthPrefixed(bytes, longText)) return fail("the long version text is longer than 255 bytes");

    if (!writeWholeFile(output, bytes.data(), bytes.size())) return fail("cannot write " + output);
    return 0;
}
