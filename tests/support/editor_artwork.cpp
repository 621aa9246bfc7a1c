/*
 * Loads an editor's numbered pictures, checks the layout of its controls against them and composes
 * a preview image. EditorPictures is the source for both uses: control_rect takes button and
 * rocker sizes from it for layout_faults, and EditorPreview copies its pixels into an offscreen
 * context. Drawing calls build up in that context in call order, later ones over earlier ones,
 * until save writes it out.
 */
#include "tests/support/editor_artwork.h"

#include <cstdio>

#include "hyx/COffscreenContext.h"
#include "platform/image_file.h"
#include "platform/raster.h"
#include "tests/support/pixels.h"

namespace PluginLib {

std::ostream& operator<<(std::ostream& os, const LayoutSize& s) { return os << s.width << " x " << s.height; }
std::ostream& operator<<(std::ostream& os, const LayoutRect& r) {
    return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

}  // namespace PluginLib

namespace ossra::test {

using PluginLib::LayoutControl;
using PluginLib::LayoutKind;
using PluginLib::LayoutRect;
using PluginLib::LayoutSize;

EditorPictures::EditorPictures(const std::string& bundle, int first, int last) : m_first(first) {
    for (int id = first; id <= last; ++id) {
        char name[32];
        std::snprintf(name, sizeof name, "bmp%05d.png", id);
        // A picture that cannot be read still takes its slot as null, because get finds a picture
        // by its distance from m_first. With a first id of 100, id 103 is always slot 3.
        m_pictures.push_back(plat::readImageFile(bundle + "/Contents/Resources/" + name));
    }
}

EditorPictures::~EditorPictures() = default;

const plat::Port* EditorPictures::get(int id) const {
    const int i = id - m_first;
    return i >= 0 && i < int(m_pictures.size()) ? m_pictures[size_t(i)].get() : nullptr;
}

LayoutSize EditorPictures::size(int id) const {
    const plat::Port* p = get(id);
    return p != nullptr ? LayoutSize{p->width(), p->height()} : LayoutSize{};
}

std::vector<int> EditorPictures::missing() const {
    std::vector<int> ids;
    for (size_t i = 0; i < m_pictures.size(); ++i)
        if (m_pictures[i] == nullptr) ids.push_back(m_first + int(i));
    return ids;
}

int image_count(LayoutKind kind) { return kind == LayoutKind::kOnOffButton ? 2 : kind == LayoutKind::kRocker ? 3 : 1; }

// Buttons and rockers ignore the right and bottom of their layout rectangle. The images are
// stacked vertically, so a button picture 30 wide and 40 high gives a rectangle 30 by 20. With the
// picture missing the size is 0 x 0 and the rectangle is empty.
LayoutRect control_rect(const EditorPictures& pictures, const LayoutControl& control) {
    const LayoutRect& r = control.rect;
    switch (control.kind) {
        case LayoutKind::kOnOffButton:
        case LayoutKind::kRocker: {
            const LayoutSize s = pictures.size(control.bitmap);
            return {r.left, r.top, r.left + s.width, r.top + s.height / image_count(control.kind)};
        }
        case LayoutKind::kDisplay: return {r.left, r.top, r.right + 1, r.bottom + 1};
        default: return r;
    }
}

std::vector<std::string> layout_faults(const EditorPictures& pictures, std::span<const LayoutControl> controls,
                                       int view, LayoutSize viewSize) {
    std::vector<std::string> faults;
    const LayoutRect bounds{0, 0, viewSize.width, viewSize.height};
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].view != view) continue;
        const LayoutRect a = control_rect(pictures, controls[i]);
        if (!bounds.contains(a)) faults.push_back(std::string(controls[i].name) + " leaves its view");
        // Starting after i compares each pair once and never a control with itself.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[j].view != view) continue;
            // The pages share one place and show one at a time.
            if (controls[i].kind == LayoutKind::kPage && controls[j].kind == LayoutKind::kPage) continue;
            if (a.overlaps(control_rect(pictures, controls[j])))
                faults.push_back(std::string(controls[i].name) + " overlaps " + controls[j].name);
        }
    }
    return faults;
}

