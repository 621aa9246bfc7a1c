/*
 * Turns a control's value into text and paints it in layers. draw picks the conversion and hands
 * the finished buffer to drawText, which takes whatever string and bitmap it is given, so derived
 * controls can show text of their own through it. Setters that mark the control dirty compare with
 * the old setting first, so repeating a setting asks for no redraw.
 */
#include "hyx/CParamDisplay.h"

#include <cstdio>

#include "hyx/CBitmap.h"
#include "hyx/CDrawContext.h"

namespace {

bool differsInColour(const CColor& a, const CColor& b) {
    return a.red != b.red || a.green != b.green || a.blue != b.blue;
}

}  // namespace

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, long style)
    : CControl(size, nullptr, 0, background), m_style(style) {
    // A display that draws nothing starts without a pending redraw.
    if (m_style & kNoDrawStyle) setDirty(false);
}

CParamDisplay::~CParamDisplay() = default;

void CParamDisplay::setFont(CFont fontID) {
    if (fontID != m_fontID) setDirty(true);
    m_fontID = fontID;
}

void CParamDisplay::setFontColor(CColor color) {
    if (differsInColour(color, m_fontColor)) setDirty(true);
    m_fontColor = color;
}

void CParamDisplay::setBackColor(CColor color) {
    if (differsInColour(color, m_backColor)) setDirty(true);
    m_backColor = color;
}

void CParamDisplay::setFrameColor(CColor color) {
    if (differsInColour(color, m_frameColor)) setDirty(true);
    m_frameColor = color;
}

void CParamDisplay::setShadowColor(CColor color) {
    if (differsInColour(color, m_shadowColor)) setDirty(true);
    m_shadowColor = color;
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign hAlign) {
    if (hAlign != m_horiTxtAlign) setDirty(true);
    m_horiTxtAlign = hAlign;
}

void CParamDisplay::setBackOffset(CPoint& offset) { m_backOffset = offset; }

void CParamDisplay::setStringConvert(StringConvert convert) { m_stringConvert = convert; }

// draw asks this conversion first, so while it is set the one without user data is not called;
// passing null here lets the other take over.
void CParamDisplay::setStringConvert(StringConvertWithData convert, void* userData) {
    m_stringConvert2 = convert;
    m_userData = userData;
}

void CParamDisplay::setString2FloatConvert(String2FloatConvert convert) { m_string2FloatConvert = convert; }

void CParamDisplay::setStyle(long style) {
    if (style != m_style) setDirty(true);
    m_style = style;
}

void CParamDisplay::setTxtFace(CTxtFace txtFace) {
    if (txtFace != m_txtFace) setDirty(true);
    m_txtFace = txtFace;
}

void CParamDisplay::setTextTransparency(bool state) { m_textTransparency = state; }

void CParamDisplay::draw(CDrawContext* context) {
    char string[kTextBytes] = {};
    if (m_stringConvert2)
        m_stringConvert2(m_value, string, m_userData);
    else if (m_stringConvert)
        m_stringConvert(m_value, string);
    else
        std::snprintf(string, sizeof string, "%2.2f", double(m_value));
    // The callbacks get no buffer length, so the last byte is forced to zero: text that filled all
    // 256 bytes is cut to 255.
    endText(string);
    drawText(context, string);
}

void CParamDisplay::drawText(CDrawContext* context, char* string, CBitmap* background) {
    // The mark is cleared before the early return, so a display with kNoDrawStyle does not stay
    // dirty.
    setDirty(false);
    if (m_style & kNoDrawStyle) return;

    const bool threeD = (m_style & (k3DIn | k3DOut)) != 0;
    if (CBitmap* picture = background ? background : m_background) {
        drawPicture(picture, context, m_size, m_backOffset);
    } else if (!getTransparency()) {
        context->setFillColor(m_backColor);
        context->fillRect(m_size);
        // With a 3-D style the plain outline is left out, because the two line pairs below take
        // its place.
        if (!threeD) {
            context->setFrameColor(m_frameColor);
            context->drawRect(m_size);
        }
    }

    // When both 3-D bits are set, k3DIn decides the colours.
    if (threeD) {
        // Top and left first, then bottom and right, each pair in its own colour.
        context->setFrameColor((m_style & k3DIn) ? m_backColor : m_frameColor);
        context->moveTo(CPoint(m_size.left, m_size.bottom));
        context->lineTo(CPoint(m_size.left, m_size.top));
        context->lineTo(CPoint(m_size.right + 1, m_size.top));
        context->setFrameColor((m_style & k3DIn) ? m_frameColor : m_backColor);
        context->moveTo(CPoint(m_size.right, m_size.top + 1));
        context->lineTo(CPoint(m_size.right, m_size.bottom));
        context->lineTo(CPoint(m_size.left, m_size.bottom));
    }

    if (m_style & kNoTextStyle) return;
    context->setFont(m_fontID, 0, m_txtFace);
    const short opaque = m_textTransparency ? 0 : 1;
    if (m_style & kShadowText) {
        // The offset goes to a copy, so m_size stays put for the text itself: a control at 10, 10,
        // 60, 30 has its shadow text in 11, 11, 61, 31.
        CRect shadow(m_size);
        shadow.offset(1, 1);
        context->setFontColor(m_shadowColor);
        context->drawString(string, shadow, opaque, m_horiTxtAlign);
    }
    context->setFontColor(m_fontColor);
    context->drawString(string, m_size, opaque, m_horiTxtAlign);
}
