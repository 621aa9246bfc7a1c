// CKnob: a rotary control. Its background is drawn whole, and a handle (a bitmap of its own, or two lines in the
// handle and shadow colours) shows the value at an angle: counter-clockwise from the positive horizontal axis,
// by default from 225 degrees (the minimum, lower left) through the top to -45 degrees (the maximum, lower
// right). The gap left of a full turn is the dead arc: its half next to the end of the sweep reads as the
// maximum, its half next to the start as the minimum.
//
// Dragging turns it circularly (the value follows the mouse's angle around the centre; a sweep across the dead
// arc pins the value at the end it left from) or linearly (200 pixels of rightward plus upward motion sweep the
// range, 200 x zoom with shift held; pressing or releasing shift in the middle of a drag never makes the value
// jump). Linear with the frame's knob mode 2, circular otherwise; the option key swaps the two. A knob whose
// range or sweep is empty keeps its handle at the start angle and ignores drags. Wheel and arrow keys step by
// the wheel increment. Main thread.
#pragma once

#include "hyx/CColor.h"
#include "hyx/CControl.h"

class CKnob : public CControl {
public:
    // The handle may be null (then lines are drawn); it is remembered.
    CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset);
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    long onKeyDown(HyxKeyCode& key) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;

    virtual void drawHandle(CDrawContext* context);
    // Radians; each setter recomputes the mapping from the minimum and maximum as they are now.
    virtual void setStartAngle(float value);
    virtual float getStartAngle();
    virtual void setRangeAngle(float value);
    virtual float getRangeAngle();
    // The handle's point for the value, relative to the control's top-left.
    virtual void valueToPoint(CPoint& point);
    // The value a point relative to the control's top-left reads as.
    virtual float valueFromPoint(CPoint& point);
    virtual void setInsetValue(long value);
    virtual void setColorShadowHandle(CColor color);
    virtual void setColorHandle(CColor color);
    // Replaces the handle; a new one also sets the inset from its width. Null leaves the inset.
    virtual void setHandleBitmap(CBitmap* bitmap);
    virtual void setZoomFactor(float value);
    virtual float getZoomFactor();

protected:
    void compute();
    // False when the mapping from angle to value is empty: no range, no sweep, or nothing finite.
    bool canTurn() const;

    CPoint m_offset;  // of the background
    CColor m_handleColor;
    CColor m_shadowColor;
    CBitmap* m_handle = nullptr;
    long m_inset;
    float m_startAngle = 0.0f;
    float m_rangeAngle = 1.0f;
    float m_halfDeadAngle = 0.0f;
    float m_valuePerRadian = 0.0f;
    float m_angleOffsetValue = 0.0f;
    float m_radius;
    float m_zoomFactor = 1.5f;
};
