// Draws the editor test effect's pictures (bmp01001.png to bmp01009.png) into the folder given, at build time,
// to the sizes of its layout. The knob handle is drawn transparently over the knob face: its background is
// pure white, the colour the toolkit leaves out, and its edge is not blended into it. The film strip and the
// slider handles stand on the panel and carry its colour.
#include <cmath>
#include <numbers>

#include "tests/pluginlib/editor_effect/EditorTestLayout.h"
#include "tools/artwork/ArtworkLook.h"
#include "tools/artwork/ArtworkSet.h"

namespace {

using namespace artwork;
using namespace EditorTestLayout;
namespace pal = artwork::palette;

constexpr Color kWhite{255, 255, 255};  // left out when drawn transparently
constexpr Color kKnobFace{58, 66, 78};
constexpr Color kKnobRim{92, 104, 120};
constexpr Color kGroove{14, 16, 20};

plat::Rect r(const LayoutRect& l) { return toRect(l); }

void labelAbove(ArtworkCanvas& c, std::string_view text, const LayoutRect& control) {
    c.label(text, control.left, control.top - 4, fonts::kLabel, pal::kLabel);
}

void knobFace(ArtworkCanvas& c, const plat::Rect& area) {
    c.fillRounded(area, area.width() / 2, kKnobFace);
    c.frameRounded(area, area.width() / 2, kKnobRim);
}

ArtworkCanvas background() {
    ArtworkCanvas c(kBackgroundSize, pal::kBase);
    c.text("Editor test effect", 12, 17, fonts::kTitle, pal::kTitle);
    drawPanel(c, {8, 24, kBackgroundSize.width - 8, kBackgroundSize.height - 8});
    labelAbove(c, "Bypass", kBypassButtonRect);
    labelAbove(c, "Mode 2", kModeButtonRect);
    labelAbove(c, "Drive", kDriveKnobRect);
    labelAbove(c, "Width", kWidthKnobRect);
    labelAbove(c, "Pan", kPanKnobRect);
    labelAbove(c, "Track", kVSliderRect);
    labelAbove(c, "Cutoff", kHSliderRect);
    labelAbove(c, "Level", kLevelEditRect);
    labelAbove(c, "Notes", kNotesEditRect);
    // The two knobs made over the editor background show these faces.
    knobFace(c, r(kDriveKnobRect.inset(4)));
    knobFace(c, r(kWidthKnobRect.inset(4)));
    for (const LayoutControl& control : kControls)
        if (control.kind == LayoutKind::kDisplay) drawFieldBezel(c, paintedRect(control));
    drawAboutButton(c, r(kAboutBoxRect));
    return c;
}

ArtworkCanvas handleDot() {
    ArtworkCanvas c(kKnobHandleSize, kWhite);
    const double r = kKnobHandleSize.width / 2.0;
    for (int y = 0; y < kKnobHandleSize.height; ++y) {
        for (int x = 0; x < kKnobHandleSize.width; ++x) {
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            if (dx * dx + dy * dy <= r * r) c.fill({x, y, x + 1, y + 1}, pal::kAccent);
        }
    }
    return c;
}

// One image per step from the lower left (225 degrees) clockwise through the top to the lower right.
ArtworkCanvas panStrip() {
    ArtworkCanvas strip(kPanKnobSize.stacked(kPanFrames), pal::kPanel);
    for (int i = 0; i < kPanFrames; ++i) {
        ArtworkCanvas image(kPanKnobSize, pal::kPanel);
        const plat::Rect face{3, 3, kPanKnobSize.width - 3, kPanKnobSize.height - 3};
        knobFace(image, face);
        const double angle = (225.0 - 270.0 * i / (kPanFrames - 1)) * std::numbers::pi / 180.0;
        const double cx = kPanKnobSize.width / 2.0, cy = kPanKnobSize.height / 2.0, radius = cx - 8;
        const plat::Point tip{int32_t(std::lround(cx + radius * std::cos(angle))),
                              int32_t(std::lround(cy - radius * std::sin(angle)))};
        image.line({int32_t(cx), int32_t(cy)}, tip, pal::kAccent);
        image.line({int32_t(cx) + 1, int32_t(cy)}, {tip.h + 1, tip.v}, pal::kAccent);
        strip.place(image, {0, i * kPanKnobSize.height});
    }
    return strip;
}

ArtworkCanvas sliderBack(LayoutSize size, bool vertical) {
    ArtworkCanvas c(size, pal::kPanel);
    const plat::Rect groove = vertical ? plat::Rect{size.width / 2 - 2, 4, size.width / 2 + 2, size.height - 4}
                                       : plat::Rect{4, size.height / 2 - 2, size.width - 4, size.height / 2 + 2};
    c.fillRounded(groove, 2, kGroove);
    return c;
}

ArtworkCanvas sliderHandle(LayoutSize size) {
    ArtworkCanvas c(size, pal::kPanel);
    const plat::Rect body{0, 0, size.width, size.height};
    c.fillRoundedGradient(body, 3, {236, 186, 96}, {206, 140, 40});
    c.frameRounded(body, 3, {120, 78, 20});
    return c;
}

// Dark, so that the white version and copyright texts read on it.
ArtworkCanvas splash() {
    ArtworkCanvas c(kBackgroundSize, pal::kPanel);
    c.frame({0, 0, kBackgroundSize.width, kBackgroundSize.height}, pal::kPanelEdge);
    c.text("Editor test effect", 24, 56, Font{0, 22, true}, pal::kTitle);
    c.text("One control of each creation helper of the editor base.", 26, 84, fonts::kNote, pal::kNote);
    c.fill({26, 94, 130, 96}, pal::kAccent);
    c.text("Click anywhere to close.", kBackgroundSize.width - 16, 180, fonts::kNote, pal::kNote, Align::kRight);
    return c;
}

void draw(ArtworkSet& set) {
    ArtworkCanvas back = background();
    set.checkLabels(back, kControls, 0);
    set.add(kBackgroundBitmap, std::move(back));
    set.add(kButtonBitmap, pillPicture(kButtonState, true));
    set.add(kKnobHandleBitmap, handleDot());
    set.add(kPanStripBitmap, panStrip());
    set.add(kVHandleBitmap, sliderHandle(kVHandleSize));
    set.add(kVBackBitmap, sliderBack(kVBackSize, true));
    set.add(kHHandleBitmap, sliderHandle(kHHandleSize));
    set.add(kHBackBitmap, sliderBack(kHBackSize, false));
    set.add(kSplashBitmap, splash());
}

}  // namespace

int main(int argc, char** argv) {
    ArtworkSet set(kBitmaps);
    return runGenerator(argc, argv, set, draw);
}
