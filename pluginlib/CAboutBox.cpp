/*
 * Stores two texts with their placement and writes them over the splash picture while the
 * control's value is not 0. The setters go through store(), which fills a fixed buffer, and draw()
 * hands each record to drawText(). A text never stored is skipped, so either may be left out.
 */
#include "pluginlib/CAboutBox.h"

#include <cstring>

#include "hyx/CDrawContext.h"
#include "hyx/CFont.h"

namespace {

constexpr CFont kAboutFont = 3;
constexpr long kAboutFontSize = 10;

}  // namespace

CAboutBox::CAboutBox(const CRect& size, CControlListener* listener, long tag, CBitmap* splash, CRect& splashRect,
                     CPoint& offset)
    : CSplashScreen(size, listener, tag, splash, splashRect, offset) {}

CAboutBox::~CAboutBox() = default;

void CAboutBox::store(Text& into, const char* text, CRect rect, CColor colour, int alignment) {
    into.rect = rect;
    into.colour = colour;
    into.alignment = alignment;
    // A null text still updates rectangle, colour and alignment and marks the record set, so the
    // earlier text is drawn in its new place.
    if (text != nullptr) {
        // At most 127 bytes are taken, which leaves room for the terminator written below; a
        // longer text is cut by bytes, not characters.
        const size_t length = strnlen(text, kTextBytes - 1);
        std::memcpy(into.text, text, length);
        into.text[length] = 0;
    }
    into.set = true;
}

void CAboutBox::setVersionString(const char* text, CRect rect, CColor colour, int alignment) {
    store(m_version, text, rect, colour, alignment);
}

void CAboutBox::setCopyrightString(const char* text, CRect rect, CColor colour, int alignment) {
    store(m_copyright, text, rect, colour, alignment);
}

void CAboutBox::setAboutBoxStrings(const char* copyright, CRect copyrightRect, const char* version, CRect versionRect,
                                   CColor colour, int alignment) {
    setVersionString(version, versionRect, colour, alignment);
    setCopyrightString(copyright, copyrightRect, colour, alignment);
}

void CAboutBox::drawText(CDrawContext* context, const Text& text) {
    if (!text.set) return;
    context->setFontColor(text.colour);
    context->drawString(text.text, text.rect, 0, static_cast<CHoriTxtAlign>(text.alignment));
}

void CAboutBox::draw(CDrawContext* context) {
    if (context == nullptr || getValue() == 0.0f) return;
    // The picture goes first because the texts are drawn on top of it. The font is set once for
    // both, while drawText() sets the colour for each.
    CSplashScreen::draw(context);
    context->setFont(kAboutFont, kAboutFontSize, 0);
    drawText(context, m_copyright);
    drawText(context, m_version);
}
