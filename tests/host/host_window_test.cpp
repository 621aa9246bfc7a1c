// The host window: a view attached and detached with its reference, and the event loop's idle about every
// 100 ms of the platform clock while the window is shown.
#include "codec/base/plugin_view.h"
#include "host/host_window.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "platform/window_group.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Korvandel;

namespace {

uint32_t fakeNow = 0;
uint32_t fakeClock() { return fakeNow; }

class FakeClock {
public:
    FakeClock() { plat::setClockSource(&fakeClock); }
    ~FakeClock() { plat::setClockSource(nullptr); }
};

struct IdleCount {
    std::vector<uint32_t> times;
    static int32_t handle(plat::Event&, void* data) {
        static_cast<IdleCount*>(data)->times.push_back(fakeNow);
        return plat::kEventHandled;
    }
};

}  // namespace

TEST(HostWindow, HoldsTheAttachedViewUntilDetached) {
    host::HostWindow host({10, 20, 410, 320});
    ASSERT_NE(host.window(), nullptr);
    EXPECT_NE(host.window()->group(), nullptr);  // a host window always belongs to a group
    EXPECT_EQ(host.attach(nullptr), ResultInvalidArgument);

    auto* view = new CPluginView;
    ASSERT_EQ(host.attach(view), ResultOk);
    EXPECT_EQ(view->parentWindow(), host.window());
    EXPECT_EQ(view->referenceCount(), 2);
    host.detach();
    EXPECT_EQ(view->parentWindow(), nullptr);
    EXPECT_EQ(view->referenceCount(), 1);

    {
        host::HostWindow other({0, 0, 100, 100});
        other.attach(view);
    }
    EXPECT_EQ(view->referenceCount(), 1);  // the window let go of it when it ended
    view->dropReference();
}

TEST(HostWindow, IdlesShownWindowsAboutEveryHundredMilliseconds) {
    FakeClock clock;
    host::HostWindow host({0, 0, 100, 100});
    IdleCount idles;
    host.window()->installHandler({{plat::kEventClassWindow, plat::kWindowEventIdle}}, &IdleCount::handle, &idles);

    fakeNow = 4800;
    host.runEventLoopOnce();  // an idle pass, but the window is hidden
    host.show();
    for (uint32_t t : {5000u, 5040u, 5099u, 5100u, 5150u, 5230u, 5320u}) {
        fakeNow = t;
        host.runEventLoopOnce();
    }
    EXPECT_EQ(idles.times, (std::vector<uint32_t>{5000, 5100, 5230}));
    EXPECT_TRUE(host.window()->port().invalidArea().isEmpty());  // each pass draws what is invalid
}
