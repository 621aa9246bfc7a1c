// CMeter: an analog meter, a needle drawn over a picture. The needle turns about a pivot below the control on
// the circle through the control's bottom corners and the middle of its top edge, from the left end (0) to the
// right end (1); each draw moves it a fixed step towards the value (0.2 up, 0.05 down), independent of time,
// so it eases while the editor keeps setting values. A control lower than 2 or narrower than 2 pixels has no
// arc and draws nothing. No mouse, no listener. Main (editor) thread.
#pragma once

#include <memory>

#include "hyx/CColor.h"
#include "hyx/CControl.h"
#include "pluginlib/Transform.h"

extern const CColor cNeedleColor;

class CMeter : public CControl {
public:
    // The picture is not remembered: it must outlive the meter. The offset is not used.
    CMeter(CRect& size, CBitmap* picture, CPoint offset);
    ~CMeter() override;

    void draw(CDrawContext* context) override;
    void update(CDrawContext* context) override;  // draws when a value came since the last draw
    // Stores the value clamped to 0..1 and asks for a draw.
    void setValue(float value) override;

    void setNeedleColor(CColor color) { m_needleColor = color; }
    void levelInit();
    // The arc through (a, b) and (c, d) with its top at (c, d): its radius, pivot and angle range.
    void calcCenter(int a, int b, int c, int d);
    void setRadius(float radius) { m_fRadius = radius; }

    float getShownValue() const { return m_fShown; }
    float getRadius() const { return m_fRadius; }
    float getAngleRange() const { return m_fAngleRange; }
    CPoint getPivot() const { return CPoint(m_nPivotX, m_nPivotY); }
    CPoint getTip() const { return m_needle[0]; }

protected:
    int32_t m_bRedraw = 0;
    CPoint m_needle[2];  // tip, pivot
    float m_fRiseStep = 0.2f;
    float m_fFallStep = 0.05f;
    float m_fAngleRange = 0.0f;
    float m_fShown = 0.0f;
    float m_fRadius = 0.0f;
    int32_t m_nPivotX = 0;
    int32_t m_nPivotY = 0;
    CColor m_needleColor;
    CBitmap* m_pPicture;
    std::unique_ptr<Transform> m_pTransform;
    bool m_bHasArc = false;
};
