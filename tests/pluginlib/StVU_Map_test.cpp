// The bar meter's value map: ends, interpolation between entries, and maps of one entry or none.
#include "pluginlib/StVU_Map.h"

#include <gtest/gtest.h>

namespace {

TEST(StVU_Map, PositionOfAValue) {
    const StVU_Map three[] = {{1.0f, 0.0f}, {0.5f, -20.0f}, {0.0f, -60.0f}};
    const StVU_Map one[] = {{0.3f, -6.0f}};
    const struct {
        const StVU_Map* map;
        int32_t count;
        float value;
        float position;
    } rows[] = {
        {three, 3, 5.0f, 1.0f},                                // above the top entry
        {three, 3, 0.0f, 1.0f},                                // on it
        {three, 3, -10.0f, 0.75f},                             // between the first two
        {three, 3, -20.0f, 0.5f},                              // on the middle entry
        {three, 3, -40.0f, 0.25f},                             // between the last two
        {three, 3, -70.0f, 0.0f},                              // below the last
        {three, 2, -40.0f, 0.5f},                              // only the entries in use count
        {one, 1, 10.0f, 0.3f},                                 // one entry: its position everywhere
        {one, 1, -10.0f, 0.3f},     {three, 0, -10.0f, 0.0f},  // empty
        {nullptr, 3, -10.0f, 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.count << " entries, value " << row.value);
        EXPECT_FLOAT_EQ(PluginLib::vuMapPosition(row.map, row.count, row.value), row.position);
    }
}

}  // namespace
