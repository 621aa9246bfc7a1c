// CButtonKick: a momentary button of two pictures. While the mouse holds it, it shows the pressed value (1 when
// it rested at 0, else 0) as long as the mouse is over it and the resting value elsewhere; on release it always
// falls back to 0 and tells the listener so. A press already over when the handler looks is one toggle. Main
// (editor) thread.
#pragma once

#include "pluginlib/CButtonOnOff.h"

class CButtonKick : public CButtonOnOff {
public:
    CButtonKick(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
                CPoint& offset);

    void mouse(CDrawContext* context, CPoint& where) override;
};
