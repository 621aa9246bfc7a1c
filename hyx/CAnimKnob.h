// CAnimKnob: a knob drawn as a film strip. Its background holds sub-pictures of the picture height stacked from
// the top, the first for the minimum; it turns like CKnob but draws no handle. Main thread.
#pragma once

#include "hyx/CKnob.h"

class CAnimKnob : public CKnob {
public:
    CAnimKnob(const CRect& size, CControlListener* listener, long tag, long subPictures, long pictureHeight,
              CBitmap* background, CPoint& offset);

    void draw(CDrawContext* context) override;

protected:
    long m_subPictures;
    long m_pictureHeight;
};
