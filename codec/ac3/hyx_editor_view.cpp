/*
 * Ties a dialog view to the shared encoder's editor: the constructor takes a use of the encoder
 * and the editor's size, the first attach to a window builds the overlay and opens the editor, and
 * the destructor undoes this in reverse.
 */
#include "codec/ac3/hyx_editor_view.h"

#include "codec/ac3/editor_overlay.h"
#include "codec/ac3/hyx_effect.h"

using namespace Korvandel;

HyxEditorView::HyxEditorView() : effect_(acquireSharedEncoder()) {
    ERect* rect = nullptr;
    if (effect_) effect_->dispatch(kHyxEditorGetRect, 0, 0, &rect);
    if (rect) {
        const ViewRect size{0, 0, rect->right - rect->left, rect->bottom - rect->top};
        CPluginView::setViewRect(&size);
    }
}

HyxEditorView::~HyxEditorView() {
    // The order matters: closing needs the overlay's window and port state, and the overlay still
    // points at the effect, so the encoder is released last.
    if (overlay_ && overlay_->window())
        overlay_->call(kHyxEditorClose);
    else if (effect_)
        effect_->dispatch(kHyxEditorClose);
    delete overlay_;
    if (effect_) releaseSharedEncoder();
}

tresult HyxEditorView::attachToWindow(void* window) {
    if (!attached_ && window) {
        overlay_ = new EditorOverlay(static_cast<plat::Window*>(window), effect_);
        if (plat::Window* editorWindow = overlay_->window()) overlay_->call(kHyxEditorOpen, 0, 0, editorWindow);
        attached_ = true;
    }
    return CPluginView::attachToWindow(window);
}

tresult HyxEditorView::setViewRect(const ViewRect* rect) {
    const tresult result = CPluginView::setViewRect(rect);
    if (rect && overlay_) overlay_->reposition();
    return result;
}
