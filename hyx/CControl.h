// CControl: the base of every editor control. A view holding a value between a minimum and a maximum, a default
// value, a tag naming the parameter it shows, a background bitmap, a wheel increment and a listener told
// whenever the user changes the value.
//
// Controls never draw when their value changes. isDirty() compares the value with the value last drawn (the
// old value), so after any change, whoever made it, the frame's next idle redraws the control, whose draw ends
// with setDirty(false). A handler that changes the value:
//   returns at once unless mouse-enabled (and, for the mouse, unless the left button is held);
//   brackets a drag with the frame's beginEdit(tag) / endEdit(tag) (knobs and sliders also become the edit view);
//   in each step of its drag loop computes the value, tells the listener when isDirty(), reads the mouse and
//   runs doIdleStuff() so the host and the other views go on while the mouse is held.
// A command-click (left button + command, exactly) on a knob or slider restores the default value instead.
//
// Life as CView's; the control remembers its background and does not own its listener. Main (editor) thread.
#pragma once

#include "hyx/CControlListener.h"
#include "hyx/CView.h"

class CBitmap;

class CControl : public CView {
public:
    // The background may be null; it is remembered.
    CControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background);
    ~CControl() override;

    void draw(CDrawContext* context) override = 0;
    bool isDirty() override;  // value != old value, or the dirty mark
    // true: the old value becomes -1 (0 when the value is -1) so the next idle redraws; false: it becomes the
    // value, as after a draw.
    void setDirty(bool state) override;

    // The frame's idle work from inside a drag loop; nothing without a frame.
    virtual void doIdleStuff();
    // The setters store only: they neither clamp, nor mark dirty, nor tell the listener. A value that is not a
    // number is refused (the value stays), so none can reach a listener or a drawing.
    virtual void setValue(float value);
    virtual float getValue();
    virtual void setMin(float value);
    virtual float getMin();
    virtual void setMax(float value);
    virtual float getMax();
    virtual void setOldValue(float value);
    virtual float getOldValue();
    virtual void setDefaultValue(float value);
    virtual float getDefaultValue();
    virtual void setTag(long value);
    // Replaces the background; the new one is remembered, the old one forgotten.
    virtual void setBackground(CBitmap* background);
    virtual CBitmap* getBackground();
    virtual void setWheelInc(float value);
    virtual float getWheelInc();
    // A value above the maximum becomes the maximum, else one below the minimum the minimum.
    virtual void bounceValue();

    long getTag() const { return tag; }
    CControlListener* getListener() const { return m_listener; }

    // Read directly by listeners and editors.
    long tag;

protected:
    // What every handler does after a change: tell the listener when the control reads dirty.
    void notifyIfDirty(CDrawContext* context);
    // Stores a value a handler computed; one that is not a number leaves the value as it was.
    void storeValue(float value);
    // A picture drawn into `rect` from `offset`, transparently when the view is transparent; nothing for null.
    void drawPicture(CBitmap* bitmap, CDrawContext* context, CRect& rect, const CPoint& offset);
    // The background so, into the control's size or into `rect`.
    void drawBackground(CDrawContext* context, const CPoint& offset) {
        drawPicture(m_background, context, m_size, offset);
    }
    void drawBackground(CDrawContext* context, CRect& rect, const CPoint& offset) {
        drawPicture(m_background, context, rect, offset);
    }

    // Shared by knobs and sliders. A command-click (exactly left button + command) restores the default value
    // and tells the listener when that changed anything: true when it was one.
    bool commandClickRestoresDefault(CDrawContext* context, long buttons);
    // The wheel: the value moves by distance (a tenth of it with shift held) wheel increments, within range.
    bool stepByWheel(CDrawContext* context, float distance);
    // The arrow keys: left and down one wheel increment down, up and right one up (a tenth with shift);
    // -1 for every other key.
    long stepByKey(HyxKeyCode& key);

    CControlListener* m_listener;
    float m_oldValue = 1.0f;
    float m_defaultValue = 0.5f;
    float m_value = 0.0f;
    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_wheelInc = 0.1f;
    CBitmap* m_background = nullptr;
};
