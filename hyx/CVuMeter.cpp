/*
 * Shows a level as a bar of whole steps, the lit part taken from one bitmap and the rest from the
 * other, meeting at a common edge. The shown level rises at once but falls by at most one decrease
 * step per draw, so the speed of the fall depends on how often it is drawn.
 */
#include "hyx/CVuMeter.h"

#include "hyx/CBitmap.h"

namespace {

CRect normalised(const CRect& r) {
    CRect n = r;
    if (n.left > n.right) std::swap(n.left, n.right);
    if (n.top > n.bottom) std::swap(n.top, n.bottom);
    return n;
}

}  // namespace

CVuMeter::CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, long ledCount, long style)
    : CControl(size, nullptr, 0, nullptr), m_onBitmap(onBitmap), m_offBitmap(offBitmap),
      m_ledCount(ledCount > 0 ? ledCount : 1), m_style(style), m_onRect(normalised(size)), m_offRect(normalised(size)) {
    if (m_onBitmap) m_onBitmap->remember();
    if (m_offBitmap) m_offBitmap->remember();
    setDecreaseStepValue(0.1f);
}

CVuMeter::~CVuMeter() {
    if (m_onBitmap) m_onBitmap->forget();
    if (m_offBitmap) m_offBitmap->forget();
}

void CVuMeter::setDirty(bool state) { CView::setDirty(state); }

void CVuMeter::setDecreaseStepValue(float value) { m_decreaseStep = value; }

void CVuMeter::draw(CDrawContext* context) {
    if (!m_onBitmap) return;
    bounceValue();
    float level = m_oldValue - m_decreaseStep;
    // With 0.8 shown and a step of 0.1, a value of 0.3 gives 0.7, while a value of 0.75 gives
    // 0.75.
    if (level < m_value) level = m_value;
    m_oldValue = level;

    const float count = float(m_ledCount);
    if (m_style & 1) {
        // Rounded to whole steps: 10 steps at level 0.64 light 6, which is 120 pixels of a bitmap
        // 200 wide.
        const long lit = long(count * level + 0.5f);
        const int32_t w = int32_t(float(lit) / count * float(m_onBitmap->width));
        m_onRect = m_size;
        m_onRect.right = m_size.left + w;
        m_offRect = m_size;
        m_offRect.left = m_size.left + w;
        drawPicture(m_offBitmap, context, m_offRect, CPoint(w, 0));
        drawPicture(m_onBitmap, context, m_onRect, CPoint(0, 0));
    } else {
        // Counts the dark steps from the top: with a maximum of 1, level 0.64 leaves 4 of 10 dark,
        // or 40 rows of 100. The lit picture is then read from row 40, so it stays in place as the
        // level moves.
        const long dark = long(count * (m_max - level) + 0.5f);
        const int32_t h = int32_t(float(dark) / count * float(m_onBitmap->height));
        m_offRect = m_size;
        m_offRect.bottom = m_size.top + h;
        m_onRect = m_size;
        m_onRect.top = m_size.top + h;
        drawPicture(m_offBitmap, context, m_offRect, CPoint(0, 0));
        drawPicture(m_onBitmap, context, m_onRect, CPoint(0, h));
    }
}
