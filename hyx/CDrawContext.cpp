/*
 * Draws lines, rectangles and text on a window's port for one view or frame. The context keeps its
 * own colours, line style, font, pen position and origin, because other contexts may change the
 * same port in between. Each drawing method therefore gets the port, opens a DrawingScope with the
 * clip rectangle, loads the state it needs and only then draws. Callers' coordinates are shifted
 * by the origin on the way to the port, while the clip rectangle is used unshifted. Without a
 * window there is no port, and only the context's own fields change.
 */
#include "hyx/CDrawContext.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "hyx/CFrame.h"
#include "hyx/DrawingScope.h"
#include "platform/raster.h"
#include "platform/window.h"

namespace {

constexpr uint8_t kSolidPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint8_t kDottedPattern[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
// Text lengths are 16-bit counts in the toolkit.
constexpr size_t kMaxTextBytes = 32767;

plat::RGBColor rgb(const CColor& c) {
    plat::RGBColor out;
    CColor2RGBColor(c, out);
    return out;
}

CPoint plus(const CPoint& p, const CPoint& origin) { return CPoint(p.h + origin.h, p.v + origin.v); }

plat::Point point(const CPoint& p) { return {p.h, p.v}; }

}  // namespace

CDrawContext::CDrawContext(CFrame* frame, void* systemContext, void* window)
    : m_systemContext(systemContext), m_window(static_cast<plat::Window*>(window)), m_frame(frame) {
    m_clipRect = CRect(0, 0, 1000, 1000);
    // With a frame, its view size replaces the 1000 by 1000 default.
    if (m_frame != nullptr) m_frame->getViewSize(m_clipRect);
    m_frameColor = kWhiteCColor;
    m_fillColor = kBlackCColor;
    m_fontColor = kWhiteCColor;
    if (m_systemContext != nullptr) {
        // The three colour setters write the same foreground colour of the port, so the font
        // colour, set last, is the one that remains. Drawing methods load their own colour and do
        // not depend on this.
        setFrameColor(m_frameColor);
        setLineStyle(m_lineStyle);
        setFillColor(m_fillColor);
        setFontColor(m_fontColor);
    }
}

CDrawContext::~CDrawContext() = default;

void CDrawContext::preparePen(plat::DrawingState& s) const {
    s.foreColor = rgb(m_frameColor);
    // Pattern copy: a dotted pen's gaps take the port's background colour.
    s.pen.mode = plat::kModePatternCopy;
    std::memcpy(s.pen.pattern, m_lineStyle == kDottedLine ? kDottedPattern : kSolidPattern, sizeof s.pen.pattern);
}

plat::Port* CDrawContext::getPort() {
    if (m_window == nullptr) return nullptr;
    plat::Port& port = m_window->port();
    // Done once per context, on the first request for the port. It also fills m_fillPattern, so a
    // method must call getPort before it uses that pattern, as fillRect does.
    if (!m_portPrepared) {
        port.state().textMode = plat::kModeSourceOr;
        port.state().pen.mode = plat::kModePatternCopy;
        std::memcpy(m_fillPattern, kSolidPattern, sizeof m_fillPattern);
        m_portPrepared = true;
    }
    return &port;
}

plat::Port* CDrawContext::getBitmap() { return m_window != nullptr ? getPort() : nullptr; }

// Nothing to give back: getBitmap hands out the window's own port, not a separate surface.
void CDrawContext::releaseBitmap() {}

void CDrawContext::moveTo(const CPoint& p) {
    // Kept in port coordinates with the origin already added, so a later change of origin does not
    // move the pen.
    m_penPosition = plus(p, m_originOffset);
    plat::Port* port = getPort();
    if (port != nullptr) port->state().pen.location = point(m_penPosition);
}

void CDrawContext::lineTo(const CPoint& p) {
    const CPoint target = plus(p, m_originOffset);
    const CPoint from = m_penPosition;
    // Stored before the port is checked, so a chain of lines keeps its position even when nothing
    // can be drawn.
    m_penPosition = target;
    plat::Port* port = getPort();
    DrawingScope scope(port, m_clipRect);
    if (port == nullptr) return;
    plat::DrawingState& s = port->state();
    preparePen(s);
    s.pen.location = point(from);
    // Straight lines end one pixel before their target; the pen still goes all the way.
    if (target.v == from.v) {
        // A line from 10 to 20 is drawn to 19, and one from 20 to 10 to 11. A line whose target
        // equals its start draws nothing.
        if (target.h != from.h) plat::lineTo(*port, {target.h > from.h ? target.h - 1 : target.h + 1, target.v});
    } else if (target.h == from.h) {
        plat::lineTo(*port, {target.h, target.v > from.v ? target.v - 1 : target.v + 1});
    } else {
        // A slanted line is drawn to its target itself, without the shortening.
        plat::lineTo(*port, point(target));
    }
    s.pen.location = point(target);
}

// Unlike lineTo, this draws every segment to its full end point and leaves m_penPosition alone, so
// a following lineTo starts where moveTo or lineTo last left the pen. A single point draws no
// segment.
void CDrawContext::polyLine(const CPoint* points, long count) {
    plat::Port* port = getPort();
    DrawingScope scope(port, m_clipRect);
    if (port == nullptr || points == nullptr || count <= 0) return;
    plat::DrawingState& s = port->state();
    preparePen(s);
    s.pen.location = point(plus(points[0], m_originOffset));
    for (long i = 1; i < count; ++i) plat::lineTo(*port, point(plus(points[i], m_originOffset)));
}

void CDrawContext::drawRect(const CRect& r) {
    plat::Port* port = getPort();
    DrawingScope scope(port, m_clipRect);
    if (port == nullptr) return;
    plat::DrawingState& s = port->state();
    preparePen(s);
    // The first corner is repeated to close the outline, which runs through the right and bottom
    // coordinates themselves.
    const CPoint corners[5] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    s.pen.location = point(plus(corners[0], m_originOffset));
    for (int i = 1; i < 5; ++i) plat::lineTo(*port, point(plus(corners[i], m_originOffset)));
}

void CDrawContext::fillRect(const CRect& r) {
    plat::Port* port = getPort();
    DrawingScope scope(port, m_clipRect);
    if (port == nullptr) return;
    port->state().foreColor = rgb(m_fillColor);
    const int32_t h = m_originOffset.h, v = m_originOffset.v;
    // The left and top edges move in by one, so an outline drawn there by drawRect stays visible.
    // A rect of 0, 0, 10, 10 with origin 5, 5 fills 6, 6, 15, 15.
    plat::fillRect(*port, {r.left + h + 1, r.top + v + 1, r.right + h, r.bottom + v}, m_fillPattern);
}

void CDrawContext::setLineStyle(CLineStyle style) {
    // The field is what counts for later lines, since preparePen reloads the port's pattern from
    // it before each stroke.
    m_lineStyle = style;
    plat::Port* port = getPort();
    if (port != nullptr)
        std::memcpy(port->state().pen.pattern, style == kDottedLine ? kDottedPattern : kSolidPattern,
                    sizeof port->state().pen.pattern);
}

void CDrawContext::setFontColor(CColor color) {
    m_fontColor = color;
    if (plat::Port* port = getPort()) port->state().foreColor = rgb(color);
}

void CDrawContext::setFrameColor(CColor color) {
    m_frameColor = color;
    if (plat::Port* port = getPort()) port->state().foreColor = rgb(color);
}

void CDrawContext::setFillColor(CColor color) {
    m_fillColor = color;
    if (plat::Port* port = getPort()) port->state().foreColor = rgb(color);
}

void CDrawContext::setFont(CFont font, long size, long face) {
    // Must precede the table lookup below, which a number of kNumFonts or more would overrun.
    if (font >= kNumFonts) font = 0;
    m_font = font;
    // Size 0 asks for the font's standard size.
    m_fontSize = size != 0 ? size : standardFontSize[font];
    m_fontFace = face;
    plat::Port* port = getPort();
    if (port == nullptr) return;
    plat::DrawingState& s = port->state();
    s.textFace = int16_t(face);
    s.textMode = plat::kModeSourceCopy;
    s.textSize = int16_t(std::clamp<long>(m_fontSize, 0, INT16_MAX));
    s.textFont = fontFamilyOf(font);
    // Measured from the port's state, so the font, size and face must be set first. Without a port
    // the earlier metrics remain.
    m_fontMetrics = plat::fontMetrics(s);
}

void CDrawContext::drawString(const char* text, const CRect& r, short opaque, CHoriTxtAlign align) {
    if (text == nullptr) return;
    // Two rectangles are kept: dest, the whole text box, places the text, while area, its part
    // inside the clip rectangle, limits what is drawn. Laying out in area would shift the text
    // whenever the box is partly clipped.
    const CRect dest = CRect(r).offset(m_originOffset.h, m_originOffset.v);
    CRect area = dest;
    area.bound(m_clipRect);
    if (area.right <= area.left || area.bottom <= area.top) return;

    plat::Port* port = getPort();
    DrawingScope scope(port, m_clipRect);
    if (port == nullptr) return;
    plat::DrawingState& s = port->state();
    // This context's font, whatever another context of the same port chose since.
    s.textFont = fontFamilyOf(m_font);
    s.textSize = int16_t(std::clamp<long>(m_fontSize, 0, INT16_MAX));
    s.textFace = int16_t(m_fontFace);
    s.textMode = opaque != 0 ? plat::kModeSourceCopy : plat::kModeSourceOr;
    s.foreColor = rgb(m_fontColor);
    // The background behind opaque text is the fill colour, not a colour of its own.
    s.backColor = rgb(m_fillColor);

    const std::string_view bytes(text, std::min(std::strlen(text), kMaxTextBytes));
    const long width = plat::textWidth(s, bytes);
    const plat::FontMetrics m = plat::fontMetrics(s);
    const long height = dest.bottom - dest.top;
    // Centres ascent plus descent in the box. With bottom 20, height 20, ascent 9 and descent 3
    // the baseline is 20 - 3 - 4 = 13. In a box too low for the font, the descent stays inside and
    // the top is cut off.
    const long baseline = height < m.ascent + m.descent ? dest.bottom - m.descent
                                                        : dest.bottom - m.descent - (height - m.ascent - m.descent) / 2;
    long start = dest.left;
    if (align == kCenterAlign)
        start = (long(dest.right) + dest.left - width) / 2;
    else if (align == kRightAlign)
        start = dest.right - width;

    // Narrows the scope's clip from the whole clip rectangle to the text box, so long text cannot
    // spill over its neighbours.
    scope.clipTo({area.left, area.top, area.right, area.bottom});
    // Moves only the port's pen; m_penPosition is untouched, so drawing text does not disturb a
    // chain of lineTo calls.
    s.pen.location = {int32_t(start), int32_t(baseline)};
    plat::drawText(*port, bytes);
    // Returns to the mode getPort set at the start, so opaque text does not leave copy mode
    // behind.
    s.textMode = plat::kModeSourceOr;
}
