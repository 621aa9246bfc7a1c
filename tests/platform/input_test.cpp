// The mouse state headless: scripted samples, the release when the script runs out, the poll limit, the port's
// local coordinates; and the cursor.
#include "platform/cursor.h"
#include "platform/input.h"
#include "platform/window.h"
#include "platform/window_backend.h"

#include <gtest/gtest.h>

namespace {

using plat::MouseSample;
using plat::Point;

TEST(Input, EachPositionQueryTakesTheNextSampleThenEveryButtonReadsReleased) {
    plat::setMouseState({{10, 20}, plat::kLeftButton, plat::kModifierShift});
    plat::setMouseScript({{{11, 21}, plat::kLeftButton, 0}, {{12, 22}, plat::kRightButton, plat::kModifierCommand}});
    // The state of the press holds until the first position query.
    EXPECT_EQ(plat::mouseButton(), plat::kLeftButton);
    EXPECT_EQ(plat::keyModifiers(), plat::kModifierShift);
    EXPECT_EQ(plat::mouseButton(), plat::kLeftButton);
    EXPECT_EQ(plat::mouseLocation(), (Point{11, 21}));
    EXPECT_EQ(plat::keyModifiers(), 0u);
    EXPECT_EQ(plat::mouseLocation(), (Point{12, 22}));
    EXPECT_EQ(plat::mouseButton(), plat::kRightButton);
    EXPECT_EQ(plat::keyModifiers(), plat::kModifierCommand);
    EXPECT_EQ(plat::mouseScriptRemaining(), 0u);
    EXPECT_EQ(plat::mouseLocation(), (Point{12, 22}));  // the mouse stays where it was, released
    EXPECT_EQ(plat::mouseButton(), plat::kNoButton);

    // A press without a script is released by the first position query.
    plat::setMouseState({{5, 5}, plat::kLeftButton, 0});
    EXPECT_EQ(plat::mouseLocation(), (Point{5, 5}));
    EXPECT_EQ(plat::mouseButton(), plat::kNoButton);
}

TEST(Input, ALoopThatNeverEndsThrowsInsteadOfHanging) {
    plat::setMouseState({{0, 0}, plat::kNoButton, 0});
    // A faulty drag loop: it waits for a press that never comes.
    auto faultyLoop = [] {
        while (plat::mouseButton() != plat::kLeftButton) plat::mouseLocation();
    };
    EXPECT_THROW(faultyLoop(), plat::MousePollLimit);
    // Any new input starts the count afresh.
    for (uint32_t i = 0; i < plat::kMaxMousePolls; ++i) plat::mouseButton();
    plat::setMouseState({{0, 0}, plat::kNoButton, 0});
    EXPECT_NO_THROW(plat::mouseButton());
}

TEST(Input, APortSeesTheMouseInItsOwnCoordinates) {
    plat::Window* w = plat::Window::create(plat::Window::kDocumentWindowClass, 0, {100, 50, 300, 250});
    plat::Port offscreen(10, 10);
    plat::setMouseState({{130, 90}, plat::kNoButton, 0});
    EXPECT_EQ(plat::mouseLocationInPort(&w->port()), (Point{30, 40}));
    EXPECT_EQ(plat::mouseLocationInPort(&offscreen), (Point{130, 90}));
    EXPECT_EQ(plat::mouseLocationInPort(nullptr), (Point{130, 90}));
    w->release();
}

TEST(Cursor, TheSystemCursorsOnlyAndTheBackendIsTold) {
    struct Backend : plat::WindowBackend {
        std::vector<int32_t> shown;
        void cursorChanged(int32_t cursor) override { shown.push_back(cursor); }
    } backend;
    plat::setWindowBackend(&backend);
    plat::setCursor(plat::kWatchCursor);
    plat::setCursor(5);  // not one of the system's: nothing changes
    plat::setCursor(plat::kIBeamCursor);
    plat::setCursor(plat::kCrossCursor);
    EXPECT_EQ(plat::currentCursor(), plat::kCrossCursor);
    plat::setCursor(plat::kArrowCursor);
    plat::setWindowBackend(nullptr);
    EXPECT_EQ(backend.shown,
              (std::vector<int32_t>{plat::kWatchCursor, plat::kIBeamCursor, plat::kCrossCursor, plat::kArrowCursor}));
}

}  // namespace
