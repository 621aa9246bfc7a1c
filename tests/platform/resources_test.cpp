/*
 * Checks how resource maps are opened, made current and read, using maps that are directories with
 * a folder per type and a .bin file per id. The fixture writes two maps that share a type and id
 * but differ in text, so the text that load returns shows which map was read. The current map
 * outlives a single call and is shared by the tests, so a test closes what it opens; otherwise a
 * later one would not start with nothing open.
 */
#include "platform/resources.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class Resources : public testing::Test {
protected:
    void SetUp() override {
        write(root / "one", "vers", 1, "first");
        write(root / "one", "STR ", -16455, "negative id");
        write(root / "two", "vers", 1, "second");
    }

    static void write(const fs::path& map, const std::string& type, int id, const std::string& text) {
        fs::create_directories(map / type);
        std::ofstream(map / type / (std::to_string(id) + ".bin"), std::ios::binary) << text;
    }
    // Packs the characters with the first in the top byte, so "vers" becomes 0x76657273. A failed
    // load returns a marker text, which keeps it apart from an empty resource.
    static std::string load(const char (&type)[5], int16_t id) {
        uint32_t code = static_cast<uint32_t>(type[0]) << 24 | static_cast<uint32_t>(type[1]) << 16 |
                        static_cast<uint32_t>(type[2]) << 8 | static_cast<uint32_t>(type[3]);
        std::vector<uint8_t> bytes;
        if (!plat::loadResource(code, id, bytes)) return "<none>";
        return std::string(bytes.begin(), bytes.end());
    }

    ossra::test::TempDir scratch;
    // Initialised from scratch, so it must stay declared after it.
    fs::path root = scratch.root();
};

TEST_F(Resources, OpeningMakesCurrentAndSwitchingChoosesTheMap) {
    EXPECT_EQ(load("vers", 1), "<none>");  // nothing open
    plat::ResourceFile one = plat::openResourceMap((root / "one").string());
    ASSERT_GT(one, 0);
    EXPECT_EQ(plat::currentResourceFile(), one);
    EXPECT_EQ(load("vers", 1), "first");
    EXPECT_EQ(load("STR ", -16455), "negative id");

    plat::ResourceFile two = plat::openResourceMap((root / "two").string());
    ASSERT_GT(two, 0);
    EXPECT_NE(one, two);
    EXPECT_EQ(load("vers", 1), "second");
    EXPECT_EQ(load("STR ", -16455), "<none>");  // only the current map is read

    plat::useResourceFile(one);
    EXPECT_EQ(load("vers", 1), "first");
    plat::useResourceFile(0);  // not a map: no change
    plat::useResourceFile(9999);
    EXPECT_EQ(plat::currentResourceFile(), one);

    plat::closeResourceMap(one);  // the current one: the latest open map takes over
    EXPECT_EQ(plat::currentResourceFile(), two);
    plat::closeResourceMap(two);
    EXPECT_EQ(plat::currentResourceFile(), 0);
    EXPECT_EQ(load("vers", 1), "<none>");
}

TEST_F(Resources, MissingMapsAndUnnameableTypesFail) {
    EXPECT_EQ(plat::openResourceMap((root / "absent").string()), -1);
    EXPECT_EQ(plat::openResourceMap(""), -1);
    // The type becomes a folder name, so a slash or a zero byte in it yields an empty path.
    EXPECT_EQ(plat::resourceFilePath("/m", 0x2F2F2F2Fu, 1), "");  // "////"
    EXPECT_EQ(plat::resourceFilePath("/m", 0x41420043u, 1), "");  // a zero byte
    EXPECT_EQ(plat::resourceFilePath("/m", 0x50494354u, 128), "/m/PICT/128.bin");
}

}  // namespace
