#include "pluginlib/CResourceInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/resources.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A 'vers' resource: numeric part, then both length-prefixed strings (length bytes may lie).
std::string versBytes(const std::string& shortText, const std::string& longText) {
    // The braces build the string from single characters, so the zero bytes stay part of it.
    std::string bytes = {'\x01', '\x02', '\x80', '\x00', '\x00', '\x00'};
    bytes += static_cast<char>(shortText.size());
    bytes += shortText;
    bytes += static_cast<char>(longText.size());
    bytes += longText;
    return bytes;
}

struct Texts {
    std::string fileVersion;
    std::string copyright;
};

Texts readVers(const std::string* bytes) {
    const ossra::test::TempDir scratch;
    const fs::path map = scratch.root();
    fs::create_directories(map / "vers");
    // The temporary stream is destroyed at the end of this statement, so the file is complete
    // before the map is opened.
    if (bytes != nullptr) std::ofstream(map / "vers/1.bin", std::ios::binary) << *bytes;
    plat::ResourceFile file = plat::openResourceMap(map.string());
    // The object is made while the map is open and queried after it is closed, so the texts must
    // be held from construction on.
    CResourceInfo info;
    plat::closeResourceMap(file);
    char version[256], copyright[256];
    info.getFileVersion(version);
    info.getCopyright(copyright);
    return {version, copyright};
}

TEST(CResourceInfo, TextsFromTheVersionResource) {
    std::string forty(40, 'c');
    std::string bytes = versBytes("1.0.2", forty);
    Texts texts = readVers(&bytes);
    EXPECT_EQ(texts.fileVersion, " 1.0.2");
    EXPECT_EQ(texts.copyright, " " + forty);

    bytes = versBytes("1.0", std::string(200, 'l'));
    texts = readVers(&bytes);
    // Text is cut at 126 characters after the leading space, 127 in total.
    EXPECT_EQ(texts.copyright, " " + std::string(126, 'l'));

    bytes = versBytes(std::string(130, 's'), "ignored");
    texts = readVers(&bytes);
    EXPECT_EQ(texts.fileVersion, " " + std::string(126, 's'));
    EXPECT_EQ(texts.copyright, "");
}

TEST(CResourceInfo, MissingOrTruncatedResourcesReadNoFurtherThanTheirBytes) {
    Texts texts = readVers(nullptr);
    EXPECT_EQ(texts.fileVersion, "");
    EXPECT_EQ(texts.copyright, "");

    // Six bytes are the numeric part alone, without even the first length byte.
    std::string six = versBytes("", "").substr(0, 6);
    texts = readVers(&six);
    EXPECT_EQ(texts.fileVersion, "");

    std::string truncated = versBytes("1.0.2", "long").substr(0, 9);  // short string claims 5, has 2
    texts = readVers(&truncated);
    EXPECT_EQ(texts.fileVersion, " 1.");
    EXPECT_EQ(texts.copyright, "");

    std::string lyingLong = versBytes("1", "") + "";
    lyingLong.back() = '\x7F';  // a long string of 127 bytes that are not there
    texts = readVers(&lyingLong);
    EXPECT_EQ(texts.fileVersion, " 1");
    // The space is written although no text byte follows the length.
    EXPECT_EQ(texts.copyright, " ");
}

}  // namespace
