// CVuMeter: a level drawn as a row or column of LEDs cut from an "on" and an "off" bitmap. The displayed level
// (kept in the old value) rises to the value at once and falls by at most the decrease step per draw, so the
// meter stays dirty until it shows the value. A meter of no LEDs counts as one LED. No listener, no mouse.
// Main thread.
#pragma once

#include "hyx/CControl.h"

class CVuMeter : public CControl {
public:
    // Style bit 1: horizontal, otherwise vertical. Both bitmaps are remembered (either may be null: without an
    // on bitmap nothing is drawn).
    CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, long ledCount, long style);
    ~CVuMeter() override;

    void draw(CDrawContext* context) override;
    // Only the view's mark: the old value holds the displayed level.
    void setDirty(bool state) override;

    virtual void setDecreaseStepValue(float value);

protected:
    CBitmap* m_onBitmap;
    CBitmap* m_offBitmap;
    long m_ledCount;
    long m_style;
    float m_decreaseStep = 0.1f;
    CRect m_onRect;
    CRect m_offRect;
};
