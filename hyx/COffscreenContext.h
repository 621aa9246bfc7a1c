// A drawing context with a surface of its own: views draw into it first and the result is copied into
// another context in one piece (copyFrom, or its other name transfert). The surface is cleared to the
// background colour at construction. Owned by its creator (plain new/delete); main thread only.
#pragma once

#include <memory>

#include "hyx/CDrawContext.h"

class COffscreenContext : public CDrawContext {
public:
    // A surface of width x height pixels; a size that is 0, negative or too large gives no surface, and then
    // nothing is ever drawn or copied.
    COffscreenContext(CFrame* frame, long width, long height, CColor background);
    ~COffscreenContext() override;

    plat::Port* getBitmap() override;
    void releaseBitmap() override;
    plat::Port* getPort() override;

    // Copies the rectangle of this surface at `offset` with the size of `r` into `r` of `dest` (plus its
    // origin), clipped to `dest`'s clip rectangle and surface.
    void copyFrom(CDrawContext* dest, CRect r, CPoint offset);
    void transfert(CDrawContext* dest, CRect r, CPoint offset) { copyFrom(dest, r, offset); }

    long getWidth() const { return m_width; }
    long getHeight() const { return m_height; }
    CColor getBackgroundColor() const { return m_backgroundColor; }

private:
    long m_height;
    long m_width;
    CColor m_backgroundColor;
    std::unique_ptr<plat::Port> m_world;
};
