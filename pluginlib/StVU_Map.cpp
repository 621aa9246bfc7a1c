/*
 * Finds the map segment that holds a value and interpolates the bar position between its two
 * entries.
 */
#include "pluginlib/StVU_Map.h"

namespace PluginLib {

float vuMapPosition(const StVU_Map* map, int32_t count, float value) {
    if (map == nullptr || count < 1) return 0.0f;
    if (value >= map[0].value) return map[0].position;
    if (value <= map[count - 1].value) return map[count - 1].position;
    for (int32_t i = 0; i + 1 < count; ++i) {
        const StVU_Map& upper = map[i];
        const StVU_Map& lower = map[i + 1];
        // The first entry below `value` closes its segment, so with decreasing entries the divisor
        // is above zero.
        if (value > lower.value) {
            return lower.position +
                   (value - lower.value) / (upper.value - lower.value) * (upper.position - lower.position);
        }
    }
    return map[count - 1].position;
}

}  // namespace PluginLib
