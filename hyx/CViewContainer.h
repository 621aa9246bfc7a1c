// CViewContainer: a view that groups child views in a list, draws them over a background (optionally through
// an offscreen context of its own) and routes mouse, keys, wheel and drops to them in its own coordinates.
//
// Coordinates: while it draws or routes an event the container replaces the drawing context's origin and
// global offsets by its own left and top (it does not add them to what was there), so its children lie
// relative to this container only; points handed to children are made relative the same way.
//
// Update modes: 0 redraws the whole container when it or any child is dirty; 1 redraws only the dirty
// children (each over its piece of background), or the whole container when its own mark is set; any other
// mode never redraws through update.
//
// Ownership: each child is held once, by its list node; addView refuses a view that is already a child. The
// container owns its offscreen context and remembers its background bitmap. Main (editor) thread.
#pragma once

#include "hyx/CColor.h"
#include "hyx/CView.h"

class CBitmap;
class CCView;
class COffscreenContext;

// The message a container answers with true; compared by identity.
extern const char* const kMsgCheckIfViewContainer;

class CViewContainer : public CView {
public:
    CViewContainer(const CRect& size, CFrame* frame, CBitmap* background = nullptr);
    ~CViewContainer() override;

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, CRect& update) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    void update(CDrawContext* context) override;
    long notify(CView* sender, const char* message) override;
    long onKeyDown(HyxKeyCode& key) override;
    long onKeyUp(HyxKeyCode& key) override;
    bool onDrop(void** items, long count, long type, CPoint& where) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    void looseFocus(CDrawContext* context) override;
    void takeFocus(CDrawContext* context) override;
    bool isDirty() override;  // its own mark or any child's
    bool hitTest(const CPoint& where) override;
    void setViewSize(CRect& rect) override;
    bool removed(CView* parent) override;
    bool attached(CView* parent) override;

    // Appends a child (taking a reference on it); false for null or a view that is already a child.
    virtual bool addView(CView* view);
    virtual bool addView(CView* view, CRect& mouseableArea, bool mouseEnabled = true);
    // Unlinks the child (its node's reference goes) and, with withForget, forgets the creator's reference too.
    virtual void removeView(CView* view, const bool& withForget = true);
    virtual void removeAll(const bool& withForget = true);
    virtual bool isChild(CView* view);
    virtual long getNbViews();
    virtual CView* getView(long index);  // null outside the list
    virtual void setBackgroundColor(CColor color);
    virtual CColor getBackgroundColor();
    virtual void setBackground(CBitmap* background);
    virtual CBitmap* getBackground();
    virtual void setBackgroundOffset(const CPoint& offset);
    virtual const CPoint& getBackgroundOffset();
    virtual void setMode(long mode);
    virtual long getMode();
    virtual void useOffscreen(bool state);  // off deletes the offscreen context

    // The background (bitmap from the background offset, else the background colour) into `rect`, container
    // coordinates.
    void drawBackgroundRect(CDrawContext* context, CRect& rect);
    // The child under the frame's current mouse location (by mouseable area, last added first); null when none.
    CView* getCurrentView();

protected:
    CCView* m_firstNode = nullptr;
    CCView* m_lastNode = nullptr;
    CBitmap* m_background = nullptr;
    long m_mode = 0;
    bool m_useOffscreen = false;
    COffscreenContext* m_offscreen = nullptr;
    CColor m_backgroundColor;
    CPoint m_backgroundOffset;

private:
    void makeOffscreen();
    // A key to the children, last added first, until one takes it; -1 when none does.
    long routeKey(long (CView::*handler)(HyxKeyCode&), HyxKeyCode& key);
};
