/*
 * Shows a value as a needle that moves by limited steps. setValue stores the clamped value and
 * marks the meter for drawing; update passes that on to draw, which moves the shown value,
 * computes the tip and copies the finished picture from an offscreen context. The geometry is
 * fixed once, by levelInit.
 */
#include "pluginlib/CMeter.h"

#include <algorithm>
#include <cmath>

#include "hyx/CBitmap.h"
#include "hyx/COffscreenContext.h"

const CColor cNeedleColor = {0, 0, 0, 0};

CMeter::CMeter(CRect& size, CBitmap* picture, CPoint)
    : CControl(size, nullptr, 0, nullptr), m_needleColor(cNeedleColor), m_pPicture(picture),
      m_pTransform(std::make_unique<Transform>(false)) {
    levelInit();
}

CMeter::~CMeter() = default;

void CMeter::levelInit() {
    m_needle[0] = m_needle[1] = CPoint();
    m_fRiseStep = 0.2f;
    m_fFallStep = 0.05f;
    m_fShown = 0.0f;
    calcCenter(0, int(m_size.height() / 2), int(m_size.width() / 2), 0);
    // Must follow calcCenter, which sets the full radius. Only the needle is shortened; the angle
    // range still belongs to the full arc.
    setRadius(0.85f * m_fRadius);
}

void CMeter::calcCenter(int a, int b, int c, int d) {
    const int s = b - d;  // the arc's height
    const int h = c - a;  // half its width
    m_bHasArc = s > 0 && h > 0;
    if (!m_bHasArc) {
        m_fRadius = 0.0f;
        return;
    }
    // A control 100 by 60 arrives with s = 30 and h = 50: 2500 / 30 is 83 in integers, so the
    // radius is 56.5 and the pivot (49, 56).
    const float radius = 0.5f * float(s + h * h / s);
    m_fRadius = radius;
    m_nPivotX = c - 1;
    m_nPivotY = d + int(radius);
    m_needle[1] = CPoint(m_nPivotX, m_nPivotY);
    m_fAngleRange = 2.0f * std::asin(std::clamp(float(m_nPivotX - a) / radius, -1.0f, 1.0f));
    m_pTransform->SetScaling(getMin(), getMax(), 0.0f, 1.0f);
}

void CMeter::setValue(float value) {
    // std::clamp would let NaN through to the needle's position.
    if (std::isnan(value)) return;
    m_value = std::clamp(value, 0.0f, 1.0f);
    m_bRedraw = 1;
    CControl::setDirty(true);
}

void CMeter::update(CDrawContext* context) {
    if (!m_bRedraw) return;
    m_bRedraw = 0;
    draw(context);
}

void CMeter::draw(CDrawContext* context) {
    const long width = m_size.width();
    const long height = m_size.height();
    if (!m_bHasArc) return;
    COffscreenContext offscreen(m_frame, width, height, kBlackCColor);
    const float target = m_pTransform->ProcessSample(m_value);
    if (m_fShown < target)
        m_fShown = std::min(m_fShown + m_fRiseStep, target);
    else
        m_fShown = std::max(m_fShown - m_fFallStep, target);
    if (m_pPicture) {
        CRect all(0, 0, width, height);
        m_pPicture->draw(&offscreen, all, CPoint(0, 0));
    }
    // Shown 0 gives plus half the range, tip to the left; 0.5 points straight up; 1 gives minus
    // half, to the right.
    const double angle = double(m_fAngleRange) * (0.5 - double(m_fShown));
    m_needle[0] = CPoint(m_nPivotX - int(double(m_fRadius) * std::sin(angle)),
                         m_nPivotY - int(double(m_fRadius) * std::cos(angle)));
    offscreen.setFrameColor(m_needleColor);
    offscreen.polyLine(m_needle, 2);
    offscreen.transfert(context, m_size, CPoint(0, 0));
    CControl::setDirty(false);
}
