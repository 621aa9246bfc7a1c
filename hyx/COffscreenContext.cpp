/*
 * Drawing goes to a port owned by this context, and copyFrom then moves a rectangle of it to the
 * port of another context. The port may be null after construction, so getBitmap and getPort can
 * return null and copyFrom checks for it first.
 */
#include "hyx/COffscreenContext.h"

#include <algorithm>

#include "hyx/DrawingScope.h"
#include "platform/raster.h"
#include "platform/window.h"

COffscreenContext::COffscreenContext(CFrame* frame, long width, long height, CColor background)
    : CDrawContext(frame, nullptr, nullptr), m_height(height), m_width(width), m_backgroundColor(background) {
    // The minimum and maximum keep the edges in order for a negative size: a width of -5 gives
    // left -5 and right 0.
    m_clipRect = CRect(std::min(0L, width), std::min(0L, height), std::max(0L, width), std::max(0L, height));
    if (width > 0 && height > 0 && width <= plat::Window::kMaxSide && height <= plat::Window::kMaxSide)
        m_world = std::make_unique<plat::Port>(int32_t(width), int32_t(height));
    setFillColor(background);
    setFrameColor(background);
    const CRect all(0, 0, width, height);
    fillRect(all);
    drawRect(all);
}

COffscreenContext::~COffscreenContext() = default;

plat::Port* COffscreenContext::getPort() {
    m_portPrepared = true;
    return m_world.get();
}

plat::Port* COffscreenContext::getBitmap() { return m_world.get(); }

void COffscreenContext::releaseBitmap() {}

void COffscreenContext::copyFrom(CDrawContext* dest, CRect r, CPoint offset) {
    if (m_world == nullptr || dest == nullptr) return;
    plat::Port* target = dest->getBitmap();
    if (target != nullptr) {
        DrawingScope scope(target, dest->getClipRect());
        plat::DrawingState& s = target->state();
        const plat::RGBColor fore = s.foreColor, back = s.backColor;
        // The copy runs with black on white; the target's own colours are put back afterwards.
        s.foreColor = plat::kBlackColor;
        s.backColor = plat::kWhiteColor;
        const CPoint origin = dest->getOriginOffset();
        const plat::Rect to{r.left + origin.h, r.top + origin.v, r.right + origin.h, r.bottom + origin.v};
        plat::copyPixels(*m_world, {offset.h, offset.v}, *target, to);
        s.foreColor = fore;
        s.backColor = back;
    }
    // Answers the getBitmap call above, even when that returned null.
    dest->releaseBitmap();
    releaseBitmap();
}
