// CRollOverButton: a toggle that shows one of four pictures: background or handle (value exactly 1) and their
// "over" forms while the mouse hovers over it. A press flips it at once and follows the mouse while held;
// releasing outside puts the resting value back and tells no one, releasing inside keeps the flip and tells the
// listener. Main (editor) thread.
#pragma once

#include "pluginlib/CRollOverControl.h"

class CRollOverButton : public CRollOverControl {
public:
    CRollOverButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                    CBitmap* backgroundOver, CBitmap* handle, CBitmap* handleOver, int drawMode, unsigned char alpha);

    // Nothing unless all four pictures exist.
    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

    // By the draw mode; nothing for a mode other than 0, 1 and 2.
    virtual void drawBitmap(CBitmap* bitmap, CDrawContext* context, CRect rect, CPoint offset);

protected:
    CPoint m_bitmapOffset;
    bool m_bTracking = false;
};
