// CButtonOnOff: a toggle of two pictures, the background for value 0 and the handle for any other value. A
// click flips it between 0 and 1 (a value whose integer part is not 0 counts as on) and tells the listener at
// once. CButtonKick is its momentary sibling. Main (editor) thread.
#pragma once

#include "hyx/CControl.h"

class CButtonOnOff : public CControl {
public:
    // Both pictures are remembered; the background is shown from `offset`, the handle from (0, 0).
    CButtonOnOff(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
                 CPoint& offset);
    ~CButtonOnOff() override;

    // Nothing (and the control stays dirty) unless both pictures exist.
    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

protected:
    void tellListener(CDrawContext* context);

    CPoint m_backgroundOffset;
    CBitmap* m_handle;
};
