// CRockerSwitch: a three-position switch that springs back. Its background holds the -1, 0 and +1 pictures
// from top to bottom, one picture height each. Pressing the upper (or, with style bit 1, the left) half reads
// -1, the lower (right) half +1; the drag lasts while any button or modifier key reads held, and the value then
// returns to 0, told to the listener. The wheel rocks it once. Main thread.
#pragma once

#include "hyx/CControl.h"

class CRockerSwitch : public CControl {
public:
    CRockerSwitch(const CRect& size, CControlListener* listener, long tag, long pictureHeight, CBitmap* background,
                  CPoint& offset, long style);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;

protected:
    CPoint m_offset;
    long m_pictureHeight;
    long m_style;  // bit 1: left and right halves, otherwise top and bottom
};
