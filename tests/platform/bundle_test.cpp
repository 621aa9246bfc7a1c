/*
 * Builds a small bundle tree in a temporary folder for each test, then checks creation and
 * reference counting, lookup of resources and the executable, and loads that must fail. A bundle
 * comes from create with one reference, and each test gives that back with release once it is
 * done. An open resource map is closed before its bundle is released.
 */
#include "platform/bundle.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class BundleTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "Plain.hyx/Contents/Resources/rsrc/vers");
        // A folder with a fitting name and extension must be found as a resource just like a plain
        // file.
        fs::create_directories(root / "Plain.hyx/Contents/Resources/Inner.hyx/Contents");
        fs::create_directories(root / "Plain.hyx/Contents/MacOS");
        std::ofstream(root / "Plain.hyx/Contents/Resources/bmp00128.png") << "png";
        std::ofstream(root / "Plain.hyx/Contents/MacOS/Plain") << "not an executable";
        // This one has neither a Resources nor a MacOS folder, so both the resource map and the
        // executable are absent.
        fs::create_directories(root / "Bare.bundle/Contents");
    }
    // Must stay declared before root, whose initializer reads it.
    ossra::test::TempDir scratch;
    fs::path root = scratch.root();
};

TEST_F(BundleTest, CreatedOnlyForADirectory) {
    EXPECT_EQ(plat::Bundle::create((root / "absent").string()), nullptr);
    EXPECT_EQ(plat::Bundle::create((root / "Plain.hyx/Contents/MacOS/Plain").string()), nullptr);
    EXPECT_EQ(plat::Bundle::create(""), nullptr);
    plat::Bundle* bundle = plat::Bundle::create((root / "Plain.hyx").string());
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->referenceCount(), 1);
    bundle->retain();
    EXPECT_EQ(bundle->referenceCount(), 2);
    bundle->release();
    EXPECT_EQ(bundle->referenceCount(), 1);
    bundle->release();
}

TEST_F(BundleTest, ResourcesByNameAndType) {
    plat::Bundle* bundle = plat::Bundle::create((root / "Plain.hyx").string());
    ASSERT_NE(bundle, nullptr);
    std::string resources = (root / "Plain.hyx/Contents/Resources").string();
    EXPECT_EQ(bundle->resourcePath("bmp00128", "png"), resources + "/bmp00128.png");
    EXPECT_EQ(bundle->resourcePath("bmp00128", "bmp"), "");
    EXPECT_EQ(bundle->resourcePath("Inner", "hyx"), resources + "/Inner.hyx");
    EXPECT_EQ(bundle->executablePath(), (root / "Plain.hyx/Contents/MacOS/Plain").string());

    plat::ResourceFile map = bundle->openResourceMap();
    EXPECT_GT(map, 0);
    // Opening the map also makes it the current resource file.
    EXPECT_EQ(plat::currentResourceFile(), map);
    plat::closeResourceMap(map);
    bundle->release();
}

TEST_F(BundleTest, WithoutResourceMapOrExecutableNothingLoads) {
    plat::Bundle* bare = plat::Bundle::create((root / "Bare.bundle").string());
    ASSERT_NE(bare, nullptr);
    // -1 is the failure value; a map that opens has a number above 0.
    EXPECT_EQ(bare->openResourceMap(), -1);
    EXPECT_FALSE(bare->loadExecutable());
    EXPECT_FALSE(bare->loadError().empty());
    bare->release();

    plat::Bundle* plain = plat::Bundle::create((root / "Plain.hyx").string());
    EXPECT_FALSE(plain->loadExecutable());  // a file that is no shared object
    EXPECT_FALSE(plain->isExecutableLoaded());
    EXPECT_EQ(plain->functionPointer("main_macho"), nullptr);
    plain->release();
}

}  // namespace
