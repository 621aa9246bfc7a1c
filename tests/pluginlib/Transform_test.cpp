// The value transform, linear and logarithmic, both directions, on one table of cases: the ordinary
// mappings, extrapolation, empty ranges and refused logarithmic ends.
#include "pluginlib/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Transform, MapsBothWays) {
    const struct {
        const char* name;
        bool log;
        float srcMin, srcMax, dstMin, dstMax;
        bool accepted;
        float x, y;  // ProcessSample(x) == y
        float back;  // RevProcessSample(y)
    } rows[] = {
        {"linear", false, 0, 1, 10, 20, true, 0.5f, 15, 0.5f},
        {"linear falling", false, 0, 1, 20, 10, true, 0.25f, 17.5f, 0.25f},
        {"linear beyond the range", false, 0, 1, 10, 20, true, 2, 30, 2},
        {"linear, empty source: factor 1", false, 3, 3, 10, 20, true, 5, 12, 5},
        {"linear, empty destination", false, 0, 1, 7, 7, true, 0.5f, 7, 0},
        {"logarithmic", true, 0, 1, 1, 100, true, 0.5f, 10, 0.5f},
        {"logarithmic beyond the range", true, 0, 1, 1, 100, true, 1.5f, 1000, 1.5f},
        {"logarithmic, empty destination", true, 2, 4, 5, 5, true, 3, 5, 2},
        {"logarithmic, empty source: factor 1", true, 1, 1, 1, 100, true, 2, 10, 2},
        {"logarithmic end 0 refused", true, 0, 1, 0, 100, false, 0.5f, 10, 0.5f},
        {"logarithmic end below 0 refused", true, 0, 1, 1, -100, false, 0.5f, 10, 0.5f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Transform t(row.log);
        // A refused scaling leaves the one before it in place.
        if (!row.accepted) {
            ASSERT_TRUE(t.SetScaling(0, 1, 1, 100));
        }
        EXPECT_EQ(t.SetScaling(row.srcMin, row.srcMax, row.dstMin, row.dstMax), row.accepted);
        EXPECT_NEAR(t.ProcessSample(row.x), row.y, 1e-4f * std::fabs(row.y));
        EXPECT_NEAR(t.RevProcessSample(row.y), row.back, 1e-5f);
        EXPECT_TRUE(std::isfinite(t.RevProcessSample(row.y)));
        EXPECT_EQ(t.GetSrcMin(), row.accepted ? row.srcMin : 0);
        EXPECT_EQ(t.GetSrcMax(), row.accepted ? row.srcMax : 1);
    }
}

}  // namespace
