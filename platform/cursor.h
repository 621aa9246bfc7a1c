// The mouse cursor of the process: one of the system's cursors, by number. The window backend shows it.
// Main thread only.
#pragma once

#include <cstdint>

namespace plat {

enum Cursor : int32_t {
    kArrowCursor = 0,
    kIBeamCursor = 1,  // over text that can be edited
    kCrossCursor = 2,
    kPlusCursor = 3,
    kWatchCursor = 4,
};

// Any other number leaves the cursor as it is.
void setCursor(int32_t cursor);
int32_t currentCursor();

}  // namespace plat
