// CVuMeterPH: a bar meter cut from a lit ("on") and an unlit ("off") picture, with a display that rises at once
// and falls by a factor per second, a peak mark (two pixels) that holds for a while and then falls, and an
// optional value map from signal values to bar fractions (StVU_Map). The bar fills from the left (style bit 0),
// from the right (bit 4) or from the bottom, in whole LEDs of n per bar.
//
// Driven by setValue (the editor's parameter updates) and redrawn at every update pass; time comes from the
// platform's millisecond clock, so the fall follows the clock, not the idle rate. No mouse, no listener.
// Main (editor) thread.
#pragma once

#include <vector>

#include "hyx/CControl.h"
#include "pluginlib/StVU_Map.h"

class CVuMeterPH : public CControl {
public:
    static constexpr float fSecondsPerClock = 0.001f;  // the platform clock counts milliseconds

    // Both pictures are remembered. The map starts as the identity of n + 1 entries, unused.
    CVuMeterPH(CRect size, CBitmap* onBitmap, CBitmap* offBitmap, int ledCount, int style);
    ~CVuMeterPH() override;

    // Nothing without an on picture, LEDs, a size, or entries in a map in use.
    void draw(CDrawContext* context) override;
    void update(CDrawContext* context) override;  // always draws
    // Stores the value, mapped when a map is in use; no clamping.
    void setValue(float value) override;
    // The mark only: the old value holds what is displayed, which the fall starts from.
    void setDirty(bool state) override;
    // Also while the peak mark stands above the display, so that it falls on screen.
    bool isDirty() override;

    virtual void setDecreaseStepValue(float step);  // kept; the drawing falls by time instead
    // Takes `count` entries ordered by decreasing value; nothing when there are more than LEDs.
    virtual void setMap(StVU_Map* map, int count);
    // Fall and peak fall per second, and the hold time in seconds; a value of 0 or less takes its default.
    virtual void setDamping(float fall, float peakFall, float holdLimit);
    virtual float convertSliderValue2UI(float value);
    virtual void reset();  // value, display, peak and hold time 0; the clock starts now
    virtual void enablePeakhold(bool on);
    virtual float Deltatime();  // seconds since the last call

    float getPeak() const { return m_fPeak; }

protected:
    CBitmap* m_pOnBitmap;
    CBitmap* m_pOffBitmap;
    uint32_t m_nPreviousClock = 0;
    int32_t m_nLeds;
    int32_t m_nMapEntries;
    int32_t m_nStyle;
    float m_fDecreaseStep = 1.0f;
    float m_fPeak = 0.0f;
    float m_fHoldTime = 0.0f;
    bool m_bPeakHold = true;
    bool m_bMapped = false;
    float m_fHoldLimit = 1.0f;
    float m_fFall = 0.5f;
    float m_fPeakFall = 0.707f;
    std::vector<StVU_Map> m_map;
    CRect m_onRect;
    CRect m_offRect;
    CRect m_peakRect;
};
