/*
 * Draws the pictures and decorations of an editor in one shared palette. The picture functions
 * return a canvas of their own; those for controls with several states draw each state separately
 * through stack, which sets the images one below the other in state order. The draw functions
 * paint straight onto the caller's canvas, and some of them record labels there for checkLabels.
 * Bodies go down before the outlines and text that cover them, so the order of calls matters.
 */
#include "tools/artwork/ArtworkLook.h"

#include <cctype>
#include <cmath>
#include <string>

namespace artwork {
namespace {

using namespace palette;

constexpr Color kFieldTop{41, 46, 55};
constexpr Color kFieldBottom{27, 30, 36};
constexpr Color kFieldEdge{80, 90, 105};
constexpr Color kFieldLight{55, 61, 72};
constexpr Color kFieldMark{132, 146, 164};

constexpr Color kBoxFill{17, 19, 23};
constexpr Color kBoxEdge{108, 118, 133};
constexpr Color kLitEdge{214, 140, 38};
constexpr Color kOffText{150, 160, 173};
// The unavailable look: the pill uses the fill, edge, hatch and text colours, the check box the
// other two.
constexpr Color kDeadFill{29, 32, 37};
constexpr Color kDeadEdge{56, 62, 72};
constexpr Color kDeadHatch{43, 47, 55};
constexpr Color kDeadText{82, 89, 100};
constexpr Color kDeadBox{55, 60, 69};
constexpr Color kDeadStroke{96, 104, 117};

constexpr Color kTabFill{27, 31, 37};
constexpr Color kTabText{138, 148, 161};

constexpr Color kRockerTop{52, 58, 68};
constexpr Color kRockerBottom{35, 39, 46};
constexpr Color kRockerEdge{88, 98, 113};
constexpr Color kRockerPressed{22, 25, 30};

plat::Rect rectOf(PluginLib::LayoutSize size) { return {0, 0, size.width, size.height}; }

// A picture of `states` images, each drawn by `drawState(canvas, state)` on a canvas of one image.
template <typename Draw>
ArtworkCanvas stack(PluginLib::LayoutSize stateSize, int states, Color background, Draw drawState) {
    ArtworkCanvas picture(stateSize.stacked(states), background);
    for (int s = 0; s < states; ++s) {
        // Each state is clipped to its own canvas, so a shape that runs past it, as in tabPicture,
        // cannot spill into the next image.
        ArtworkCanvas image(stateSize, background);
        drawState(image, s);
        picture.place(image, {0, s * stateSize.height});
    }
    return picture;
}

// A bold check mark in a box of `box`.
void drawCheck(ArtworkCanvas& c, const plat::Rect& box, Color ink) {
    const int32_t x = box.left, y = box.top;
    // The second pass lies one row lower and makes the stroke two pixels thick. The offsets reach
    // 9 to the right and 8 down, so a box of 10 by 9 pixels holds the mark.
    for (int d = 0; d < 2; ++d) {
        c.line({x + 2, y + 5 + d}, {x + 4, y + 7 + d}, ink);
        c.line({x + 4, y + 7 + d}, {x + 9, y + 2 + d}, ink);
    }
}

}  // namespace

void drawPanel(ArtworkCanvas& canvas, const plat::Rect& area) {
    canvas.fillRounded(area, 4, kPanel);
    canvas.frameRounded(area, 4, kPanelEdge);
    // Inset by the corner radius, so the highlight stays on the straight part of the top edge.
    canvas.fill({area.left + 4, area.top + 1, area.right - 4, area.top + 2}, kPanelLight);
}

void drawGroupHeader(ArtworkCanvas& canvas, std::string_view text, int32_t x, int32_t baseline, int32_t ruleEnd) {
    std::string caps(text);
    // toupper is undefined for most negative values, which a plain char can hold, hence the cast.
    for (char& ch : caps) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    const plat::Rect ink = canvas.label(caps, x, baseline, fonts::kHeader, kHeader);
    // Half the ink height above the baseline: capitals 7 rows high put the rule at baseline - 4,
    // their middle row.
    const int32_t y = baseline - (ink.bottom - ink.top + 1) / 2;
    const plat::Rect rule{ink.right + 6, y, ruleEnd, y + 1};
    // A header whose ink ends within 6 pixels of ruleEnd gets no rule, and none is recorded.
    if (rule.isEmpty()) return;
    canvas.fill(rule, kRule);
    canvas.recordLabel("rule after " + caps, rule);
}

void drawFieldBezel(ArtworkCanvas& canvas, const plat::Rect& field) {
    // Grown by one pixel because frame draws inside its area; the field's own pixels are not
    // touched.
    canvas.frame({field.left - 1, field.top - 1, field.right + 1, field.bottom + 1}, kBezel);
}

ArtworkCanvas menuPicture(PluginLib::LayoutSize size) {
    ArtworkCanvas c(size, kPanel);
    const plat::Rect all = rectOf(size);
    c.fillRoundedGradient(all, 2, kFieldTop, kFieldBottom);
    c.frameRounded(all, 2, kFieldEdge);
    c.fill({2, 1, size.width - 2, 2}, kFieldLight);
    // The mark in the bottom right corner: a small triangle pointing into the corner.
    const plat::Rect mark = menuMark(size);
    // Row i is i + 1 pixels wide and ends at the right edge: 1, 2, 3 for the 3-pixel box.
    for (int i = 0; i < mark.height(); ++i)
        c.fill({mark.right - 1 - i, mark.top + i, mark.right, mark.top + i + 1}, kFieldMark);
    return c;
}

plat::Rect menuMark(PluginLib::LayoutSize size) {
    // A 3 by 3 box two pixels in from the edges: a 60 by 16 picture gives (55, 11) to (58, 14).
    return {size.width - 5, size.height - 5, size.width - 2, size.height - 2};
}

ArtworkCanvas numberFieldPicture(PluginLib::LayoutSize size) {
    ArtworkCanvas c(size, kBezel);
    c.fill({1, 1, size.width - 1, size.height - 1}, kBlack);
    return c;
}

// An unavailable control still gets two images, both alike, so the picture keeps the same size.
ArtworkCanvas checkBoxPicture(PluginLib::LayoutSize stateSize, bool available) {
    return stack(stateSize, 2, kPanel, [&](ArtworkCanvas& c, int state) {
        // Leaves at least one pixel around the box: a 14 by 16 state gives side 12 at x = 1, y =
        // 2.
        const int32_t side = std::min(stateSize.width, stateSize.height) - 2;
        const int32_t x = (stateSize.width - side) / 2, y = (stateSize.height - side) / 2;
        const plat::Rect box{x, y, x + side, y + side};
        if (!available) {
            // Flat grey and struck through: nothing to switch here.
            c.fillRounded(box, 2, kDeadBox);
            c.line({box.right - 3, box.top + 2}, {box.left + 2, box.bottom - 3}, kDeadStroke);
        } else if (state == 0) {
            c.fillRounded(box, 2, kBoxFill);
            c.frameRounded(box, 2, kBoxEdge);
        } else {
            c.fillRounded(box, 2, kAccent);
            c.frameRounded(box, 2, kLitEdge);
            drawCheck(c, box, kAccentInk);
        }
    });
}

ArtworkCanvas pillPicture(PluginLib::LayoutSize stateSize, bool available) {
    return stack(stateSize, 2, kPanel, [&](ArtworkCanvas& c, int state) {
        const plat::Rect body = rectOf(stateSize);
        // Half the height turns the ends into half circles.
        const int radius = stateSize.height / 2;
        const int32_t baseline = centredBaseline(body, fonts::kButton);
        const int32_t centre = stateSize.width / 2;
        if (!available) {
            c.fillRounded(body, radius, kDeadFill);
            c.hatch(body, radius, kDeadHatch, 3);
            c.frameRounded(body, radius, kDeadEdge);
            c.text("N/A", centre, baseline, fonts::kButton, kDeadText, Align::kCentre);
        } else if (state == 0) {
            c.fillRounded(body, radius, kBoxFill);
            c.frameRounded(body, radius, kBoxEdge);
            c.text("OFF", centre, baseline, fonts::kButton, kOffText, Align::kCentre);
        } else {
            c.fillRounded(body, radius, kAccent);
            c.frameRounded(body, radius, kLitEdge);
            c.text("ON", centre, baseline, fonts::kButton, kAccentInk, Align::kCentre);
        }
    });
}

ArtworkCanvas tabPicture(PluginLib::LayoutSize stateSize, std::string_view name) {
    return stack(stateSize, 2, kBase, [&](ArtworkCanvas& c, int state) {
        const int32_t w = stateSize.width, h = stateSize.height;
        const bool selected = state == 1;
        // The body runs past the bottom so that only its top corners are round.
        const plat::Rect body{0, selected ? 0 : 1, w, h + 4};
        c.fillRounded(body, 3, selected ? kPanel : kTabFill);
        c.frameRounded(body, 3, kPanelEdge);
        if (selected) {
            c.fill({2, 1, w - 2, 3}, kAccent);
            c.fill({1, h - 1, w - 1, h}, kPanel);
        } else {
            // The bottom row closes an unselected tab; a selected one keeps the panel colour there
            // and opens into the page.
            c.fill({0, h - 1, w, h}, kPanelEdge);
        }
        const int32_t baseline = centredBaseline({0, selected ? 2 : 1, w, h - 1}, fonts::kButton);
        c.text(name, w / 2, baseline, fonts::kButton, selected ? kTitle : kTabText, Align::kCentre);
    });
}

ArtworkCanvas rockerPicture(PluginLib::LayoutSize imageSize) {
    return stack(imageSize, 3, kPanel, [&](ArtworkCanvas& c, int image) {
        const int32_t w = imageSize.width, h = imageSize.height, split = h / 2;
        const plat::Rect all = rectOf(imageSize);
        c.fillRoundedGradient(all, 3, kRockerTop, kRockerBottom);
        // Image 0 has the upper half pressed, image 1 neither and image 2 the lower half; the
        // accent colour goes to the sign on the pressed half.
        if (image == 0) c.fill({1, 1, w - 1, split}, kRockerPressed);
        if (image == 2) c.fill({1, split + 1, w - 1, h - 1}, kRockerPressed);
        c.frameRounded(all, 3, kRockerEdge);
        c.fill({1, split, w - 1, split + 1}, kBase);
        const Color plus = image == 0 ? kAccent : kLabel;
        const Color minus = image == 2 ? kAccent : kLabel;
        const int32_t cx = (w - 1) / 2;
        // With h = 21, split is 10: the upper half is rows 1..9 with middle 5, the lower half rows
        // 11..19 with middle 15.
        const int32_t py = split / 2;                        // middle of the upper half
        const int32_t my = split + 1 + (h - split - 2) / 2;  // middle of the lower half
        c.fill({cx - 2, py, cx + 3, py + 1}, plus);
        c.fill({cx, py - 2, cx + 1, py + 3}, plus);
        c.fill({cx - 2, my, cx + 3, my + 1}, minus);
    });
}

ArtworkCanvas pagePicture(PluginLib::LayoutSize size, int32_t tabLeft, int32_t tabRight) {
    ArtworkCanvas c(size, kPanel);
    const int32_t w = size.width, h = size.height;
    c.fill({0, 0, 1, h}, kPanelEdge);
    c.fill({w - 1, 0, w, h}, kPanelEdge);
    c.fill({0, 0, w, 1}, kPanelEdge);
    // Must follow the top edge, which it reopens. For a tab from 20 to 80 the gap is columns
    // 21..78, and 20 and 79 keep the edge colour to meet the tab's sides.
    c.fill({tabLeft + 1, 0, tabRight - 1, 1}, kPanel);
    return c;
}

void drawAboutButton(ArtworkCanvas& canvas, const plat::Rect& area) {
    canvas.fillRoundedGradient(area, 4, kFieldTop, kFieldBottom);
    canvas.frameRounded(area, 4, kFieldEdge);
    canvas.fill({area.left + 4, area.top + 1, area.right - 4, area.top + 2}, kFieldLight);
    // An "i" in a ring, then the word.
    const int32_t d = 13;
    const plat::Rect ring{area.left + 8, area.top + (area.height() - d) / 2, area.left + 8 + d,
                          area.top + (area.height() - d) / 2 + d};
    canvas.frameRounded(ring, d / 2, kAccent);
    // The odd diameter gives the ring a true middle column, 6 of 0..12, for the letter; row 4
    // stays clear between dot and stem.
    const int32_t cx = ring.left + d / 2;
    canvas.fill({cx, ring.top + 3, cx + 1, ring.top + 4}, kAccent);
    canvas.fill({cx, ring.top + 5, cx + 1, ring.bottom - 3}, kAccent);
    const int32_t baseline = centredBaseline(area, fonts::kLabel);
    canvas.text("About", ring.right + 7, baseline, Font{0, 10, true}, kTitle);
}

void drawSpeakerLayout(ArtworkCanvas& c, plat::Point listener, int32_t radius, bool light) {
    const Color ring = light ? Color{196, 202, 210} : kRule;
    const Color fill = light ? Color{250, 251, 252} : Color{46, 52, 62};
    const Color edge = light ? Color{150, 158, 170} : Color{92, 103, 118};
    const Color ink = light ? Color{40, 45, 52} : kTitle;
    // Ring and listener dot go first, so the speaker boxes cover the ring where they sit.
    c.frameRounded({listener.h - radius, listener.v - radius, listener.h + radius, listener.v + radius}, radius, ring);
    c.fillRounded({listener.h - 4, listener.v - 4, listener.h + 4, listener.v + 4}, 4, kAccent);
    const Font font{0, 9, true};
    auto box = [&](const char* name, plat::Point at, int32_t w) {
        const plat::Rect r{at.h - w / 2, at.v - 8, at.h - w / 2 + w, at.v + 8};
        c.fillRounded(r, 3, fill);
        c.frameRounded(r, 3, edge);
        c.text(name, at.h, centredBaseline(r, font), font, ink, Align::kCentre);
    };
    const struct {
        const char* name;
        int degrees;  // from straight ahead, clockwise
    } speakers[] = {{"C", 0}, {"R", 30}, {"Rs", 110}, {"Ls", -110}, {"L", -30}};
    for (const auto& s : speakers) {
        // 0 degrees is straight up; y grows downwards, so the cosine is subtracted. With radius
        // 100, R at 30 lands 50 right and 87 up, and Rs at 110 lands 94 right and 34 down.
        const double a = s.degrees * 3.14159265358979 / 180.0;
        box(s.name,
            {listener.h + int32_t(std::lround(radius * std::sin(a))),
             listener.v - int32_t(std::lround(radius * std::cos(a)))},
            20);
    }
    // Centred 30 pixels below C, which leaves 14 rows between the two boxes.
    box("LFE", {listener.h, listener.v - radius + 30}, 28);
}

void drawTitle(ArtworkCanvas& canvas, int32_t x, int32_t baseline, std::string_view what) {
    const plat::Rect name = canvas.label("Ossra Digital", x, baseline, fonts::kTitle, kTitle);
    // Starts after the measured ink of the name, so a change of its font or text moves this along.
    canvas.label(what, name.right + 7, baseline, fonts::kSubtitle, kSubtitle);
}

}  // namespace artwork
