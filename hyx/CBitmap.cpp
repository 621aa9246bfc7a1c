/*
 * Loads a numbered picture and copies parts of it into a drawing context. The constructor tries
 * the bundle's files first and falls back to the resource when they yield no image. The three draw
 * methods differ only in the mode and alpha they pass to copyInto, which does the clipping, the
 * origin shift and the saving of the port's colours. The bundle is consulted only while gBundleRef
 * is set, so bitmaps that live in files must be created after InitMachOLibrary.
 */
#include "hyx/CBitmap.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "hyx/BundleLocation.h"
#include "hyx/CDrawContext.h"
#include "hyx/DrawingScope.h"
#include "platform/image_file.h"
#include "platform/raster.h"
#include "platform/resources.h"

namespace {

constexpr uint32_t kPictType = uint32_t('P') << 24 | uint32_t('I') << 16 | uint32_t('C') << 8 | uint32_t('T');
constexpr const char* kFileTypes[] = {"bmp", "png", "jpg", "pict"};

}  // namespace

CBitmap::CBitmap(long resourceNumber) : m_resourceNumber(int32_t(resourceNumber)), m_transparentColor() {
    if (gBundleRef != nullptr) {
        char name[32];
        // Number 7 becomes "bmp00007"; the type is passed separately.
        std::snprintf(name, sizeof name, "bmp%05d", int(m_resourceNumber));
        std::string path;
        for (const char* type : kFileTypes) {
            path = gBundleRef->resourcePath(name, type);
            if (!path.empty()) break;
        }
        if (path.empty())
            std::fprintf(stderr, "Bitmap Nr.:%d not found.\n", int(m_resourceNumber));
        else
            m_imageWorld = plat::readImageFile(path);
    }
    // Also reached when a file was found but gave no image. The range is tested before the cast to
    // 16 bits, which would otherwise turn 70000 into 4464 and load a different picture.
    if (m_imageWorld == nullptr && m_resourceNumber >= INT16_MIN && m_resourceNumber <= INT16_MAX) {
        // The picture resource holds the picture converted to PNG.
        std::vector<uint8_t> bytes;
        if (plat::loadResource(kPictType, int16_t(m_resourceNumber), bytes))
            m_imageWorld = plat::decodeImage(bytes.data(), bytes.size());
    }
    if (m_imageWorld != nullptr) {
        width = m_imageWorld->width();
        height = m_imageWorld->height();
    }
    m_transparentColor = kTransparentCColor;
}

CBitmap::~CBitmap() = default;

void CBitmap::forget() {
    // The object may be gone when this returns, so a caller must not use it after giving up its
    // own reference.
    if (m_references > 0 && --m_references == 0) delete this;
}

void CBitmap::draw(CDrawContext* context, CRect& rect, const CPoint& offset) {
    copyInto(context, rect, offset, Mode::kCopy, 255);
}

void CBitmap::drawTransparent(CDrawContext* context, CRect& rect, const CPoint& offset) {
    copyInto(context, rect, offset, Mode::kTransparent, 255);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, CRect& rect, const CPoint& offset, unsigned char alpha) {
    copyInto(context, rect, offset, Mode::kBlend, alpha);
}

void CBitmap::copyInto(CDrawContext* context, const CRect& rect, const CPoint& offset, Mode mode, unsigned char alpha) {
    if (context == nullptr) return;
    context->getPort();
    plat::Port* target = context->getBitmap();
    if (m_imageWorld != nullptr && target != nullptr) {
        DrawingScope scope(target, context->getClipRect());
        plat::DrawingState& s = target->state();
        const plat::RGBColor fore = s.foreColor, back = s.backColor;
        const CPoint origin = context->getOriginOffset();
        // The context's origin moves only the destination, not the place read from in the picture:
        // a rect of 10, 10, 50, 50 with origin 100, 20 lands on 110, 30, 150, 70.
        const plat::Rect to{rect.left + origin.h, rect.top + origin.v, rect.right + origin.h, rect.bottom + origin.v};
        const plat::Point from{offset.h, offset.v};
        s.foreColor = plat::kBlackColor;
        s.backColor = plat::kWhiteColor;
        switch (mode) {
            case Mode::kCopy: plat::copyPixels(*m_imageWorld, from, *target, to); break;
            case Mode::kTransparent:
                // The background colour serves as the colour to leave out, widened to 16 bits so
                // that it can be compared with the port's colours. A mask, when present, decides
                // instead.
                CColor2RGBColor(m_transparentColor, s.backColor);
                if (m_maskWorld != nullptr)
                    plat::copyPixelsMasked(*m_imageWorld, *m_maskWorld, from, *target, to);
                else
                    plat::copyPixelsTransparent(*m_imageWorld, from, *target, to, s.backColor);
                break;
            case Mode::kBlend: plat::copyPixelsBlend(*m_imageWorld, from, *target, to, alpha); break;
        }
        // The port is shared with other drawing, so its colours go back to what they were before
        // the copy.
        s.foreColor = fore;
        s.backColor = back;
    }
    // Balances getBitmap, also when there was no picture or no port to draw on.
    context->releaseBitmap();
}
