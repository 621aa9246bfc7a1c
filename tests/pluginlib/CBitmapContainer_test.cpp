// The editor's bitmap table: which ids it holds, its background, the sizes it answers, and releasing.
#include "pluginlib/CBitmapContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hyx/BundleLocation.h"
#include "hyx/CBitmap.h"
#include "platform/image_file.h"
#include "tests/support/temp_dir.h"

namespace {

// Every picture's size tells its id.
long widthOf(int id) { return id % 97 + 1; }
// Widths repeat every 97 ids and heights every 13, so a pair of sizes repeats only every 1261; id
// 1001 is 32 by 1. The added 1 keeps every size above zero, which leaves 0 to mean that there is
// no picture.
long heightOf(int id) { return id % 13 + 1; }

// A plug-in bundle in a scratch folder holding the pictures of the given ids, the plug-in's own while the test
// runs.
class BitmapTable : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path("T.bundle/Contents/Resources"));
        bundle = plat::Bundle::create(dir.path("T.bundle"));
        ASSERT_NE(bundle, nullptr);
        // gBundleRef is global and outlives the test, so the old value is kept to be put back.
        saved = gBundleRef;
        gBundleRef = bundle;
    }
    void TearDown() override {
        // Put back before the release, so the global does not point at a bundle that is going
        // away.
        gBundleRef = saved;
        bundle->release();
    }
    void pictures(const std::vector<int>& ids) {
        for (int id : ids) {
            plat::Port picture(int32_t(widthOf(id)), int32_t(heightOf(id)));
            char name[32];
            // Pads to five digits but does not cut longer numbers: 5 gives bmp00005.png,
            // 1000000000 gives bmp1000000000.png, and both fit the 32 bytes.
            std::snprintf(name, sizeof name, "bmp%05d.png", id);
            ASSERT_TRUE(plat::writePng(picture, dir.path("T.bundle/Contents/Resources/") + name));
        }
    }

    ossra::test::TempDir dir;
    plat::Bundle* bundle = nullptr;
    plat::Bundle* saved = nullptr;
};

TEST_F(BitmapTable, HoldsEachIdGivenOnceAndNothingElse) {
    pictures({5, 1001, 1002, 1003, 1007, 2001, 2002, 2003, 1000000000});
    struct Case {
        const char* what;
        std::vector<int> ids;
        int background;
        // What the table should answer: its lowest id, the number of different ids, and the
        // background in use.
        int firstId, count, backgroundId;
        std::vector<int> held, absent;
    };
    // A background of -1 selects the lowest id, so 1003, 1001, 1007 gives 1001. Repeats count
    // once: 1002, 1001, 1002, 1003 makes 3. The wide spread has two entries almost a billion
    // apart, which rules out one slot for each number in between.
    const Case cases[] = {
        {"any order", {1003, 1001, 1007}, -1, 1001, 3, 1001, {1001, 1003, 1007}, {1000, 1002, 1004, 1006, 1008}},
        {"a repeated id leaves no id after it out",
         {1002, 1001, 1002, 1003},
         -1,
         1001,
         3,
         1001,
         {1001, 1002, 1003},
         {1000, 1004}},
        {"a wide spread", {1000000000, 5}, 5, 5, 2, 5, {5, 1000000000}, {6, 999999999}},
        {"the background given", {1001, 1003}, 1003, 1001, 2, 1003, {1001, 1003}, {1002}},
        {"empty", {}, -1, 0, 0, 0, {}, {0, 1001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBitmapContainer table;
        // In the empty row data() may be null, so a count of 0 must be accepted without reading
        // the ids.
        EXPECT_EQ(table.initialize(c.ids.data(), int(c.ids.size()), c.background), 0);
        EXPECT_EQ(table.getFirstId(), c.firstId);
        EXPECT_EQ(table.getCount(), c.count);
        EXPECT_EQ(table.getBackgroundId(), c.backgroundId);
        for (int id : c.held) {
            ASSERT_NE(table.getBitmap(id), nullptr) << id;
            EXPECT_EQ(table.getBitmap(id)->getResourceId(), id);
            EXPECT_EQ(table.getWidth(id), widthOf(id)) << id;
            EXPECT_EQ(table.getHeight(id), heightOf(id)) << id;
        }
        for (int id : c.absent) {
            EXPECT_EQ(table.getBitmap(id), nullptr) << id;
            EXPECT_EQ(table.getWidth(id), 0) << id;
            EXPECT_EQ(table.getHeight(id), 0) << id;
        }
        // Holds for the empty row too: its background id is 0, which is not in the table, so both
        // sides are null.
        EXPECT_EQ(table.getBackgroundBitmap(), table.getBitmap(c.backgroundId));
    }
}

TEST_F(BitmapTable, ConsecutiveIdsFromTheFirst) {
    pictures({2001, 2002, 2003});
    CBitmapContainer table;
    // This overload takes a first id, a count and the background, so it holds 2001 to 2003.
    table.initialize(2001, 3, 2002);
    EXPECT_EQ(table.getCount(), 3);
    EXPECT_EQ(table.getBackgroundBitmap()->getResourceId(), 2002);
    EXPECT_EQ(table.getWidth(2003), widthOf(2003));
    EXPECT_EQ(table.getBitmap(2004), nullptr);
    table.initialize(2001, 2, -1);  // the first table is released
    EXPECT_EQ(table.getBackgroundId(), 2001);
    // 2003 was held a moment ago; null shows that a second initialize replaces the table and does
    // not add to it.
    EXPECT_EQ(table.getBitmap(2003), nullptr);
}

TEST_F(BitmapTable, AMissingPictureIsHeldAsAnEmptyBitmap) {
    // Started before initialize, because the message is written while the pictures are being
    // loaded.
    testing::internal::CaptureStderr();
    CBitmapContainer table;
    table.initialize(4000, 1, -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Bitmap Nr.:4000 not found.\n");
    // A missing picture differs from an id that was never given: the pointer is there, but its
    // width is 0. A null check alone does not find it.
    ASSERT_NE(table.getBitmap(4000), nullptr);
    EXPECT_EQ(table.getWidth(4000), 0);
}

TEST_F(BitmapTable, ReleasingKeepsTheBitmapsOthersHold) {
    pictures({1001, 1002});
    CBitmapContainer table;
    table.initialize(1001, 2, -1);
    CBitmap* shown = table.getBitmap(1002);
    // Adds a reference to the one the table holds. deleteBmps gives up only the table's, so one
    // remains and the bitmap keeps its size until forget() below.
    shown->remember();  // as a control that shows it
    table.deleteBmps();
    table.deleteBmps();  // nothing left to release
    EXPECT_EQ(table.getBitmap(1001), nullptr);
    EXPECT_EQ(table.getBackgroundBitmap(), nullptr);
    EXPECT_EQ(table.getCount(), 0);
    EXPECT_EQ(shown->getNbReference(), 1);
    EXPECT_EQ(shown->width, widthOf(1002));
    shown->forget();
}

TEST(CompareIntCB, OrdersAscending) {
    // The last pair guards against comparing by subtraction: INT32_MIN - INT32_MAX overflows and
    // could give the wrong sign.
    const int32_t values[][2] = {{1, 2}, {2, 1}, {7, 7}, {INT32_MIN, INT32_MAX}};
    const int expected[] = {-1, 1, 0, -1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CBitmapContainer::CompareIntCB(&values[i][0], &values[i][1]), expected[i]);
}

}  // namespace
