/*
 * Collects an editor's drawn pictures and turns every mismatch with its layout into a line of text
 * in one shared fault list, without stopping at the first. Pictures are stored by id as they are
 * added, and the label and text checks measure where ink would fall without changing a picture.
 * Writing walks the layout's bitmaps, not the stored pictures, so an id that was never drawn shows
 * up there. The generator's exit code comes from the fault list, which must therefore be read
 * after writing.
 */
#include "tools/artwork/ArtworkSet.h"

#include <cstdio>
#include <filesystem>

#include "platform/text.h"

namespace artwork {

using PluginLib::LayoutControl;
using PluginLib::LayoutKind;

plat::Rect paintedRect(const LayoutControl& control) {
    plat::Rect r = toRect(control.rect);
    if (control.kind == LayoutKind::kDisplay) r = {r.left, r.top, r.right + 1, r.bottom + 1};
    return r;
}

// The font's line height, not the text's own ink, is centred vertically, so different texts share
// a baseline. With field 0 to 20, ascent 9 and descent 3, the baseline is 20 - 3 - (20 - 12) / 2 =
// 13. In a field lower than the line, the descent rests on the bottom edge and the excess goes out
// at the top. A text wider than the field sticks out on both sides, which the caller sees as ink
// outside it.
plat::Rect centredTextInk(std::string_view text, const Font& font, const plat::Rect& field) {
    plat::DrawingState s;
    s.textFont = font.family;
    s.textSize = font.size;
    const plat::FontMetrics m = plat::fontMetrics(s);
    const int32_t width = textWidth(text, font);
    const int32_t height = field.height();
    const int32_t baseline = height < m.ascent + m.descent
                                 ? field.bottom - m.descent
                                 : field.bottom - m.descent - (height - m.ascent - m.descent) / 2;
    const int32_t start = (field.right + field.left - width) / 2;
    return inkBox(text, font).offset(start, baseline);
}

namespace {

// Whether a text drawn centred in `field` inks any pixel of `area` (field coordinates).
bool touches(std::string_view text, const Font& font, const plat::Rect& field, const plat::Rect& area) {
    if (area.isEmpty()) return false;
    const plat::Rect ink = centredTextInk(text, font, field);
    const plat::Rect box = inkBox(text, font);
    plat::Port port(field.width(), field.height());
    plat::DrawingState& s = port.state();
    s.textFont = font.family;
    s.textSize = font.size;
    s.textFace = font.bold ? plat::kTextFaceBold : 0;
    // Taking the box's own offset away from the placed ink gives back the pen start and baseline.
    s.pen.location = {ink.left - box.left, ink.top - box.top};
    plat::drawText(port, text);
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            if (port.pixel(x, y) != 0xFFFFFFFFu) return true;
    return false;
}

}  // namespace

const PluginLib::LayoutBitmap* ArtworkSet::find(int id) const {
    for (const auto& b : m_bitmaps)
        if (b.id == id) return &b;
    return nullptr;
}

void ArtworkSet::add(int id, ArtworkCanvas picture) {
    const PluginLib::LayoutBitmap* b = find(id);
    if (b == nullptr) {
        m_faults.push_back("picture " + std::to_string(id) + " is not in the layout");
        return;
    }
    // A picture of the wrong size is still kept, so it gets written and can be inspected. Adding
    // an id again replaces its earlier picture.
    if (picture.width() != b->size.width || picture.height() != b->size.height)
        m_faults.push_back("picture " + std::to_string(id) + " is " + std::to_string(picture.width()) + " x " +
                           std::to_string(picture.height()) + ", the layout wants " + std::to_string(b->size.width) +
                           " x " + std::to_string(b->size.height));
    m_pictures.insert_or_assign(id, std::move(picture));
}

void ArtworkSet::checkLabels(const ArtworkCanvas& canvas, std::span<const LayoutControl> controls, int view) {
    std::vector<std::pair<std::string, plat::Rect>> rects;
    for (const LayoutControl& c : controls) {
        if (c.view != view) continue;
        const plat::Rect r = paintedRect(c);
        if (r.intersected(canvas.bounds()) != r) m_faults.push_back(std::string(c.name) + " leaves its view");
        rects.emplace_back(c.name, r);
    }
    for (std::string& f : canvas.checkLabels(rects)) m_faults.push_back(std::move(f));
}

void ArtworkSet::checkFieldTexts(int id, std::span<const std::string_view> texts, const Font& font,
                                 const plat::Rect& mark) {
    const PluginLib::LayoutBitmap* b = find(id);
    if (b == nullptr) return;
    const plat::Rect field{0, 0, b->size.width, b->size.height};
    // The outermost pixel on each side belongs to the field's edge: in a 60 x 16 field, ink may
    // cover x 1 to 58 and y 1 to 14.
    const plat::Rect inside{1, 1, field.right - 1, field.bottom - 1};
    for (std::string_view t : texts) {
        const plat::Rect ink = centredTextInk(t, font, field);
        const std::string what = "\"" + std::string(t) + "\" on picture " + std::to_string(id);
        if (ink.intersected(inside) != ink) m_faults.push_back(what + " does not fit inside the field");
        if (touches(t, font, field, mark)) m_faults.push_back(what + " touches the field's corner mark");
    }
}

bool ArtworkSet::write(const std::string& folder) {
    std::error_code error;
    // The error is not examined here; a folder that could not be made surfaces as a failed save
    // below.
    std::filesystem::create_directories(folder, error);
    bool ok = true;
    for (const auto& b : m_bitmaps) {
        auto it = m_pictures.find(b.id);
        if (it == m_pictures.end()) {
            m_faults.push_back("picture " + std::to_string(b.id) + " was not drawn");
            ok = false;
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "bmp%05d.png", b.id);
        if (!it->second.save(folder + "/" + name)) {
            m_faults.push_back(std::string("cannot write ") + folder + "/" + name);
            ok = false;
        }
    }
    return ok;
}

int runGenerator(int argc, char** argv, ArtworkSet& set, void (*draw)(ArtworkSet&)) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argc > 0 ? argv[0] : "artwork");
        return 2;
    }
    draw(set);
    // The result can be ignored because each false return also leaves a fault.
    set.write(argv[1]);  // also when faulty, so that the pictures can be looked at
    for (const std::string& f : set.faults()) std::fprintf(stderr, "%s: %s\n", argv[0], f.c_str());
    return set.faults().empty() ? 0 : 1;
}

}  // namespace artwork
