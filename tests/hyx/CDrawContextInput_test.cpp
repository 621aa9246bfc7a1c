// The drawing context's mouse: the state word of buttons and modifier keys, and the position in the context's
// own coordinates.
#include <gtest/gtest.h>

#include "hyx/CDrawContext.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

TEST(CDrawContextMouse, TheStateWordOfButtonsAndKeysAndTheControlClick) {
    // Control changes the button only together with a left click: a right click keeps its control
    // key, and in a control-click other modifiers such as shift survive.
    struct Case {
        int32_t button;
        uint32_t modifiers;
        long word;
    } cases[] = {
        {plat::kNoButton, 0, 0},
        {plat::kLeftButton, 0, kMouseLeft},
        {plat::kRightButton, 0, kMouseRight},
        {plat::kMiddleButton, 0, kMouseMiddle},
        {plat::kLeftButton, plat::kModifierCommand, kMouseLeft | kCommandKey},
        {plat::kNoButton, plat::kModifierShift | plat::kModifierOption, kShiftKey | kOptionKey},
        {plat::kRightButton, plat::kModifierControl, kMouseRight | kControlKey},
        // A control-click reads as a right click, without the control key.
        {plat::kLeftButton, plat::kModifierControl, kMouseRight},
        {plat::kLeftButton, plat::kModifierControl | plat::kModifierShift, kMouseRight | kShiftKey},
    };
    for (const Case& c : cases) {
        plat::setMouseState({{0, 0}, c.button, c.modifiers});
        EXPECT_EQ(CDrawContext::getMouseButtons(), c.word) << c.button << " " << c.modifiers;
    }
    // The mouse state is global, so it is reset for the tests that follow.
    plat::setMouseState({});
}

TEST(CDrawContextMouse, ThePositionIsInTheContextsOwnWindowWhateverPortIsCurrent) {
    plat::Window* mine = plat::Window::create(plat::Window::kDocumentWindowClass, 0, {100, 80, 300, 200});
    plat::Window* other = plat::Window::create(plat::Window::kDocumentWindowClass, 0, {10, 10, 50, 50});
    CDrawContext context(nullptr, mine, mine);
    // Another window's port is made current on purpose: the position must still come from the
    // context's own window, 130 - 100 and 95 - 80, giving (30, 15).
    plat::setCurrentPort(&other->port());
    plat::setMouseState({{130, 95}, plat::kNoButton, 0});
    CPoint p;
    context.getMouseLocation(p);
    EXPECT_EQ(p, CPoint(30, 15));
    EXPECT_EQ(plat::currentPort(), &other->port());  // put back
    // The offset is subtracted as well: 30 - 10 and 15 - 5.
    context.setGlobalOffset(CPoint(10, 5));
    context.getMouseLocation(p);
    EXPECT_EQ(p, CPoint(20, 10));
    // Cleared before the windows are released, since the current port belongs to one of them.
    plat::setCurrentPort(nullptr);
    mine->release();
    other->release();
}

}  // namespace
