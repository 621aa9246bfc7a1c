/*
 * Turns a stored value into a lit bar and a peak mark, with all movement worked out at drawing
 * time. setValue only stores the target; draw measures the time since the last draw, lets the peak
 * and the displayed value fall by it, rounds both to whole LEDs and cuts the matching pieces from
 * the pictures. m_oldValue carries the displayed value from one draw to the next, and m_fPeak and
 * m_fHoldTime do the same for the mark.
 */
#include "pluginlib/CVuMeterPH.h"

#include <algorithm>
#include <cmath>

#include "hyx/CBitmap.h"
#include "platform/clock.h"

namespace {

constexpr float kDefaultFall = 0.5f;
constexpr float kDefaultPeakFall = 0.707f;
constexpr float kDefaultHoldLimit = 1.0f;
constexpr float kVisiblePeak = 1e-9f;
constexpr int kPeakPixels = 2;

// Swaps reversed edges, so that width and height are never negative and the offsets in draw count
// from the true left and top.
CRect ordered(const CRect& r) {
    return CRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom));
}

}  // namespace

CVuMeterPH::CVuMeterPH(CRect size, CBitmap* onBitmap, CBitmap* offBitmap, int ledCount, int style)
    : CControl(size, nullptr, 0, nullptr), m_pOnBitmap(onBitmap), m_pOffBitmap(offBitmap), m_nLeds(ledCount),
      m_nMapEntries(ledCount), m_nStyle(style) {
    if (m_pOnBitmap) m_pOnBitmap->remember();
    if (m_pOffBitmap) m_pOffBitmap->remember();
    setDecreaseStepValue(1.0f);
    enablePeakhold(true);
    // A negative LED count is taken as 0, which still leaves one entry in the map. With 4 LEDs the
    // entries are 0, 0.25, 0.5, 0.75 and 1.
    const int32_t n = std::max(m_nLeds, 0);
    m_map.resize(size_t(n) + 1);
    for (int32_t j = 0; j <= n; ++j) {
        const float f = n > 0 ? float(j) / float(n) : 0.0f;
        m_map[size_t(j)] = {f, f};
    }
    m_onRect = m_offRect = m_peakRect = ordered(m_size);
    m_bMapped = false;
    reset();
}

CVuMeterPH::~CVuMeterPH() {
    if (m_pOnBitmap) m_pOnBitmap->forget();
    if (m_pOffBitmap) m_pOffBitmap->forget();
}

void CVuMeterPH::setValue(float value) { storeValue(m_bMapped ? convertSliderValue2UI(value) : value); }

void CVuMeterPH::setDirty(bool state) { m_dirty = state; }

bool CVuMeterPH::isDirty() {
    return CControl::isDirty() || (m_bPeakHold && m_fPeak > kVisiblePeak && m_fPeak > m_oldValue);
}

void CVuMeterPH::setDecreaseStepValue(float step) { m_fDecreaseStep = step; }

void CVuMeterPH::setMap(StVU_Map* map, int count) {
    // The limit keeps the copy inside m_map, which has one entry more than there are LEDs. A count
    // of 0 is accepted and puts an empty map in use, after which draw shows nothing.
    if (map == nullptr || count < 0 || count > m_nLeds) return;
    std::copy_n(map, count, m_map.begin());
    m_nMapEntries = count;
    m_bMapped = true;
}

void CVuMeterPH::setDamping(float fall, float peakFall, float holdLimit) {
    m_fFall = fall > 0 ? fall : kDefaultFall;
    m_fPeakFall = peakFall > 0 ? peakFall : kDefaultPeakFall;
    m_fHoldLimit = holdLimit > 0 ? holdLimit : kDefaultHoldLimit;
}

float CVuMeterPH::convertSliderValue2UI(float value) {
    return PluginLib::vuMapPosition(m_map.data(), m_nMapEntries, value);
}

void CVuMeterPH::reset() {
    m_value = m_oldValue = m_fPeak = m_fHoldTime = 0.0f;
    m_nPreviousClock = plat::clockMilliseconds();
    m_dirty = true;  // shown at the next update
}

void CVuMeterPH::enablePeakhold(bool on) {
    m_bPeakHold = on;
    m_fPeak = 0.0f;
}

float CVuMeterPH::Deltatime() {
    const uint32_t now = plat::clockMilliseconds();
    // The unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms, so 0.032 s.
    const float seconds = float(now - m_nPreviousClock) * fSecondsPerClock;
    m_nPreviousClock = now;
    return seconds;
}

void CVuMeterPH::update(CDrawContext* context) { draw(context); }

