/*
 * Shows a plug-in's editor in a separate overlay window laid over an empty pane in the host
 * window. The constructor asks the editor for its size, then builds the window, the group and the
 * pane; from then on handleEvent turns window events into editor calls and pane changes into a
 * reposition. Once the overlay window exists, editor calls go through call(), which puts the
 * plug-in's port state in place around them. The destructor takes the pieces apart while the
 * retained host window is still there.
 */
#include "codec/ac3/editor_overlay.h"

#include "codec/ac3/hyx_effect.h"
#include "platform/view.h"
#include "platform/window.h"
#include "platform/window_group.h"

namespace {

using plat::kEventClassControl;
using plat::kEventClassWindow;

constexpr uint32_t kOverlayAttributes =
    plat::Window::kStandardHandlerAttribute | plat::Window::kNoShadowAttribute | plat::Window::kDoesNotCycleAttribute;

plat::Rect paneFrame(const ERect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

EditorOverlay::EditorOverlay(plat::Window* hostWindow, HyxEffect* effect) : effect_(effect) {
    ERect rect{};
    // Measured before anything is created, so this early return leaves the pointers null and the
    // destructor with nothing to undo.
    if (!hostWindow || !effect_ || !editorRect(rect)) return;

    hostWindow_ = hostWindow;
    hostWindow_->retain();
    const plat::Rect content = hostWindow_->bounds();
    // Only the editor's width and height count here: a rectangle from left 10 to right 410 over
    // content starting at 100 gives an overlay from 100 to 500.
    const plat::Rect bounds{content.left, content.top, content.left + (rect.right - rect.left),
                            content.top + (rect.bottom - rect.top)};
    overlayWindow_ = plat::Window::create(plat::Window::kOverlayWindowClass, kOverlayAttributes, bounds);
    if (overlayWindow_) {
        // Filled before the handlers are installed, because editor calls made from events rely on
        // this state.
        portState_.window = overlayWindow_;
        portState_.resFile = effect_->bundle()->resourceMap();
        if (plat::WindowGroup* hostGroup = hostWindow_->group()) {
            group_ = plat::WindowGroup::create(kGroupAttributes);
            group_->setParent(hostGroup);
            overlayWindow_->setActivationScope(plat::Window::kActivationScopeNone);
            group_->add(hostWindow_);
            group_->add(overlayWindow_);
        }
        overlayHandler_ = overlayWindow_->installHandler({{kEventClassWindow, plat::kWindowEventDrawContent},
                                                          {kEventClassWindow, plat::kWindowEventHandleContentClick},
                                                          {kEventClassWindow, plat::kWindowEventGetClickActivation},
                                                          {kEventClassWindow, plat::kWindowEventBoundsChanged},
                                                          {kEventClassWindow, plat::kWindowEventIdle}},
                                                         &handleEvent, this);
        if (hostWindow_->isVisible()) {
            reposition();
            overlayWindow_->show();  // showing invalidates the whole overlay
        } else {
            // A hidden host window keeps the overlay hidden too; this handler places and shows it
            // once the host window appears.
            hostHandler_ =
                hostWindow_->installHandler({{kEventClassWindow, plat::kWindowEventShown}}, &handleEvent, this);
        }
    }

    pane_ = plat::View::createUserPane(paneFrame(rect), plat::View::kSupportsEmbedding);
    if (!pane_) return;
    paneHandler_ = pane_->installHandler({{kEventClassControl, plat::kControlEventBoundsChanged}}, &handleEvent, this);
    hostWindow_->contentView().addSubview(pane_);
}

EditorOverlay::~EditorOverlay() {
    if (pane_) {
        pane_->removeFromSuperview();
        pane_->removeHandler(paneHandler_);
        pane_->release();
    }
    if (!hostWindow_) return;
    if (overlayWindow_) {
        // Hands the host window back to the parent group before the overlay's own group is
        // released, undoing the move made in the constructor.
        if (group_ && group_->parent()) group_->parent()->add(hostWindow_);
        if (group_) group_->release();
        // The handlers carry a pointer to this object, so they must be gone before it is.
        overlayWindow_->removeHandler(overlayHandler_);
        overlayWindow_->release();
    }
    if (hostHandler_) hostWindow_->removeHandler(hostHandler_);
    hostWindow_->release();
}

intptr_t EditorOverlay::call(int32_t opcode, int32_t index, intptr_t value, void* ptr) {
    if (!overlayWindow_) return 0;
    PluginPortSwitch portSwitch(portState_);
    return effect_->dispatch(opcode, index, value, ptr);
}

bool EditorOverlay::editorRect(ERect& rect) {
    ERect* answered = nullptr;
    // During construction there is no overlay window yet and call() would answer 0 without asking,
    // so the first measurement goes to the effect directly.
    if (overlayWindow_)
        call(kHyxEditorGetRect, 0, 0, &answered);
    else
        effect_->dispatch(kHyxEditorGetRect, 0, 0, &answered);
    if (!answered) return false;
    rect = *answered;  // the plug-in's record: copied at once
    return true;
}

void EditorOverlay::reposition() {
    ERect rect{};
    if (!overlayWindow_ || !pane_ || !editorRect(rect)) return;
    // The overlay is placed on its own: the group must not carry the host window along.
    if (group_) group_->changeAttributes(0, plat::WindowGroup::kMoveTogether);
    overlayWindow_->setBounds(pane_->toGlobal(pane_->bounds()));
    // Bits to set come first and bits to clear second, so this turns moving together back on.
    if (group_) group_->changeAttributes(plat::WindowGroup::kMoveTogether, 0);
}

void EditorOverlay::draw(const plat::Rect& area) {
    // ERect runs top, left, bottom, right in 16-bit values, hence the reordering and narrowing.
    ERect rect{int16_t(area.top), int16_t(area.left), int16_t(area.bottom), int16_t(area.right)};
    call(kHyxEditorDraw, 0, 0, &rect);
}

bool EditorOverlay::mouse(plat::Point where) { return call(kHyxEditorMouse, where.h, where.v) != 0; }

void EditorOverlay::idle() { call(kHyxEditorIdle); }

// One callback serves the pane, the overlay and the host window. The event class singles out the
// pane, and among the window events only the shown event is installed on the host window.
int32_t EditorOverlay::handleEvent(plat::Event& event, void* data) {
    auto* self = static_cast<EditorOverlay*>(data);
    if (event.type.eventClass == kEventClassControl) {  // the pane's bounds changed
        self->reposition();
        return plat::kEventNotHandled;
    }
    switch (event.type.kind) {
        case plat::kWindowEventDrawContent: self->draw(self->overlayWindow_->portBounds()); return plat::kEventHandled;
        case plat::kWindowEventGetClickActivation:
            self->overlayWindow_->activate(true);
            event.clickActivation = plat::kActivateAndHandleClick;
            return plat::kEventHandled;
        case plat::kWindowEventShown:  // the host window's
            self->reposition();
            self->overlayWindow_->show();
            return plat::kEventNotHandled;
        case plat::kWindowEventBoundsChanged:
            // A pure move leaves the pane alone. On a resize the pane keeps its top left corner
            // and takes the overlay's size: a frame at 20, 30 with new bounds of 400 by 300 ends
            // at 420, 330.
            if ((event.boundsChange & plat::kBoundsChangeSizeChanged) && self->pane_) {
                const plat::Rect frame = self->pane_->frame();
                self->pane_->setFrame({frame.left, frame.top, frame.left + event.currentBounds.width(),
                                       frame.top + event.currentBounds.height()});
            }
            return plat::kEventNotHandled;
        case plat::kWindowEventHandleContentClick:
            return self->mouse(event.mouse) ? plat::kEventHandled : plat::kEventNotHandled;
        case plat::kWindowEventIdle: self->idle(); return plat::kEventHandled;
        default: return plat::kEventNotHandled;
    }
}
