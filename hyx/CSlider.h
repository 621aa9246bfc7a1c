// CSlider: a handle bitmap moved along one axis over a background, drawn through an offscreen context of the
// slider's own (made when the slider is attached, or when it is drawn without one; deleted when removed).
//
// Style bits: 1 horizontal, 2 vertical. With 8 or 0x20 the handle is drawn at value x travel from the start,
// otherwise at (1 - value) x travel; with 0x10 or 0x40 a dragged value is inverted. Drawing and dragging agree
// only when exactly one of the two pairs applies.
//
// A drag reads value = (mouse - grab point) / travel along the axis, 0 to 1 whatever the minimum and maximum
// (bounceValue alone brings it into them); with shift held the mouse moves the value a zoom factor (10) more
// slowly, without a jump when shift is pressed. With free click (the default) the handle centres on the mouse;
// without it only a click on the handle drags it. A slider without travel ignores drags. Wheel and arrow keys
// step by the wheel increment. Main thread.
#pragma once

#include "hyx/CControl.h"

class COffscreenContext;

enum : long {
    kSliderHorizontal = 1,
    kSliderVertical = 2,
    kSliderDrawsFromStart = 0x08 | 0x20,
    kSliderInvertsDrag = 0x10 | 0x40,
};

class CSlider : public CControl {
public:
    // Start and end positions are in the parent's coordinates along the slider's axis; the handle may be null
    // (then it counts as 1 x 1 and draws nothing). Both bitmaps are remembered.
    CSlider(const CRect& size, CControlListener* listener, long tag, long startPosition, long endPosition,
            CBitmap* handle, CBitmap* background, CPoint& offset, long style);
    ~CSlider() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    long onKeyDown(HyxKeyCode& key) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    bool removed(CView* parent) override;
    bool attached(CView* parent) override;

    virtual void setDrawTransparentHandle(bool state);
    virtual void setFreeClick(bool state);
    virtual bool getFreeClick();
    // Moves the handle's track and recomputes the handle's smallest and largest positions.
    virtual void setOffsetHandle(CPoint& offset);
    virtual void setHandle(CBitmap* handle);
    virtual CBitmap* getHandle();
    virtual void setZoomFactor(float value);
    virtual float getZoomFactor();

protected:
    bool horizontal() const { return (m_style & kSliderHorizontal) != 0; }
    // The fraction of the travel the handle is drawn at.
    float drawnFraction() const { return (m_style & kSliderDrawsFromStart) ? m_value : 1.0f - m_value; }

    CPoint m_offset;  // of the background
    CPoint m_offsetHandle;
    CBitmap* m_handle = nullptr;
    COffscreenContext* m_offscreen = nullptr;
    long m_handleWidth = 1;
    long m_handleHeight = 1;
    long m_travel;
    long m_style;
    long m_minPos = 0;
    long m_maxPos = 0;
    long m_startPos;
    long m_controlWidth;
    long m_controlHeight;
    float m_zoomFactor = 10.0f;
    bool m_drawTransparentHandle = true;
    bool m_freeClick = true;
};
