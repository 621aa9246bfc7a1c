// The host's window that shows a codec's views, as its codec settings dialog does: a document window in a
// window group of its own (as every host window is), and the host's event loop for it. A pass of the loop
// idles every shown window about every kIdleIntervalMs (editors redraw their changed controls only on idle),
// then draws what became invalid.
//
// Sequence: construct -> attach (view) -> show -> runEventLoopOnce ... -> detach -> destruct. Main thread.
#pragma once

#include "codec/base/plug_view.h"
#include "platform/geometry.h"

#include <cstdint>

namespace plat {
class Window;
class WindowGroup;
}  // namespace plat

namespace host {

class HostWindow {
public:
    static constexpr uint32_t kIdleIntervalMs = 100;

    // A hidden window with its content at `bounds`.
    explicit HostWindow(const plat::Rect& bounds);
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    ~HostWindow();  // detaches the view first

    plat::Window* window() const { return window_; }

    // Shows `view` in the window, holding a reference on it until detach (which a second attach does first).
    // The view's answer; ResultInvalidArgument for null.
    Korvandel::tresult attach(Korvandel::IPlugView* view);
    void detach();

    void show();

    // One pass of the event loop at the platform clock's time.
    void runEventLoopOnce();

private:
    plat::Window* window_;
    plat::WindowGroup* group_;
    Korvandel::IPlugView* view_ = nullptr;
    bool idled_ = false;
    uint32_t lastIdleMs_ = 0;
};

}  // namespace host
