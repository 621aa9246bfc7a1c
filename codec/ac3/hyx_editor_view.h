// HyxEditorView: the "EncoderView" of the codec settings dialog, a plug-in view that shows the encoder
// plug-in's own editor inside the host's window. Its size is the editor's rectangle; the first attach to a
// window makes the EditorOverlay that carries the editor and opens the editor in it; destruction closes the
// editor.
//
// Life: made by the encoder process (makeEditorView) -> attachToWindow (overlay made, editor opened; stays so
// through later detaches and attaches) -> setViewRect ... -> last reference dropped (editor closed, overlay
// ended). The view counts as one user of the shared encoder instance, so a host may keep it longer than the
// settings object that made it. Every call into the plug-in runs inside the effect host's catch-all. Main
// (event) thread; the count is plain, as every view's.
#pragma once

#include "codec/base/plugin_view.h"

class EditorOverlay;
class HyxEffect;

class HyxEditorView : public Korvandel::CPluginView {
public:
    // On the shared encoder instance; without one the view is empty and calls nothing.
    HyxEditorView();

    // The first attach to a window makes the overlay and, when it has a window, opens the editor in it
    // (opcode 14). An attach without a window opens nothing and leaves the first attach to come.
    Korvandel::tresult attachToWindow(void* window) override;
    // Keeps the rectangle and puts the overlay back over its pane.
    Korvandel::tresult setViewRect(const Korvandel::ViewRect* rect) override;

    EditorOverlay* overlay() const { return overlay_; }

protected:
    ~HyxEditorView() override;  // closes the editor (opcode 15), opened or not

private:
    HyxEffect* effect_;
    bool attached_ = false;
    EditorOverlay* overlay_ = nullptr;
};
