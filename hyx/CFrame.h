// CFrame: the top view of an editor window. It owns the window's drawing context, keeps the editor's views in
// an array, routes every event the GUI editor receives from the host (mouse, keys, wheel, drops), runs the idle
// redraw of dirty views, holds at most one modal view and one edit (focus) view, and forwards parameter-edit
// brackets and window-size requests to the host through the editor's effect.
//
// Life: the editor's open makes it (with the host's window) -> addView... -> the host's first full draw (draw
// or drawRect; only then does idle redraw) -> events and idle -> the editor's close deletes it, which forgets
// every view. A view added to the frame is adopted: the frame takes over the creator's reference. Each view is
// held once: addView refuses a view that is already one of the frame's. Around every call into a view the view
// is held, so a handler may remove it (or others) safely. Main (editor) thread.
#pragma once

#include <cstdint>

#include "hyx/CView.h"

class AEffGUIEditor;
class CBitmap;

namespace plat {
class Window;
}

// Cursors of setCursor.
enum CCursorType : long {
    kCursorDefault = 0,
    kCursorWait = 1,
    kCursorHSize = 2,
    kCursorVSize = 3,
    kCursorSizeAll = 4,
    kCursorNESWSize = 5,
    kCursorNWSESize = 6,
};

class CFrame : public CView {
public:
    // `window` is the plat::Window the editor is shown in (may be null: then nothing is drawn and no drop
    // receiver is installed).
    CFrame(const CRect& size, void* window, AEffGUIEditor* editor);
    ~CFrame() override;

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, CRect& update) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    void update(CDrawContext* context) override;
    long onKeyDown(HyxKeyCode& key) override;
    long onKeyUp(HyxKeyCode& key) override;
    // To the views, the last added first, then to an editor that is a drop target; refused while a view is
    // modal or being edited.
    bool onDrop(void** items, long count, long type, CPoint& where) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    AEffGUIEditor* getEditor() override { return m_editor; }

    // Appends a view, adopting the creator's reference; false for null, for a view already the frame's, or
    // when the array cannot grow.
    virtual bool addView(CView* view);
    // Removes the view (later ones move down); false when it is not the frame's.
    virtual bool removeView(CView* view, const bool& withForget = true);
    virtual bool removeAll(const bool& withForget = true);
    virtual bool isChild(CView* view);
    virtual long getNbViews();
    virtual CView* getView(long index);  // null outside 0..count - 1

    // Draws one of the frame's own views at once; a null view, or one inside a container, draws the whole frame.
    void draw(CView* view);
    void idle();
    bool isSomethingDirty();

    bool initFrame(void* window);
    void setDropActive(bool state);
    bool isDropActive() const { return m_dropActive; }

    // False when a view is given while another is modal; null ends the modal state.
    bool setModalView(CView* view);
    CView* getModalView() const { return m_modalView; }
    void setEditView(CView* view);
    CView* getEditView() const { return m_editView; }
    // A view leaves the frame or one of its containers: it is the modal or edit view no more.
    void viewRemoved(CView* view);

    void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return m_background; }

    // The mouse in the window's content coordinates.
    void getCurrentLocation(CPoint& where);
    // The modal view, else the last added view whose size holds the mouse; null when none.
    CView* getCurrentView();

    void beginEdit(long index);
    void endEdit(long index);
    unsigned long getTicks();  // the editor's millisecond clock; 0 without an editor
    long getKnobMode();
    void doIdleStuff();

    // Asks the host for a new editor size first; false when closed or the size is the same.
    bool setSize(long width, long height);
    void setCursor(CCursorType type);
    // Never closes the host's window: false.
    bool close();
    bool isOpen() const { return m_open; }

    plat::Window* getSystemWindow() const { return m_window; }
    CDrawContext* getFrameContext() const { return m_context; }

private:
    // A key to the edit view, then the modal view, then the views from the last added, until one takes it.
    long routeKey(long (CView::*handler)(HyxKeyCode&), HyxKeyCode& key);

    AEffGUIEditor* m_editor;
    plat::Window* m_window;
    CBitmap* m_background = nullptr;
    long m_viewCount = 0;
    long m_viewCapacity = 0;
    CView** m_views = nullptr;
    CView* m_modalView = nullptr;
    CView* m_editView = nullptr;
    bool m_firstDraw = true;
    bool m_open = true;
    bool m_dropActive = false;
    CDrawContext* m_context = nullptr;
};
