// The encoder editor view and its overlay against the recording test editor, in a headless host window: the
// editor's rectangle, opening and closing, the overlay over its pane (hidden until the host window is shown,
// following the pane and the host window), clicks, drawing and idle, and the plug-in's port and resource map
// around every call, also when the plug-in throws.
#include "codec/ac3/editor_overlay.h"
#include "codec/ac3/hyx_editor_view.h"
#include "codec/ac3/hyx_effect.h"
#include "editor_effect.h"
#include "host/host_window.h"
#include "platform/clock.h"
#include "platform/view.h"
#include "platform/window.h"
#include "platform/window_backend.h"
#include "platform/window_group.h"
#include "test_module.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

using namespace Korvandel;
using editor_effect::Call;

namespace {

const char* const kEncoder = "ZelvorOssraDigitalEncoder";

uint32_t fakeNow = 0;
uint32_t fakeClock() { return fakeNow; }

// Each test gets the plug-in installed, the shared encoder held and the control block at hand. The
// control block lives in the plug-in's image, so control may be read only while an instance keeps
// that image loaded.
class EditorView : public testing::Test {
protected:
    EditorView() {
        plat::setClockSource(&fakeClock);
        module.addPlugin(kEncoder, "EditorEffect");
        encoder = acquireSharedEncoder();  // held as the settings object's encoder process holds it
        // RTLD_NOLOAD finds the image only if it is already loaded, so a failed acquire leaves
        // control null and SetUp stops the test. The handle is closed at once, as an extra
        // reference would keep the image loaded after the encoder's last user has gone.
        void* image = dlopen(module.executable(kEncoder).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (image) {
            auto get = reinterpret_cast<editor_effect::Control* (*)()>(dlsym(image, "editorEffectControl"));
            control = get ? get() : nullptr;
            dlclose(image);
        }
    }
    ~EditorView() override {
        // A test that has released the encoder itself sets the pointer to null, so the shared
        // count is not lowered twice.
        if (encoder) releaseSharedEncoder();
        plat::setClockSource(nullptr);
    }
    void SetUp() override {
        ASSERT_NE(encoder, nullptr);
        ASSERT_NE(control, nullptr);
    }

    // Copies the recorded calls with one opcode, in call order. callCount can exceed the array,
    // hence the second bound.
    std::vector<Call> calls(int32_t opcode) const {
        std::vector<Call> found;
        for (int32_t i = 0; i < control->callCount && i < editor_effect::kMaxCalls; ++i)
            if (control->calls[i].opcode == opcode) found.push_back(control->calls[i]);
        return found;
    }
    plat::Window* hostWindow() const { return host.window(); }

    TestModule module;
    HyxEffect* encoder = nullptr;
    editor_effect::Control* control = nullptr;
    host::HostWindow host{{100, 80, 700, 580}};
};

TEST_F(EditorView, TakesTheEditorsSizeAndOpensTheEditorOnceInItsOverlay) {
    auto* view = new HyxEditorView;
    ASSERT_EQ(calls(kHyxEditorGetRect).size(), 1u);
    ViewRect size;
    view->viewSize(&size);
    // The editor answers top 0, left 0, bottom 120, right 200, while ViewRect puts the horizontal
    // edge first, so the view is 200 wide and 120 high.
    EXPECT_EQ(size, (ViewRect{0, 0, 200, 120}));
    EXPECT_EQ(view->overlay(), nullptr);

    ASSERT_EQ(host.attach(view), ResultOk);
    EditorOverlay* overlay = view->overlay();
    ASSERT_NE(overlay, nullptr);
    plat::Window* editorWindow = overlay->window();
    ASSERT_NE(editorWindow, nullptr);
    plat::Port* editorPort = &editorWindow->port();
    EXPECT_EQ(editorWindow->windowClass(), plat::Window::kOverlayWindowClass);
    // The host window starts at (100, 80), so the 200 by 120 editor ends at (300, 200).
    EXPECT_EQ(editorWindow->bounds(), (plat::Rect{100, 80, 300, 200}));  // over the content's top left
    ASSERT_EQ(calls(kHyxEditorOpen).size(), 1u);
    const Call open = calls(kHyxEditorOpen)[0];
    EXPECT_EQ(open.ptr, editorWindow);
    EXPECT_EQ(open.port, editorPort);
    EXPECT_EQ(open.resFile, encoder->bundle()->resourceMap());

    // The pane holds the editor's place in the host window; one group binds the overlay to the host window.
    EXPECT_EQ(overlay->pane()->superview(), &hostWindow()->contentView());
    EXPECT_EQ(overlay->pane()->frame(), (plat::Rect{0, 0, 200, 120}));
    plat::WindowGroup* hostGroup = overlay->group()->parent();
    ASSERT_NE(hostGroup, nullptr);
    EXPECT_EQ(hostWindow()->group(), overlay->group());
    EXPECT_EQ(editorWindow->group(), overlay->group());
    EXPECT_EQ(overlay->group()->attributes(), EditorOverlay::kGroupAttributes);
    EXPECT_EQ(editorWindow->activationScope(), plat::Window::kActivationScopeNone);

    // Moving the view to another window and back must not open the editor again: the overlay made
    // by the first attach stays with the view.
    host.detach();
    host::HostWindow other({0, 0, 300, 300});
    other.attach(view);
    other.detach();
    host.attach(view);
    EXPECT_EQ(calls(kHyxEditorOpen).size(), 1u);  // the editor stays in its first overlay
    EXPECT_EQ(view->overlay(), overlay);

    host.detach();
    // Counted beforehand, so that the test asks only for one more close from dropping the last
    // reference, whatever detaching did.
    const int32_t closes = int32_t(calls(kHyxEditorClose).size());
    EXPECT_EQ(view->dropReference(), 0u);
    ASSERT_EQ(calls(kHyxEditorClose).size(), size_t(closes + 1));
    EXPECT_EQ(calls(kHyxEditorClose).back().port, editorPort);  // the last call the overlay makes
    EXPECT_TRUE(hostWindow()->contentView().subviews().empty());
    EXPECT_EQ(hostWindow()->group(), hostGroup);  // back in its own group
}

TEST_F(EditorView, AHiddenHostWindowKeepsTheOverlayHiddenUntilShown) {
    plat::RecordingWindowBackend backend;
    // The backend is a local object and the fixture's host window outlives it, so the test has to
    // take it out again before it returns.
    plat::setWindowBackend(&backend);
    auto* view = new HyxEditorView;
    host.attach(view);
    plat::Window* editorWindow = view->overlay()->window();
    EXPECT_FALSE(editorWindow->isVisible());
    // Time passes and the event loop runs, yet a hidden overlay gets neither a draw nor an idle
    // call.
    fakeNow = 1000;
    host.runEventLoopOnce();
    EXPECT_TRUE(calls(kHyxEditorDraw).empty());
    EXPECT_TRUE(calls(kHyxEditorIdle).empty());

    hostWindow()->setBounds({40, 30, 640, 530});  // moved while hidden: the group carries the overlay along
    // The host window moves by (-60, -50), which takes the overlay from (100, 80) to (40, 30) with
    // its size kept at 200 by 120.
    EXPECT_EQ(editorWindow->bounds(), (plat::Rect{40, 30, 240, 150}));
    host.show();
    EXPECT_TRUE(editorWindow->isVisible());
    const std::string overlayId = std::to_string(editorWindow->id());
    EXPECT_EQ(backend.log.back(), "show " + overlayId);  // after the host window's own

    fakeNow = 1200;
    host.runEventLoopOnce();
    ASSERT_EQ(calls(kHyxEditorDraw).size(), 1u);
    const ERect drawn = calls(kHyxEditorDraw)[0].rect;
    EXPECT_EQ(drawn.top, 0);
    EXPECT_EQ(drawn.left, 0);
    EXPECT_EQ(drawn.bottom, 120);
    EXPECT_EQ(drawn.right, 200);
    EXPECT_EQ(editorWindow->port().pixel(199, 119), editor_effect::kPaintPixel);  // the editor drew into its port
    EXPECT_EQ(calls(kHyxEditorIdle).size(), 1u);
    // The first idle call came at 1200 and the next is due 100 later: 1250 and 1299 are too early,
    // 1300 is just in time.
    for (uint32_t t : {1250u, 1299u}) {
        fakeNow = t;
        host.runEventLoopOnce();
    }
    EXPECT_EQ(calls(kHyxEditorIdle).size(), 1u);
    fakeNow = 1300;
    host.runEventLoopOnce();
    EXPECT_EQ(calls(kHyxEditorIdle).size(), 2u);
    EXPECT_EQ(calls(kHyxEditorDraw).size(), 1u);  // nothing became invalid

    host.detach();
    view->dropReference();
    plat::setWindowBackend(nullptr);
    EXPECT_EQ(backend.log.back(), "destroy " + overlayId);
}

TEST_F(EditorView, AClickActivatesTheOverlayAndReachesTheEditorWithItsPoint) {
    host.show();
    auto* view = new HyxEditorView;
    host.attach(view);
    plat::Window* editorWindow = view->overlay()->window();
    EXPECT_TRUE(editorWindow->isVisible());  // shown at once over a shown host window
    EXPECT_FALSE(editorWindow->isActive());

    // The horizontal position arrives as index and the vertical one as value; click returns true
    // because the editor answers with the default 1.
    EXPECT_TRUE(editorWindow->click({15, 25}));
    EXPECT_TRUE(editorWindow->isActive());
    ASSERT_EQ(calls(kHyxEditorMouse).size(), 1u);
    EXPECT_EQ(calls(kHyxEditorMouse)[0].index, 15);
    EXPECT_EQ(calls(kHyxEditorMouse)[0].value, 25);

    control->mouseAnswer = 0;  // an editor that does not take it leaves the click to others
    EXPECT_FALSE(editorWindow->click({1, 2}));
    EXPECT_EQ(calls(kHyxEditorMouse).size(), 2u);
    host.detach();
    view->dropReference();
}

TEST_F(EditorView, TheOverlayFollowsItsPaneAndKeepsThePaneToItsOwnSize) {
    host.show();
    auto* view = new HyxEditorView;
    host.attach(view);
    EditorOverlay* overlay = view->overlay();
    plat::Window* editorWindow = overlay->window();
    plat::View* pane = overlay->pane();

    // The pane's frame counts from the host window's content, so left 30 and top 40 become 130 and
    // 120 on screen.
    pane->setFrame({30, 40, 230, 160});  // the host lays its dialog out
    EXPECT_EQ(editorWindow->bounds(), (plat::Rect{130, 120, 330, 240}));
    EXPECT_EQ(hostWindow()->bounds(), (plat::Rect{100, 80, 700, 580}));  // the group did not carry it along
    EXPECT_EQ(overlay->group()->attributes(), EditorOverlay::kGroupAttributes);

    hostWindow()->setBounds({0, 0, 600, 500});
    EXPECT_EQ(editorWindow->bounds(), (plat::Rect{30, 40, 230, 160}));

    editorWindow->setBounds({30, 40, 330, 200});  // the editor grew
    EXPECT_EQ(pane->frame(), (plat::Rect{30, 40, 330, 200}));

    const size_t asked = calls(kHyxEditorGetRect).size();
    const ViewRect placed{0, 0, 300, 160};
    // Placing the view stores the given rectangle as its size, even though the editor still
    // reports 200 by 120, and asks the editor for its rectangle once more.
    EXPECT_EQ(view->setViewRect(&placed), ResultOk);
    ViewRect size;
    view->viewSize(&size);
    EXPECT_EQ(size, placed);
    EXPECT_EQ(calls(kHyxEditorGetRect).size(), asked + 1);  // repositioned from the editor's rectangle
    host.detach();
    view->dropReference();
}

TEST_F(EditorView, ThePortAndResourceMapAreRestoredAroundEveryCallAlsoWhenTheEditorThrows) {
    host.show();
    auto* view = new HyxEditorView;
    host.attach(view);
    plat::Window* editorWindow = view->overlay()->window();
    plat::Port* editorPort = &editorWindow->port();

    const ossra::test::TempDir folder;
    const plat::ResourceFile hostMap = plat::openResourceMap(folder.root());
    plat::Port hostPort(10, 10);
    // The host's own port and resource map are made current here, so that a call which left the
    // editor's behind would show in the checks below.
    plat::setCurrentPort(&hostPort);
    const plat::DrawingState hostDrawing = hostPort.state();

    const struct {
        int32_t opcode;
        void (*act)(plat::Window& editor, HyxEditorView& view);
    } actions[] = {
        {kHyxEditorDraw, [](plat::Window& w, HyxEditorView&) { w.invalidate(w.portBounds()), w.draw(); }},
        {kHyxEditorMouse,
         [](plat::Window& w, HyxEditorView&) {
             w.click({3, 4});
         }},
        {kHyxEditorIdle, [](plat::Window& w, HyxEditorView&) { w.idle(); }},
        {kHyxEditorGetRect,
         [](plat::Window&, HyxEditorView& v) {
             const ViewRect r{0, 0, 200, 120};
             v.setViewRect(&r);
         }},
    };
    // All four actions run first normally, then with the editor throwing on that very opcode. The
    // log entry and the left settings are written before the throw, so the same checks hold in
    // both rounds.
    for (bool throwing : {false, true}) {
        for (const auto& a : actions) {
            control->throwOnOpcode = throwing ? a.opcode : -1;
            // The recorded drawing state must not show this 77, which proves that the editor's own
            // settings are put back into the port before it is called.
            editorPort->state().textSize = 77;  // someone else drew into the overlay's port in between
            const int32_t before = control->callCount;
            a.act(*editorWindow, *view);
            ASSERT_EQ(control->callCount, before + 1) << a.opcode;
            const Call& call = control->calls[before];
            EXPECT_EQ(call.opcode, a.opcode);
            EXPECT_EQ(call.port, editorPort);
            EXPECT_EQ(call.resFile, encoder->bundle()->resourceMap());
            // The editor finds its settings as its previous call left them.
            plat::DrawingState expected = control->left;
            // Call numbers start at 1, so the entry at index before follows call number before:
            // with 12 calls made, the last one left 12 as the text font and the next is stored at
            // index 12.
            expected.textFont = int16_t(before);
            EXPECT_EQ(call.drawing, expected) << a.opcode;
            EXPECT_EQ(plat::currentPort(), &hostPort) << a.opcode << (throwing ? " throwing" : "");
            EXPECT_EQ(plat::currentResourceFile(), hostMap) << a.opcode << (throwing ? " throwing" : "");
            EXPECT_EQ(hostPort.state(), hostDrawing);
        }
    }
    control->throwOnOpcode = -1;
    host.detach();
    view->dropReference();
    plat::setCurrentPort(nullptr);
    plat::closeResourceMap(hostMap);
}

TEST_F(EditorView, AViewNeverAttachedOrAttachedWithoutAWindowStillClosesTheEditor) {
    auto* never = new HyxEditorView;
    EXPECT_EQ(never->dropReference(), 0u);
    EXPECT_EQ(calls(kHyxEditorClose).size(), 1u);
    EXPECT_TRUE(calls(kHyxEditorOpen).empty());

    auto* view = new HyxEditorView;
    EXPECT_EQ(view->attachToWindow(nullptr), ResultOk);
    EXPECT_EQ(view->overlay(), nullptr);
    EXPECT_TRUE(calls(kHyxEditorOpen).empty());  // never with a null window
    host.attach(view);                           // the first real attach opens it
    ASSERT_EQ(calls(kHyxEditorOpen).size(), 1u);
    EXPECT_EQ(calls(kHyxEditorOpen)[0].ptr, view->overlay()->window());
    host.detach();
    view->dropReference();
    // The log runs on across both views, as they share one encoder: one close from the first view,
    // one from this.
    EXPECT_EQ(calls(kHyxEditorClose).size(), 2u);
}

TEST_F(EditorView, AnEditorWithoutARectangleGetsNoOverlay) {
    // Set before the view is made, because its constructor is what asks for the rectangle.
    control->hasRect = false;
    auto* view = new HyxEditorView;
    ViewRect size{1, 2, 3, 4};
    view->viewSize(&size);
    EXPECT_EQ(size, (ViewRect{0, 0, 0, 0}));
    host.show();
    host.attach(view);
    // Attaching still makes an overlay object, but one with neither window nor pane, so code using
    // it must test those for null.
    ASSERT_NE(view->overlay(), nullptr);
    EXPECT_EQ(view->overlay()->window(), nullptr);
    EXPECT_EQ(view->overlay()->pane(), nullptr);
    EXPECT_TRUE(hostWindow()->contentView().subviews().empty());
    EXPECT_TRUE(calls(kHyxEditorOpen).empty());
    // Placing such a view has nothing to move, and dropping it still closes the editor once.
    const ViewRect placed{0, 0, 50, 50};
    view->setViewRect(&placed);
    host.detach();
    view->dropReference();
    EXPECT_EQ(calls(kHyxEditorClose).size(), 1u);
}

TEST_F(EditorView, AViewKeepsTheEncoderInstanceAliveAfterItsMakerLetGo) {
    auto* view = new HyxEditorView;
    host.attach(view);
    releaseSharedEncoder();  // the settings object that made the view is gone
    encoder = nullptr;
    // Read before the reference is dropped: after that the image, and the control block in it, are
    // unloaded.
    EXPECT_EQ(control->instancesAlive, 1);
    host.detach();
    view->dropReference();
    EXPECT_FALSE(module.imageLoaded(kEncoder));  // the view was the instance's last user
}

}  // namespace
