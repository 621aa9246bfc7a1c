/*
 * Maps a value to an angle on a circle and back, and uses the two directions to draw the handle
 * and to follow the mouse. Both rest on factors that compute derives from the value limits and the
 * start and range angles, so a change to any of these must be followed by compute. Dragging is
 * either circular, reading the value from the pointer's angle, or linear, counting pixels from the
 * mouse-down point.
 */
#include "hyx/CKnob.h"

#include <cmath>

#include "hyx/AEffGUIEditor.h"
#include "hyx/CBitmap.h"
#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"

namespace {

// A full turn as it is added (float) and as it is compared (double); the two differ in their last bits.
constexpr float kTurnAdded = 6.2831855f;
constexpr double kTurnCompared = 6.283185307179586;

// Corrects by one turn at most, so the angle must lie within a turn of the range 0 to 2 pi.
float wrapped(float angle) {
    if (angle < 0) return angle + kTurnAdded;
    if (angle > kTurnCompared) return angle - kTurnAdded;
    return angle;
}

// Half the handle's width plus a margin of 2, rounded: a handle 10 wide gives 7.
long insetFor(const CBitmap* handle) { return long(handle->width * 0.5 + 2.5); }

}  // namespace

CKnob::CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset)
    : CControl(size, listener, tag, background), m_offset(offset), m_handleColor(kWhiteCColor),
      m_shadowColor(kGreyCColor), m_handle(handle), m_inset(handle ? insetFor(handle) : 3),
      m_radius(float(size.width()) * 0.5f) {
    if (m_handle) m_handle->remember();
    // Start at 225 degrees, lower left, and run 270 degrees clockwise; angles grow anticlockwise,
    // hence the negative range.
    setStartAngle(3.9269907f);
    setRangeAngle(-4.712389f);
}

CKnob::~CKnob() {
    if (m_handle) m_handle->forget();
}

// Solves value = offset + factor * angle so that the start angle gives the minimum. With limits 0
// and 1 and the default angles the factor is about -0.212, the offset 0.833, and half the unused
// arc 0.785.
void CKnob::compute() {
    m_valuePerRadian = (m_max - m_min) / m_rangeAngle;
    m_angleOffsetValue = m_min - m_valuePerRadian * m_startAngle;
    m_halfDeadAngle = (kTurnAdded - std::fabs(m_rangeAngle)) * 0.5f;
    setDirty(true);
}

// False for equal limits, which give a factor of 0, and for a range angle of 0, which gives an
// infinite or undefined one. The conversions must not divide by or multiply with these.
bool CKnob::canTurn() const {
    return m_valuePerRadian != 0.0f && std::isfinite(m_valuePerRadian) && std::isfinite(m_angleOffsetValue);
}

void CKnob::setStartAngle(float value) {
    m_startAngle = value;
    compute();
}

float CKnob::getStartAngle() { return m_startAngle; }

void CKnob::setRangeAngle(float value) {
    m_rangeAngle = value;
    compute();
}

float CKnob::getRangeAngle() { return m_rangeAngle; }

void CKnob::valueToPoint(CPoint& point) {
    const float angle = canTurn() ? (m_value - m_angleOffsetValue) / m_valuePerRadian : m_startAngle;
    const float reach = m_radius - float(m_inset);
    point.h = int32_t(0.5 + m_radius + reach * std::cos(angle));
    point.v = int32_t(0.5 + m_radius - reach * std::sin(angle));
}

float CKnob::valueFromPoint(CPoint& point) {
    if (!canTurn()) return m_min;  // every angle reads as the start
    float alpha = float(std::atan2(m_radius - float(point.v), float(point.h) - m_radius));
    if (alpha < 0) alpha += kTurnAdded;
    alpha -= m_startAngle;
    const float dead = m_halfDeadAngle;
    const float range = m_rangeAngle;
    if (range < 0) {
        // With a negative range the angle is measured from the end, where the value is the
        // maximum. Straight up in the default setting gives beta 2.356, and 1 - 0.212 * 2.356 is
        // 0.5.
        float beta = alpha - range;
        // The unused arc is split in the middle: the half next to the end reads as the maximum,
        // the half next to the start as the minimum.
        if (wrapped(beta) > dead - range) return m_max;
        if (wrapped(beta) > -range) return m_min;
        // Past the tests above the pointer is on the arc, but beta may be a full turn off: 7.0
        // becomes 0.717.
        if (beta > dead - range)
            beta -= kTurnAdded;
        else if (beta < -dead)
            beta += kTurnAdded;
        return m_max + m_valuePerRadian * beta;
    }
    // The same split for a positive range, with the angle measured from the start and the minimum.
    if (wrapped(alpha) > range + dead) return m_min;
    if (wrapped(alpha) > range) return m_max;
    if (alpha > range + dead)
        alpha -= kTurnAdded;
    else if (alpha < -dead)
        alpha += kTurnAdded;
    return m_min + m_valuePerRadian * alpha;
}

void CKnob::setInsetValue(long value) { m_inset = value; }

