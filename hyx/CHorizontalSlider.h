// CHorizontalSlider: a CSlider whose style always has the horizontal bit. Main thread.
#pragma once

#include "hyx/CSlider.h"

class CHorizontalSlider : public CSlider {
public:
    CHorizontalSlider(const CRect& size, CControlListener* listener, long tag, long startPosition, long endPosition,
                      CBitmap* handle, CBitmap* background, CPoint& offset, long style)
        : CSlider(size, listener, tag, startPosition, endPosition, handle, background, offset,
                  style | kSliderHorizontal) {}
};
