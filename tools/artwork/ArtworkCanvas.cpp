/*
 * Draws into one port along two routes. Solid fills, lines and text set the port's state and call
 * the platform's drawing routines, while blended and rounded shapes work out an alpha for each
 * pixel and pass it to blendPixel, which clips it and mixes it with what is there. Text is
 * measured by drawing it on a scratch port, and label keeps the resulting ink box for checkLabels.
 * Later shapes cover or blend over earlier ones, so the order of calls matters.
 */
#include "tools/artwork/ArtworkCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/image_file.h"
#include "platform/raster.h"
#include "platform/text.h"

namespace artwork {
namespace {

constexpr uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// 257 spreads 0..255 over 0..65535 exactly: 255 * 257 = 65535.
plat::RGBColor rgb(Color c) { return {uint16_t(c.r * 257), uint16_t(c.g * 257), uint16_t(c.b * 257)}; }

void applyFont(plat::DrawingState& s, const Font& font, Color c) {
    s.textFont = font.family;
    s.textSize = font.size;
    s.textFace = font.bold ? plat::kTextFaceBold : 0;
    s.textMode = plat::kModeSourceOr;
    s.foreColor = rgb(c);
}

// Signed distance from the pixel centre (x, y) to the edge of a rounded rectangle (negative inside).
double roundedDistance(const plat::Rect& r, int radius, int32_t x, int32_t y) {
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    // Distances are taken from the inner rectangle whose corners are the centres of the corner
    // circles. For a 10 by 10 rectangle at (0, 0) with radius 3, pixel (1, 0) has qx = 1.5, qy =
    // 2.5 and a distance of 2.92 - 3 = -0.08.
    const double qx = std::abs(x + 0.5 - cx) - (r.width() / 2.0 - radius);
    const double qy = std::abs(y + 0.5 - cy) - (r.height() / 2.0 - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// A ramp one pixel wide: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. Straight edges on whole
// coordinates therefore stay sharp, and only the corners are softened.
double coverage(double distance) { return std::clamp(0.5 - distance, 0.0, 1.0); }

}  // namespace

Color mix(Color a, Color b, double t) {
    auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0))); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

plat::Rect toRect(const PluginLib::LayoutRect& r) { return {r.left, r.top, r.right, r.bottom}; }

plat::Rect inkBox(std::string_view text, const Font& font) {
    plat::DrawingState s;
    applyFont(s, font, {});
    const plat::FontMetrics m = plat::fontMetrics(s);
    // A margin for glyphs that reach outside their advance width or the font's ascent and descent.
    const int32_t pad = font.size;
    const int32_t width = plat::textWidth(s, text) + 2 * pad;
    const int32_t height = m.ascent + m.descent + 2 * pad;
    plat::Port scratch(width, height);
    scratch.state() = s;
    scratch.state().pen.location = {pad, pad + m.ascent};
    plat::drawText(scratch, text);
    plat::Rect ink;
    // Counts each pixel that is not opaque white, softened glyph edges included; this relies on a
    // new port starting out white.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (scratch.pixel(x, y) != 0xFFFFFFFFu) ink = ink.united({x, y, x + 1, y + 1});
    // Moves the box from scratch coordinates to a pen at (0, 0), so parts above the baseline have
    // negative y.
    return ink.offset(-pad, -(pad + m.ascent));
}

int32_t textWidth(std::string_view text, const Font& font) {
    plat::DrawingState s;
    applyFont(s, font, {});
    return plat::textWidth(s, text);
}

int32_t centredBaseline(const plat::Rect& box, const Font& font) {
    // Rows above the baseline are negative, hence the sign. With top 0, height 20 and capitals 7
    // high, the baseline is 14: 7 rows free above and 6 below.
    const int32_t cap = -inkBox("H", font).top;
    return box.top + (box.height() + cap + 1) / 2;
}

ArtworkCanvas::ArtworkCanvas(PluginLib::LayoutSize size, Color background)
    : m_port(std::make_unique<plat::Port>(size.width, size.height)) {
    fill(bounds(), background);
}

void ArtworkCanvas::fill(const plat::Rect& area, Color c) {
    port().state().foreColor = rgb(c);
    plat::fillRect(port(), area, kSolid);
}

void ArtworkCanvas::fillGradient(const plat::Rect& area, Color top, Color bottom) {
    // Makes the last row exactly `bottom`, and keeps a one-row area from dividing by zero.
    const int32_t rows = std::max(1, area.height() - 1);
    for (int32_t y = area.top; y < area.bottom; ++y)
        fill({area.left, y, area.right, y + 1}, mix(top, bottom, double(y - area.top) / rows));
}

void ArtworkCanvas::blendPixel(int32_t x, int32_t y, Color c, int alpha) {
    if (x < 0 || y < 0 || x >= width() || y >= height() || alpha <= 0) return;
    uint8_t* p = port().pixels() + (size_t(y) * size_t(width()) + size_t(x)) * plat::Port::kBytesPerPixel;
    const int a = std::min(alpha, 255);
    // Adding 127 rounds to the nearest value, and alpha 255 gives exactly c. The fourth byte,
    // p[3], is left alone.
    p[0] = uint8_t((c.r * a + p[0] * (255 - a) + 127) / 255);
    p[1] = uint8_t((c.g * a + p[1] * (255 - a) + 127) / 255);
    p[2] = uint8_t((c.b * a + p[2] * (255 - a) + 127) / 255);
}

void ArtworkCanvas::blend(const plat::Rect& area, Color c, int alpha) {
    const plat::Rect r = area.intersected(bounds());
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) blendPixel(x, y, c, alpha);
}