void CKnob::setColorShadowHandle(CColor color) {
    m_shadowColor = color;
    setDirty(true);
}

void CKnob::setColorHandle(CColor color) {
    m_handleColor = color;
    setDirty(true);
}

// Null leaves the inset unchanged and makes drawHandle fall back to a line.
void CKnob::setHandleBitmap(CBitmap* bitmap) {
    if (m_handle) m_handle->forget();
    m_handle = nullptr;
    if (bitmap) {
        m_handle = bitmap;
        m_handle->remember();
        m_inset = insetFor(bitmap);
    }
}

void CKnob::setZoomFactor(float value) { m_zoomFactor = value; }
float CKnob::getZoomFactor() { return m_zoomFactor; }

void CKnob::draw(CDrawContext* context) {
    drawBackground(context, m_offset);
    drawHandle(context);
    setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context) {
    CPoint p;
    valueToPoint(p);
    if (m_handle) {
        const int32_t w = m_handle->width, h = m_handle->height;
        CRect where(m_size.left + p.h - w / 2, m_size.top + p.v - h / 2, 0, 0);
        where.right = where.left + w;
        where.bottom = where.top + h;
        m_handle->drawTransparent(context, where, CPoint(0, 0));
        return;
    }
    // Without a bitmap the handle is two lines, the shadow first and the handle colour over it,
    // one pixel right and up.
    const CPoint centre(m_size.left + m_size.width() / 2 - 1, m_size.top + m_size.height() / 2);
    const CPoint start(m_size.left + p.h - 1, m_size.top + p.v);
    context->setFrameColor(m_shadowColor);
    context->moveTo(start);
    context->lineTo(centre);
    context->setFrameColor(m_handleColor);
    context->moveTo(CPoint(start.h + 1, start.v - 1));
    context->lineTo(CPoint(centre.h + 1, centre.v - 1));
}

void CKnob::mouse(CDrawContext* context, CPoint& where) {
    if (!getMouseEnabled()) return;
    long buttons = context->getMouseButtons();
    if (!(buttons & kMouseLeft)) return;
    if (commandClickRestoresDefault(context, buttons)) return;
    if (!canTurn() || m_max == m_min) return;  // nothing to turn through

    const long knobMode = m_frame ? m_frame->getKnobMode() : AEffGUIEditor::knobMode;
    const bool option = (buttons & kOptionKey) != 0;
    // Knob mode 2 drags linearly and the others circularly; the option key swaps the two for this
    // drag, as read at mouse-down.
    const bool linear = knobMode == 2 ? !option : option;
    const float range = m_max - m_min;
    // A full sweep takes 200 pixels; with shift held it takes the zoom factor times as many.
    auto stepFor = [&](long state) { return range / ((state & kShiftKey) ? 200.0f * m_zoomFactor : 200.0f); };

    const CPoint anchor = where;
    float base = m_value;
    float step = stepFor(buttons);
    long previous = buttons;
    float reference = 0.0f;
    const float halfRange = range * 0.5f;
    if (!linear) {
        CPoint inside(where.h - m_size.left, where.v - m_size.top);
        reference = valueFromPoint(inside);
    }

    if (m_frame) {
        m_frame->beginEdit(tag);
        // As the edit view the knob is first to be offered key presses, until the next click in
        // the frame.
        m_frame->setEditView(this);
    }
    CPoint last(-1, -1);
    do {
        buttons = context->getMouseButtons();
        if (where != last) {
            last = where;
            if (linear) {
                // Moving right and moving up both raise the value, measured from the mouse-down
                // point and not from the last position.
                const float d = float((where.h - anchor.h) + (anchor.v - where.v));
                if (buttons != previous) {
                    const float newStep = stepFor(buttons);
                    // Moves the base so the value does not jump when shift changes. At d = 50 and
                    // base 0.2, going from step 0.005 to 0.0005 makes the base 0.425, and both
                    // give 0.45.
                    base += d * (step - newStep);
                    step = newStep;
                    previous = buttons;
                }
                storeValue(base + d * step);
                bounceValue();
            } else {
                CPoint inside(where.h - m_size.left, where.v - m_size.top);
                const float v = valueFromPoint(inside);
                // A jump of more than half the range means the pointer crossed the unused arc, so
                // the value stays at the end it came from. From 0.95 to 0.1 gives the maximum; the
                // reference remains 0.95, so the knob is pinned until the pointer comes back.
                if (reference - v > halfRange) {
                    m_value = m_max;
                } else if (v - reference > halfRange) {
                    m_value = m_min;
                } else {
                    storeValue(v);
                    reference = v;
                }
            }
            notifyIfDirty(context);
        }
        context->getMouseLocation(where);
        doIdleStuff();
    } while (buttons & kMouseLeft);
    if (m_frame) m_frame->endEdit(tag);
}

long CKnob::onKeyDown(HyxKeyCode& key) { return stepByKey(key); }

bool CKnob::onWheel(CDrawContext* context, const CPoint&, float distance) { return stepByWheel(context, distance); }
