// CMovieBitmap: shows the sub-picture of a vertical film strip (its background) that matches its value, the
// first for 0 and below, the last for 1 and above (a value above 1 is stored as 1). No mouse. Main thread.
#pragma once

#include "hyx/CControl.h"

class CMovieBitmap : public CControl {
public:
    CMovieBitmap(const CRect& size, CControlListener* listener, long tag, long subPictures, long pictureHeight,
                 CBitmap* background, CPoint& offset);

    void draw(CDrawContext* context) override;

protected:
    CPoint m_offset;
    long m_subPictures;
    long m_pictureHeight;
};
