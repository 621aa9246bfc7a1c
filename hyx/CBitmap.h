// The toolkit's picture: loaded once by number from the plug-in's own bundle (files "bmp%05d" of type bmp,
// png, jpg or pict in its Resources, in that order) or else from the 'PICT' resource of that number in the
// current resource map, kept in a surface of its own and shared between views by reference counting.
//
// Sequence: new CBitmap(id) (one reference, the creator's) -> remember() by each holder -> draw... ->
// forget() by each holder and by the creator; the last forget deletes the bitmap. A bitmap that could not be
// loaded is 0 x 0 and draws nothing. Main (editor) thread only.
#pragma once

#include <memory>

#include "hyx/CColor.h"
#include "hyx/CRect.h"

class CDrawContext;

namespace plat {
class Port;
}

class CBitmap {
public:
    explicit CBitmap(long resourceNumber);
    ~CBitmap();

    void remember() { ++m_references; }
    // Drops one reference; the one that leaves none deletes the bitmap. Nothing happens at count 0.
    void forget();
    long getNbReference() const { return m_references; }

    // Copies the picture's rectangle at `offset` with the size of `rect` into `rect` of the context (plus
    // its origin), clipped to the context's clip rectangle and surface.
    void draw(CDrawContext* context, CRect& rect, const CPoint& offset);
    // As draw, leaving out the transparent colour (through the mask, when the bitmap has one).
    void drawTransparent(CDrawContext* context, CRect& rect, const CPoint& offset);
    // As draw, blended: (picture * alpha + context * (255 - alpha) + 127) / 255 per component.
    void drawAlphaBlend(CDrawContext* context, CRect& rect, const CPoint& offset, unsigned char alpha);

    void setTransparentColor(CColor color) { m_transparentColor = color; }
    CColor getTransparentColor() const { return m_transparentColor; }

    long getResourceId() const { return m_resourceNumber; }
    long getWidth() const { return width; }
    long getHeight() const { return height; }
    // The picture's pixels; null when nothing was loaded.
    const plat::Port* getWorld() const { return m_imageWorld.get(); }

    // Read directly by views and controls that size themselves from the picture.
    int32_t width = 0;
    int32_t height = 0;

private:
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    enum class Mode { kCopy, kTransparent, kBlend };
    void copyInto(CDrawContext* context, const CRect& rect, const CPoint& offset, Mode mode, unsigned char alpha);

    int32_t m_resourceNumber;
    int32_t m_references = 1;
    CColor m_transparentColor;
    std::unique_ptr<plat::Port> m_imageWorld;
    std::unique_ptr<plat::Port> m_maskWorld;  // no loader makes one; a copy that leaves out colours uses it
};
