/*
 * Holds one process-wide screen rectangle, headless until a caller sets another.
 */
#include "platform/screen.h"

namespace plat {
namespace {

Rect screen = kHeadlessScreen;

}  // namespace

Rect mainScreenBounds() { return screen; }

void setMainScreenBounds(const Rect& bounds) { screen = bounds; }

}  // namespace plat
