// COnOffButton: a two-state button. Its background holds the off picture above the on picture (each half the
// bitmap's height); a click toggles the value between 0 and 1 and tells the listener. Main thread.
#pragma once

#include "hyx/CControl.h"

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
};
