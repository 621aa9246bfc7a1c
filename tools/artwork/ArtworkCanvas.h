// A picture being drawn by an editor's artwork generator: a platform port with solid and blended fills,
// lines, hatching and text, and a record of where every label's ink landed so that the generator can prove
// that no label touches a control.
//
// Sequence: ArtworkCanvas(size, colour) -> fill / line / text / label ... -> checkLabels(control rectangles)
// -> save(path). Build-time tool code; one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/port.h"
#include "pluginlib/EditorLayout.h"

namespace artwork {

struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

// a + (b - a) * t per component, t in 0..1.
Color mix(Color a, Color b, double t);

struct Font {
    int16_t family = 0;  // platform font family: 0 the sans face, 2 the mono face
    int16_t size = 10;   // pixels
    bool bold = false;
};

enum class Align { kLeft, kCentre, kRight };

plat::Rect toRect(const PluginLib::LayoutRect& r);

// The ink of a text drawn with its pen at (0, 0) on the baseline: the box of every pixel a glyph touches.
plat::Rect inkBox(std::string_view text, const Font& font);
int32_t textWidth(std::string_view text, const Font& font);
// The baseline that centres the ink of capital letters vertically in `box`.
int32_t centredBaseline(const plat::Rect& box, const Font& font);

class ArtworkCanvas {
public:
    ArtworkCanvas(PluginLib::LayoutSize size, Color background);

    int32_t width() const { return m_port->width(); }
    int32_t height() const { return m_port->height(); }
    plat::Rect bounds() const { return m_port->bounds(); }
    plat::Port& port() { return *m_port; }
    const plat::Port& port() const { return *m_port; }

    void fill(const plat::Rect& area, Color c);
    // Rows blend from `top` to `bottom`.
    void fillGradient(const plat::Rect& area, Color top, Color bottom);
    // `area` filled with `c` at `alpha` (0..255) over what is there.
    void blend(const plat::Rect& area, Color c, int alpha);
    void blendPixel(int32_t x, int32_t y, Color c, int alpha);
    // One-pixel outline just inside `area`.
    void frame(const plat::Rect& area, Color c);
    void line(plat::Point from, plat::Point to, Color c);
    // Rounded shapes: the corners are cut by a quarter circle of `radius`, blended on its edge.
    void fillRounded(const plat::Rect& area, int radius, Color c);
    // The same with rows blending from `top` to `bottom`.
    void fillRoundedGradient(const plat::Rect& area, int radius, Color top, Color bottom);
    void frameRounded(const plat::Rect& area, int radius, Color c);
    // Diagonal stripes, `spacing` pixels apart, inside `area` with its corners cut by `radius`.
    void hatch(const plat::Rect& area, int radius, Color c, int spacing);
    // The picture of another canvas with its top-left at `at`; turned a quarter counter-clockwise (so that
    // its text reads upwards) for placeTurned.
    void place(const ArtworkCanvas& picture, plat::Point at);
    void placeTurned(const ArtworkCanvas& picture, plat::Point at);

    // Text with its pen on `baseline`: from x (left), around x (centre) or ending at x (right). Answers the
    // ink box in canvas coordinates.
    plat::Rect text(std::string_view text, int32_t x, int32_t baseline, const Font& font, Color c,
                    Align align = Align::kLeft);
    // A label: text whose ink box is recorded for checkLabels.
    plat::Rect label(std::string_view text, int32_t x, int32_t baseline, const Font& font, Color c,
                     Align align = Align::kLeft);

    // Records a drawn decoration (a rule, a mark) under `name` for checkLabels, as if it were a label.
    void recordLabel(std::string name, const plat::Rect& ink) { m_labels.push_back({std::move(name), ink}); }
    // Every label whose ink overlaps one of `controls`, or that leaves the canvas, as one line each
    // ("<label>" touches <name>); empty when none does.
    std::vector<std::string> checkLabels(const std::vector<std::pair<std::string, plat::Rect>>& controls) const;

    bool save(const std::string& path) const;

private:
    struct Label {
        std::string text;
        plat::Rect ink;
    };

    std::unique_ptr<plat::Port> m_port;
    std::vector<Label> m_labels;
};

}  // namespace artwork
