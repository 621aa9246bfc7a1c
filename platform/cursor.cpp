/*
 * Remembers the last accepted cursor number and tells the window backend about each accepted call,
 * even one that repeats the current cursor.
 */
#include "platform/cursor.h"

#include "platform/window_backend.h"

namespace plat {
namespace {

int32_t current = kArrowCursor;

}  // namespace

void setCursor(int32_t cursor) {
    switch (cursor) {
        case kArrowCursor:
        case kIBeamCursor:
        case kCrossCursor:
        case kPlusCursor:
        case kWatchCursor: break;
        default: return;
    }
    current = cursor;
    windowBackend().cursorChanged(cursor);
}

int32_t currentCursor() { return current; }

}  // namespace plat
