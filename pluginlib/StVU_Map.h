// The value map of the bar meter: pairs of {display position, value} that turn a signal value (in dB, say)
// into the fraction of the bar that lights. Entries are ordered by decreasing value; between two entries the
// position is interpolated linearly, beyond the ends it is the end's position.
//
//   StVU_Map map[] = {{1.0f, 0.0f}, {0.5f, -20.0f}, {0.0f, -60.0f}};
//   vuMapPosition(map, 3, -10.0f);   // 0.75
#pragma once

#include <cstdint>

struct StVU_Map {
    float position;  // fraction of the bar, 0..1
    float value;
};

namespace PluginLib {

// The position of `value` on the first `count` entries of `map`; 0 for an empty map.
float vuMapPosition(const StVU_Map* map, int32_t count, float value);

}  // namespace PluginLib
