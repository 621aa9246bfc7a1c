// Drops on a window: the items and their flavours, the receive handlers in order, the mouse at the drop point.
#include "platform/drag.h"
#include "platform/input.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using plat::Drag;
using plat::Window;

// One installed handler's state, reached through refCon: it logs its name, notes where the mouse
// is during the drop and gives the preset answer, which refuses unless a test sets it to 0.
struct Receiver {
    std::vector<std::string>* log;
    std::string name;
    int32_t answer = plat::kDragNotAcceptedErr;
    plat::DragReceiveHandler removeOther = nullptr;  // removes the newest installation of this handler
    plat::Point mouse{};

    static int32_t handle(Window* window, void* refCon, Drag*) {
        auto* r = static_cast<Receiver*>(refCon);
        r->log->push_back(r->name);
        r->mouse = plat::mouseLocationInPort(&window->port());
        if (r->removeOther) plat::removeReceiveHandler(r->removeOther, window);
        return r->answer;
    }
    // A second function with the same behaviour. Removal goes by function, so two handlers on one
    // window need different ones to be told apart.
    static int32_t other(Window* window, void* refCon, Drag* drag) { return handle(window, refCon, drag); }
};

TEST(Drag, FilesCarryTerminatedPathsAndTextItsBytes) {
    Drag files = Drag::files({"/tmp/a b.wav", "/home/ü.ac3"}, {3, 4});
    ASSERT_EQ(files.itemCount(), 2u);
    // The length counts bytes, not characters: the ü takes two in UTF-8, which makes 12, and the
    // closing zero makes 13. Text carries no such zero, so "Hello" below is 5.
    EXPECT_EQ(files.flavorSize(1, plat::kFlavorFilePath), std::strlen("/home/ü.ac3") + 1);
    char path[64] = {};
    files.flavorData(0, plat::kFlavorFilePath, path, sizeof(path));
    EXPECT_STREQ(path, "/tmp/a b.wav");
    EXPECT_FALSE(files.hasFlavor(0, plat::kFlavorText));

    Drag text = Drag::text("Hello", {0, 0});
    EXPECT_EQ(text.flavorSize(0, plat::kFlavorText), 5u);
    char head[3] = {};
    EXPECT_EQ(text.flavorData(0, plat::kFlavorText, head, 3), 3u);  // at most what the buffer holds
    EXPECT_EQ(std::string(head, 3), "Hel");
    // There is no item 5, so nothing is copied.
    EXPECT_EQ(text.flavorData(5, plat::kFlavorText, head, 3), 0u);
}

TEST(Drag, HandlersAreAskedNewestFirstUntilOneAccepts) {
    Window* w = Window::create(Window::kDocumentWindowClass, 0, {100, 100, 200, 200});
    std::vector<std::string> log;
    // Only the older one accepts; the newer keeps the refusing default, so a drop has to pass it
    // to reach the older.
    Receiver older{.log = &log, .name = "older", .answer = 0}, newer{.log = &log, .name = "newer"};
    Drag drag = Drag::text("x", {130, 140});
    EXPECT_EQ(plat::dropOnWindow(w, drag), plat::kDragNotAcceptedErr);  // none installed

    ASSERT_TRUE(plat::installReceiveHandler(&Receiver::handle, w, &older));
    ASSERT_TRUE(plat::installReceiveHandler(&Receiver::other, w, &newer));
    // A null handler is refused and must not join the chain, as the two log entries below confirm.
    EXPECT_FALSE(plat::installReceiveHandler(nullptr, w, &newer));
    EXPECT_EQ(plat::dropOnWindow(w, drag), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(older.mouse, (plat::Point{30, 40}));  // the drop point, in the window

    // A handler that removes the other before its turn.
    log.clear();
    newer.removeOther = &Receiver::handle;
    // The older handler would have answered 0, so the refusal shows that it was not asked once
    // removed, even though the drop was already under way.
    EXPECT_EQ(plat::dropOnWindow(w, drag), plat::kDragNotAcceptedErr);
    EXPECT_EQ(log, std::vector<std::string>{"newer"});
    EXPECT_EQ(plat::receiveHandlerCount(w), 1u);
    plat::removeReceiveHandler(&Receiver::other, w);
    EXPECT_EQ(plat::receiveHandlerCount(w), 0u);
    w->release();
}

}  // namespace
