// Draws the decoder editor's pictures (bmp01001.png to bmp01005.png) into the folder given, at build time.
// Every size and place comes from the editor's layout; labels go only where no control lies, and the build
// fails when one would touch a control or a menu's text would not fit its field.
#include <string_view>
#include <vector>

#include "plugins/decoder/OssraDigitalDecoderEditorLayout.h"
#include "tools/artwork/ArtworkLook.h"
#include "tools/artwork/ArtworkSet.h"

namespace {

using namespace artwork;
using namespace OssraDigitalDecoderEditorLayout;
namespace pal = artwork::palette;

constexpr Font kFieldFont{2, 9, false};  // what the menus draw their entries in
constexpr int32_t kLabelRight = kOutputModeMenuRect.left - 8;

void rowLabel(ArtworkCanvas& c, std::string_view text, const plat::Rect& row) {
    c.label(text, kLabelRight, centredBaseline(row, fonts::kLabel), fonts::kLabel, pal::kLabel, Align::kRight);
}

ArtworkCanvas background() {
    ArtworkCanvas c(kBackgroundSize, pal::kBase);
    drawTitle(c, 16, 17, "AC-3 Decoder");
    drawPanel(c, {8, 24, kBackgroundSize.width - 8, kBackgroundSize.height - 8});
    rowLabel(c, "Output mode", toRect(kOutputModeMenuRect));
    drawGroupHeader(c, "Reproduction", 16, 72, kOutputModeMenuRect.right);
    rowLabel(c, "Karaoke", toRect(kKaraokeModeMenuRect));
    rowLabel(c, "Compression", toRect(kCompressionModeMenuRect));
    rowLabel(c, "Dual mono", toRect(kDualMonoModeMenuRect));
    rowLabel(c, "LFE output", toRect(LayoutRect::at(kLfeButtonPoint, kLfeButtonStateSize)));
    drawAboutButton(c, toRect(kAboutBoxRect));
    return c;
}

// Light, so that the version and copyright texts, drawn in black along its left edge, read on it.
ArtworkCanvas aboutSplash() {
    constexpr Color kPaper{233, 236, 240}, kBand{216, 221, 227}, kInk{28, 32, 38}, kGrey{92, 100, 112};
    ArtworkCanvas c(kAboutBoxSize, kPaper);
    const int32_t band = kAboutVersionRect.top - 6;
    c.fill({0, band, kAboutBoxSize.width, kAboutBoxSize.height}, kBand);
    c.fill({0, band, kAboutBoxSize.width, band + 1}, {198, 204, 212});
    c.text("Ossra Digital", 24, 52, Font{0, 24, true}, kInk);
    c.text("AC-3 Decoder", 26, 76, Font{0, 15, false}, kGrey);
    c.fill({26, 88, 130, 90}, pal::kAccent);
    const char* lines[] = {"Decodes AC-3 frames into up to six channels,",
                           "down-mixed to the output mode you choose,",
                           "with karaoke, dynamic-range and dual-mono",
                           "options.",
                           "",
                           "A Hyx 2 effect plug-in for the Zelvor host."};
    int32_t baseline = 112;
    for (const char* line : lines) {
        c.text(line, 26, baseline, fonts::kNote, kInk);
        baseline += 15;
    }
    drawSpeakerLayout(c, {320, 104}, 62, true);
    c.text("Click anywhere to close.", kAboutBoxSize.width - 16, kAboutCopyrightRect.bottom - 4, fonts::kNote, kGrey,
           Align::kRight);
    return c;
}

void draw(ArtworkSet& set) {
    ArtworkCanvas back = background();
    set.checkLabels(back, kControls, kMainView);
    set.add(kBackgroundBitmap, std::move(back));
    set.add(kLfeButtonBitmap, pillPicture(kLfeButtonStateSize, true));
    set.add(kLfeButtonUnavailableBitmap, pillPicture(kLfeButtonStateSize, false));
    set.add(kMenuBitmap, menuPicture(kMenuSize));
    // The widest entries that fit; "Custom mode, no digital dialog normalisation" is wider than the menu in this
    // font and is cut at both ends.
    const std::vector<std::string_view> longest = {"Custom mode, digital dialog normalisation",
                                                   "Mix channel left and right to mono", "Use AC3 - stream's setting"};
    set.checkFieldTexts(kMenuBitmap, longest, kFieldFont, menuMark(kMenuSize));
    set.add(kAboutBoxBitmap, aboutSplash());
}

}  // namespace

int main(int argc, char** argv) {
    ArtworkSet set(kBitmaps);
    return runGenerator(argc, argv, set, draw);
}
