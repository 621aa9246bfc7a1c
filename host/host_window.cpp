/*
 * Holds one view in one platform window and spaces out the idle calls made from the event loop.
 */
#include "host/host_window.h"

#include "platform/clock.h"
#include "platform/window.h"
#include "platform/window_group.h"

using namespace Korvandel;

namespace host {

HostWindow::HostWindow(const plat::Rect& bounds)
    : window_(
          plat::Window::create(plat::Window::kDocumentWindowClass, plat::Window::kStandardHandlerAttribute, bounds)),
      group_(plat::WindowGroup::create(plat::WindowGroup::kMoveTogether)) {
    if (window_) group_->add(window_);
}

HostWindow::~HostWindow() {
    // The view must leave while the window still exists, so this precedes both releases.
    detach();
    if (window_) window_->release();
    group_->release();
}

tresult HostWindow::attach(IPlugView* view) {
    if (!view) return ResultInvalidArgument;
    detach();
    view->addReference();
    view_ = view;
    return view_->attachToWindow(window_);
}

void HostWindow::detach() {
    if (!view_) return;
    view_->detachFromWindow();
    view_->dropReference();
    view_ = nullptr;
}

void HostWindow::show() {
    if (window_) window_->show();
}

void HostWindow::runEventLoopOnce() {
    const uint32_t now = plat::clockMilliseconds();
    // The first pass idles at once, as lastIdleMs_ holds no time yet. After an idle at 1000, a
    // pass at 1050 only draws and one at 1100 idles; a late one at 1250 makes 1350 the next, with
    // no catching up.
    if (!idled_ || !plat::clockBefore(now, lastIdleMs_ + kIdleIntervalMs)) {
        idled_ = true;
        lastIdleMs_ = now;
        plat::idleWindows();
    }
    plat::drawWindows();
}

}  // namespace host