void ArtworkCanvas::frame(const plat::Rect& area, Color c) {
    // Without this, an area of zero width would still get a one-pixel column.
    if (area.isEmpty()) return;
    fill({area.left, area.top, area.right, area.top + 1}, c);
    fill({area.left, area.bottom - 1, area.right, area.bottom}, c);
    fill({area.left, area.top, area.left + 1, area.bottom}, c);
    fill({area.right - 1, area.top, area.right, area.bottom}, c);
}

void ArtworkCanvas::line(plat::Point from, plat::Point to, Color c) {
    port().state().foreColor = rgb(c);
    port().state().pen.location = from;
    plat::lineTo(port(), to);
}

void ArtworkCanvas::fillRounded(const plat::Rect& area, int radius, Color c) {
    fillRoundedGradient(area, radius, c, c);
}

void ArtworkCanvas::fillRoundedGradient(const plat::Rect& area, int radius, Color top, Color bottom) {
    const plat::Rect r = area.intersected(bounds());
    const int32_t rows = std::max(1, area.height() - 1);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        // Counted from the top of the unclipped area, so a part outside the canvas does not shift
        // the gradient.
        const Color c = mix(top, bottom, double(y - area.top) / rows);
        for (int32_t x = r.left; x < r.right; ++x)
            blendPixel(x, y, c, int(std::lround(255 * coverage(roundedDistance(area, radius, x, y)))));
    }
}

void ArtworkCanvas::frameRounded(const plat::Rect& area, int radius, Color c) {
    const plat::Rect inner{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
    const plat::Rect r = area.intersected(bounds());
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) {
            const double outer = coverage(roundedDistance(area, radius, x, y));
            const double in = coverage(roundedDistance(inner, std::max(radius - 1, 0), x, y));
            // The outer shape minus one a pixel smaller all round leaves the ring: on a straight
            // edge, 1 - 0 in the first row and 1 - 1 in the next.
            blendPixel(x, y, c, int(std::lround(255 * std::max(0.0, outer - in))));
        }
    }
}

// The stripes follow canvas coordinates, so areas with the same spacing line up. `spacing` must
// not be 0, as it is the divisor.
void ArtworkCanvas::hatch(const plat::Rect& area, int radius, Color c, int spacing) {
    const plat::Rect r = area.intersected(bounds());
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            if ((x + y) % spacing == 0)
                blendPixel(x, y, c, int(std::lround(255 * coverage(roundedDistance(area, radius, x, y)))));
}

void ArtworkCanvas::place(const ArtworkCanvas& picture, plat::Point at) {
    plat::copyPixels(picture.port(), {0, 0}, port(), {at.h, at.v, at.h + picture.width(), at.v + picture.height()});
}

void ArtworkCanvas::placeTurned(const ArtworkCanvas& picture, plat::Point at) {
    const int32_t w = picture.width();
    for (int32_t y = 0; y < picture.height(); ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = picture.port().pixel(x, y);
            // With w = 30, the left end (0, 0) lands at (0, 29) and the right end (29, 0) at (0,
            // 0), relative to `at`. Alpha 255 copies the background too.
            blendPixel(at.h + y, at.v + (w - 1 - x), {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8)}, 255);
        }
    }
}

plat::Rect ArtworkCanvas::text(std::string_view text, int32_t x, int32_t baseline, const Font& font, Color c,
                               Align align) {
    const int32_t width = textWidth(text, font);
    const int32_t start = align == Align::kCentre ? x - width / 2 : align == Align::kRight ? x - width : x;
    applyFont(port().state(), font, c);
    port().state().pen.location = {start, baseline};
    plat::drawText(port(), text);
    return inkBox(text, font).offset(start, baseline);
}

plat::Rect ArtworkCanvas::label(std::string_view text, int32_t x, int32_t baseline, const Font& font, Color c,
                                Align align) {
    const plat::Rect ink = this->text(text, x, baseline, font, c, align);
    m_labels.push_back({std::string(text), ink});
    return ink;
}

std::vector<std::string>
ArtworkCanvas::checkLabels(const std::vector<std::pair<std::string, plat::Rect>>& controls) const {
    std::vector<std::string> faults;
    for (const Label& l : m_labels) {
        // Clipping to the canvas changes the box only if part of it lies outside. One label can
        // add several lines, one for each control it touches.
        if (l.ink.intersected(bounds()) != l.ink) faults.push_back("\"" + l.text + "\" leaves its picture");
        for (const auto& [name, rect] : controls)
            if (!l.ink.intersected(rect).isEmpty()) faults.push_back("\"" + l.text + "\" touches the " + name);
    }
    return faults;
}

bool ArtworkCanvas::save(const std::string& path) const { return plat::writePng(port(), path); }

}  // namespace artwork
