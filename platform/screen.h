// The main screen: the area of the virtual screen (global coordinates) where windows and pop-up menus may lie.
// Headless it is kHeadlessScreen; a screen backend sets the display's. Main thread only.
#pragma once

#include "platform/geometry.h"

namespace plat {

constexpr Rect kHeadlessScreen{0, 0, 1440, 900};

Rect mainScreenBounds();
void setMainScreenBounds(const Rect& bounds);

}  // namespace plat
