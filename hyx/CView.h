// CView: the base of everything an editor shows: a rectangle in its parent's coordinates with a dirty mark, a
// mouse-enabled switch, a transparency switch and a reference count. Views sit in a CViewContainer or directly
// in the editor's CFrame, which route the host's mouse, keys, wheel and drops to them.
//
// Life: new (one reference, the creator's) -> added to a frame (which adopts that reference) or a container
// (which takes one more) -> drawn, updated and sent events -> removed; the forget that leaves no reference
// deletes the view. Whoever keeps a view pointer remembers it and forgets it when done. Main (editor) thread.
#pragma once

#include <cstdint>
#include <vector>

#include "hyx/AEffect.h"
#include "hyx/CRect.h"

class AEffGUIEditor;
class CDrawContext;
class CFrame;

class CView {
public:
    explicit CView(const CRect& size);
    virtual ~CView();

    virtual void draw(CDrawContext* context);                     // clears the dirty mark
    virtual void drawRect(CDrawContext* context, CRect& update);  // draw
    virtual bool checkUpdate(CRect& update);                      // update touches the size (inclusive edges)
    virtual void mouse(CDrawContext* context, CPoint& where);
    virtual void update(CDrawContext* context);  // draws when dirty
    virtual long notify(CView* sender, const char* message);
    virtual long onKeyDown(HyxKeyCode& key);  // -1: not taken
    virtual long onKeyUp(HyxKeyCode& key);
    // A drop (items as the drop receiver hands them: type 0 files, type 1 text); true when taken.
    virtual bool onDrop(void** items, long count, long type, CPoint& where);
    virtual bool onWheel(CDrawContext* context, const CPoint& where, float distance);
    virtual void looseFocus(CDrawContext* context);
    virtual void takeFocus(CDrawContext* context);
    virtual bool isDirty();
    virtual void setDirty(bool state);
    virtual void setMouseEnabled(bool state);
    virtual bool getMouseEnabled();
    virtual void setMouseableArea(const CRect& rect);
    virtual CRect& getMouseableArea(CRect& rect);
    virtual bool hitTest(const CPoint& where);  // inside the size, inclusive
    virtual void setTransparency(bool state);
    virtual bool getTransparency();
    virtual void setViewSize(CRect& rect);  // marks the view dirty; the mouseable area stays
    virtual CRect& getViewSize(CRect& rect);
    virtual void setParent(CFrame* frame);
    virtual void setParentView(CView* view);
    virtual AEffGUIEditor* getEditor();  // the frame's editor; null without a frame
    virtual bool removed(CView* parent);
    virtual bool attached(CView* parent);
    virtual void forget();  // the forget that leaves no reference deletes the view
    virtual void remember();
    virtual long getNbReference();

    // Draws this view at once through its frame; nothing without one.
    void redraw();
    CFrame* getFrame() const { return m_frame; }
    CView* getParentView() const { return m_parentView; }

protected:
    int32_t m_references = 1;
    CRect m_size;
    CRect m_mouseableArea;
    CFrame* m_frame = nullptr;
    CView* m_parentView = nullptr;
    bool m_dirty = false;
    bool m_mouseEnabled = true;
    bool m_transparency = false;

private:
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;
};

// Holds one reference on a view for a scope: a view whose handler runs stays alive until the call returns,
// whatever the handler removes. A null view is held as nothing.
class CViewHold {
public:
    explicit CViewHold(CView* view) : m_view(view) {
        if (m_view) m_view->remember();
    }
    ~CViewHold() {
        if (m_view) m_view->forget();
    }
    CViewHold(const CViewHold&) = delete;
    CViewHold& operator=(const CViewHold&) = delete;

private:
    CView* m_view;
};

// Views held for the time of a routing, in the order they are added: the views to be asked stay alive however
// the handlers change the tree meanwhile.
class CViewHolds {
public:
    CViewHolds() = default;
    ~CViewHolds() {
        for (CView* v : m_views) v->forget();
    }
    CViewHolds(const CViewHolds&) = delete;
    CViewHolds& operator=(const CViewHolds&) = delete;

    void add(CView* view) {
        view->remember();
        m_views.push_back(view);
    }
    const std::vector<CView*>& views() const { return m_views; }

private:
    std::vector<CView*> m_views;
};