// The pictures are kept by reference and must outlive the preview. The background sets the size of
// the context and is drawn first, so everything later lands on top of it.
EditorPreview::EditorPreview(const EditorPictures& pictures, int backgroundId) : m_pictures(pictures) {
    const LayoutSize s = pictures.size(backgroundId);
    m_context = std::make_unique<COffscreenContext>(nullptr, s.width, s.height, kBlackCColor);
    picture(backgroundId, {0, 0, s.width, s.height});
}

// Defined here because the header only forward-declares COffscreenContext, and unique_ptr needs
// the complete type to delete it.
EditorPreview::~EditorPreview() = default;

void EditorPreview::picture(int id, const LayoutRect& rect, int image) {
    const plat::Port* p = m_pictures.get(id);
    plat::Port* port = m_context->getPort();
    if (p == nullptr || port == nullptr) return;
    // copyPixels writes straight to the port and bypasses the context's origin offset, so the page
    // origin is added by hand.
    const LayoutRect to = rect.offset(m_origin.x, m_origin.y);
    // The source row follows from the height of the target: with a rectangle 20 high, image 1
    // starts at row 20. The rectangle must therefore be exactly one image high.
    plat::copyPixels(*p, {0, image * rect.height()}, *port, {to.left, to.top, to.right, to.bottom});
}

void EditorPreview::text(const char* text, const LayoutRect& rect, CFont font, CColor colour, CHoriTxtAlign align,
                         long size) {
    m_context->setOriginOffset(CPoint(m_origin.x, m_origin.y));
    m_context->setFont(font, size, 0);
    m_context->setFontColor(colour);
    m_context->drawString(text, CRect(rect.left, rect.top, rect.right, rect.bottom), 0, align);
    // The offset is put back to zero so that it does not carry over into later drawing in the
    // shared context.
    m_context->setOriginOffset(CPoint(0, 0));
}

void EditorPreview::display(const char* text, const LayoutRect& rect) {
    m_context->setOriginOffset(CPoint(m_origin.x, m_origin.y));
    const CRect r(rect.left, rect.top, rect.right, rect.bottom);
    m_context->setFillColor(kBlackCColor);
    m_context->fillRect(r);
    m_context->setFrameColor(kBlackCColor);
    m_context->drawRect(r);
    m_context->setOriginOffset(CPoint(0, 0));
    // The parameter named text hides the method, hence the explicit this. The method sets the
    // origin offset itself, so it was reset before the call.
    this->text(text, rect, 6, kWhiteCColor);
}

std::string EditorPreview::save(const std::string& name, int zoom) {
    const plat::Port& port = *m_context->getPort();
    const std::string path = write_snapshot(port, name);
    plat::Port large(port.width() * zoom, port.height() * zoom);
    for (int32_t y = 0; y < large.height(); ++y) {
        for (int32_t x = 0; x < large.width(); ++x) {
            // Integer division repeats each source pixel as a zoom by zoom square: at zoom 3,
            // columns 0 to 2 all read source column 0. This keeps the edges sharp for judging
            // single pixels.
            const uint32_t p = port.pixel(x / zoom, y / zoom);
            uint8_t* q = large.pixels() + (size_t(y) * size_t(large.width()) + size_t(x)) * plat::Port::kBytesPerPixel;
            // The top byte of the pixel value goes first in memory. The fourth byte is forced to
            // 0xFF instead of being copied, so the enlarged picture does not carry over that byte
            // of the source.
            q[0] = uint8_t(p >> 24), q[1] = uint8_t(p >> 16), q[2] = uint8_t(p >> 8), q[3] = 0xFF;
        }
    }
    write_snapshot(large, name + "_x" + std::to_string(zoom));
    return path;
}

}  // namespace ossra::test
