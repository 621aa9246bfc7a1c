// CKickButton: a momentary button. Its background holds the released picture and, one picture height below
// it, the pressed one. While the left button is held alone the value is the opposite of its value at
// mouse-down as long as the mouse is over the button; on release it always ends at 0, told to the listener.
// A click with a modifier (or a second button) flips the value once and then ends at 0 too. Main thread.
#pragma once

#include "hyx/CControl.h"

class CKickButton : public CControl {
public:
    CKickButton(const CRect& size, CControlListener* listener, long tag, long pictureHeight, CBitmap* background,
                CPoint& offset);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

protected:
    CPoint m_offset;
    long m_pictureHeight;
};