void CVuMeterPH::draw(CDrawContext* context) {
    const CRect size = ordered(m_size);
    if (!m_pOnBitmap || m_nLeds <= 0 || size.width() <= 0 || size.height() <= 0) return;
    if (m_bMapped && m_nMapEntries < 1) return;
    const float low = std::min(getMin(), getMax());
    const float high = std::max(getMin(), getMax());
    float v = std::clamp(m_value, low, high);
    // Called once per draw, since each call restarts the measurement. The early returns above come
    // before it, so time spent undrawn counts in the next full draw.
    const float dt = Deltatime();

    if (m_bPeakHold) {
        // The elapsed time is the exponent, so the fall does not depend on the redraw rate: two
        // steps of half a second multiply to the same factor as one of a second. The hold time is
        // tested before this draw's time is added, so the fall begins one draw after the limit is
        // passed.
        if (m_fHoldTime > m_fHoldLimit) m_fPeak *= float(std::pow(double(m_fPeakFall), double(dt)));
        if (m_fPeak < v) {
            m_fPeak = v;
            m_fHoldTime = 0.0f;
        } else {
            m_fHoldTime += dt;
        }
    }
    // A rise is taken at once; a drop is limited to the decayed old value. From 0.8 with a fall of
    // 0.5, half a second gives about 0.57, which is shown even if the new value is 0.2.
    if (v < m_oldValue) v = std::max(v, float(m_oldValue * std::pow(double(m_fFall), double(dt))));
    m_oldValue = v;

    // The lit length in whole LEDs, then in pixels of a picture side.
    const float n = float(m_nLeds);
    // Rounds to the nearest LED, then scales to the side: with 10 LEDs and a side of 120, a
    // fraction of 0.46 gives 5 LEDs and 60 pixels.
    auto pixels = [n](float fraction, long side) {
        const float leds = std::floor(n * fraction + 0.5f);
        return long(std::clamp(leds / n, 0.0f, 1.0f) * float(side));
    };
    // Lengths are measured on the on picture and applied unscaled to the meter's rectangle.
    const long w = m_pOnBitmap->getWidth();
    const long h = m_pOnBitmap->getHeight();
    const float maximum = getMax();
    CPoint onOffset, offOffset, peakOffset;
    m_onRect = m_offRect = m_peakRect = size;
    if (m_nStyle & 1) {
        const long lit = pixels(v, w);
        const long p = pixels(m_fPeak, w);
        m_onRect.right = int32_t(size.left + lit);
        m_offRect.left = int32_t(size.left + lit);
        offOffset = CPoint(lit, 0);
        m_peakRect.left = int32_t(size.left + p - kPeakPixels);
        m_peakRect.right = int32_t(size.left + p);
        peakOffset = CPoint(p - kPeakPixels, 0);
    } else if (m_nStyle & 16) {
        const long u = pixels(maximum - v, w);
        const long q = pixels(maximum - m_fPeak, w);
        m_onRect.left = int32_t(size.left + u);
        onOffset = CPoint(u, 0);
        m_offRect.right = int32_t(size.left + u);
        m_peakRect.left = int32_t(size.left + q);
        m_peakRect.right = int32_t(size.left + q + kPeakPixels);
        peakOffset = CPoint(q, 0);
    } else {
        // Here the unlit part is measured from the top. With a maximum of 1, 4 LEDs and a height
        // of 100, a value of 0.75 gives u = 25: the off piece takes the top 25 pixels, and the on
        // piece starts there with the same offset into its picture.
        const long u = pixels(maximum - v, h);
        const long q = pixels(maximum - m_fPeak, h);
        m_onRect.top = int32_t(size.top + u);
        onOffset = CPoint(0, u);
        m_offRect.bottom = int32_t(size.top + u);
        m_peakRect.top = int32_t(size.top + q);
        m_peakRect.bottom = int32_t(size.top + q + kPeakPixels);
        peakOffset = CPoint(0, q);
    }
    // A mark at either end stays inside the meter, its picture piece moved with it.
    CRect peak = m_peakRect;
    peak.bound(size);
    peakOffset.offset(peak.left - m_peakRect.left, peak.top - m_peakRect.top);

    if (m_pOffBitmap) drawPicture(m_pOffBitmap, context, m_offRect, offOffset);
    drawPicture(m_pOnBitmap, context, m_onRect, onOffset);
    // Drawn last so the mark lies over the unlit part too. A peak that falls by a factor only
    // creeps towards 0, so the threshold decides when it is gone; isDirty uses the same one.
    if (m_fPeak > kVisiblePeak) drawPicture(m_pOnBitmap, context, peak, peakOffset);
}
