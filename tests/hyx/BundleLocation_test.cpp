/*
 * Checks how a plug-in finds its own bundle: from an executable's path, and from the loaded image
 * that holds the code. The first lookup climbs from the executable past MacOS and Contents; the
 * second runs through the init and exit calls and leaves its result in gBundleRef.
 */
#include "hyx/BundleLocation.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(BundleLocation, ExecutablePathGivesItsBundleFolder) {
    const ossra::test::TempDir scratch;
    const fs::path root = scratch.root();
    // Only the folders are made, not the executable: the lookup needs the bundle folder to exist,
    // as the Missing row shows.
    fs::create_directories(root / "Thing.hyx/Contents/MacOS");
    struct Row {
        std::string image;
        std::string bundle;  // empty: no bundle
    } rows[] = {
        {(root / "Thing.hyx/Contents/MacOS/Thing").string(), (root / "Thing.hyx").string()},
        {(root / "Missing.hyx/Contents/MacOS/Missing").string(), ""},
        {"Contents/MacOS/Thing", ""},
        {"/MacOS/Thing", ""},
        {"Thing", ""},
        {"", ""},
    };
    for (const Row& row : rows) {
        plat::Bundle* bundle = _CFXBundleCreateFromImageName(row.image.c_str());
        EXPECT_EQ(bundle != nullptr ? bundle->path() : "", row.bundle) << row.image;
        if (bundle != nullptr) bundle->release();
    }
    EXPECT_EQ(_CFXBundleCreateFromImageName(nullptr), nullptr);
}

TEST(BundleLocation, CodeInTheHostApplicationFindsNoBundle) {
    // This test program is the "host application": no loaded image other than it holds this code.
    InitMachOLibrary();
    EXPECT_EQ(gBundleRef, nullptr);
    ExitMachOLibrary();  // unbalanced calls change nothing either
    ExitMachOLibrary();
    EXPECT_EQ(gBundleRef, nullptr);
}

}  // namespace
