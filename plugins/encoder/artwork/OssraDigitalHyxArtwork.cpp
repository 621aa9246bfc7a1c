// Draws the encoder editor's pictures (bmp01001.png to bmp01024.png) into the folder given, at build time.
// Every size and place comes from the editor's layout; labels go only where no control lies, and the build
// fails when one would touch a control or a control's longest text would not fit its field.
#include <string>
#include <string_view>
#include <vector>

#include "plugins/encoder/OssraDigitalHyxEditorLayout.h"
#include "tools/artwork/ArtworkLook.h"
#include "tools/artwork/ArtworkSet.h"

namespace {

using namespace artwork;
using namespace OssraDigitalHyxEditorLayout;
namespace pal = artwork::palette;

constexpr Font kFieldFont{2, 9, false};    // what menus draw their entries in
constexpr Font kNumberFont{2, 10, false};  // what the time-code fields draw their numbers in
constexpr Font kSmallLabel{0, 9, false};   // labels where a full-size one would crowd its neighbour
constexpr Color kBracket{76, 86, 100};

plat::Rect r(const LayoutRect& l) { return toRect(l); }
// A button's layout gives only its point, so the size comes from the picture with the id passed.
plat::Rect placedRect(LayoutPoint p, int id) { return toRect(placed(p, id)); }

// A label beside a control's row, its capitals centred on the row, ending `gap` pixels before x.
void rowLabel(ArtworkCanvas& c, std::string_view text, int32_t x, const plat::Rect& row, Align align) {
    c.label(text, x, centredBaseline(row, fonts::kLabel), fonts::kLabel, pal::kLabel, align);
}

// A label above a field whose top is at `top`.
void labelAbove(ArtworkCanvas& c, std::string_view text, int32_t x, int32_t top, Align align = Align::kLeft) {
    c.label(text, x, top - 4, fonts::kLabel, pal::kLabel, align);
}

ArtworkCanvas background() {
    ArtworkCanvas c(kBackgroundSize, pal::kBase);
    drawTitle(c, 16, 15, "AC-3 Encoder");
    // Both panels and the rail end at this line, 8 pixels above the lower edge.
    const int32_t bottom = kBackgroundSize.height - 8;
    drawPanel(c, {8, 21, 251, bottom});
    // The pages' panel goes on below them.
    drawPanel(c, {kPageRect.left, kPageRect.top, kPageRect.right, bottom});

    labelAbove(c, "Coding mode", kCodingModeMenuRect.left, kCodingModeMenuRect.top);
    labelAbove(c, "Sample rate", kSampleRateDisplayRect.left, kSampleRateDisplayRect.top);
    labelAbove(c, "Data rate", kDataRateMenuRect.left, kDataRateMenuRect.top);
    // Takes its height from the data rate menu, so the labels of the two neighbours share one
    // baseline.
    labelAbove(c, "Dialogue level", kDialogNormMenuRect.left, kDataRateMenuRect.top);
    labelAbove(c, "Bit-stream mode", kBitStreamModeMenuRect.left, kBitStreamModeMenuRect.top);
    labelAbove(c, "LFE", kLfeButtonPoint.x, kLfeButtonPoint.y);
    labelAbove(c, "Byte order", kByteOrderMenuRect.left, kByteOrderMenuRect.top);

    // Only display fields of the main view get their frame painted into the background; the menus
    // have pictures of their own, added in draw().
    for (const LayoutControl& control : kControls)
        if (control.view == kMainView && control.kind == LayoutKind::kDisplay) drawFieldBezel(c, paintedRect(control));

    drawAboutButton(c, r(kAboutBoxRect));

    // A rail on the right with the maker's name up it.
    const plat::Rect rail{kPageRect.right + 8, 21, kBackgroundSize.width - 8, bottom};
    drawPanel(c, rail);
    // Width and height are exchanged against the rail because the canvas is turned when it is
    // placed. The 8 and 2 pixels taken off leave 4 free at each end and 1 at each side, matching
    // the offsets given to placeTurned.
    ArtworkCanvas name({rail.height() - 8, rail.width() - 2}, pal::kPanel);
    name.text("OSSRA DIGITAL  \xA5  AC-3 ENCODER", name.width() / 2, centredBaseline(name.bounds(), fonts::kHeader),
              fonts::kHeader, pal::kHeader, Align::kCentre);
    c.placeTurned(name, {rail.left + 1, rail.top + 4});
    return c;
}

ArtworkCanvas page1() {
    // The tab buttons are placed in window coordinates, while the page picture starts at its own
    // left edge, so kPageRect.left is taken off. Only left and right are used afterwards, hence no
    // vertical shift. The other controls of a page are used unshifted, as their points already
    // count from the page's corner.
    const plat::Rect tab = placedRect(kPageButton1Point, kPageButton1Bitmap).offset(-kPageRect.left, 0);
    ArtworkCanvas c = pagePicture(kPageSize, tab.left, tab.right);
    drawGroupHeader(c, "Downmix levels", 6, 17, kPageSize.width - 6);
    labelAbove(c, "Centre mix", kCentreMixMenuRect.left, kCentreMixMenuRect.top);
    labelAbove(c, "Surround mix", kSurroundMixMenuRect.left, kSurroundMixMenuRect.top);
    labelAbove(c, "Surround mode", kSurroundModeMenuRect.left, kSurroundModeMenuRect.top);

    drawGroupHeader(c, "Flags", 6, 111, kPageSize.width - 6);
    labelAbove(c, "Copyright", kCopyrightButtonPoint.x, kCopyrightButtonPoint.y);
    labelAbove(c, "Original", kOriginalBitStreamButtonPoint.x, kOriginalBitStreamButtonPoint.y);

    drawGroupHeader(c, "Production information", 6, 168, kPageSize.width - 6);
    // The check box's area is needed twice: its right edge starts the label, and its height
    // centres the text on the row.
    const plat::Rect info = placedRect(kProductionInfoButtonPoint, kOnOffButtonBitmap);
    rowLabel(c, "Include", info.right + 4, info, Align::kLeft);
    rowLabel(c, "Mixing level", kMixingLevelMenuRect.right + 5, r(kMixingLevelMenuRect), Align::kLeft);
    rowLabel(c, "Room type", kRoomTypeMenuRect.right + 5, r(kRoomTypeMenuRect), Align::kLeft);
    return c;
}

ArtworkCanvas page2() {
    const plat::Rect tab = placedRect(kPageButton2Point, kPageButton2Bitmap).offset(-kPageRect.left, 0);
    ArtworkCanvas c = pagePicture(kPageSize, tab.left, tab.right);
    // Right-aligned labels that end 5 pixels before their check box. The lambda takes the row
    // height from kOnOffButtonBitmap, so it suits only controls that use that picture.
    auto beside = [&](std::string_view text, LayoutPoint p) {
        rowLabel(c, text, p.x - 5, placedRect(p, kOnOffButtonBitmap), Align::kRight);
    };
    drawGroupHeader(c, "Filters", 6, 13, kPageSize.width - 6);
    beside("De-emphasis", kDeemphasisButtonPoint);
    beside("DC high-pass", kDcHighPassButtonPoint);
    beside("Bandwidth filter", kBandwidthLowPassButtonPoint);
    beside("LFE low-pass", kLfeLowPassButtonPoint);

    drawGroupHeader(c, "Surround channels", 6, 77, kPageSize.width - 6);
    // The space after \xA1 ends the escape. A digit or a letter from a to f in its place would be
    // read as part of the number.
    beside("90\xA1 phase shift", kPhaseShiftButtonPoint);
    beside("Attenuate 3 dB", kAttenuationButtonPoint);

    drawGroupHeader(c, "Dynamic range", 6, 135, kPageSize.width - 6);
    // Compression is a menu, not a check box, so its label goes above the field instead of through
    // the lambda.
    labelAbove(c, "Compression", kCompressionMenuRect.left, kCompressionMenuRect.top);
    beside("RF overload protection", kRfProtectionButtonPoint);
    return c;
}

ArtworkCanvas page3() {
    const plat::Rect tab = placedRect(kPageButton3Point, kPageButton3Bitmap).offset(-kPageRect.left, 0);
    ArtworkCanvas c = pagePicture(kPageSize, tab.left, tab.right);
    drawGroupHeader(c, "Time code origin", 6, 17, kPageSize.width - 6);
    // One row for each part of the time code, so that name, field and rocker stay together and the
    // loop below draws all four alike.
    const struct {
        std::string_view name;
        LayoutRect field;
        LayoutPoint rocker;
    } parts[] = {{"Hours", kHoursFieldRect, kHoursRockerPoint},
                 {"Minutes", kMinutesFieldRect, kMinutesRockerPoint},
                 {"Seconds", kSecondsFieldRect, kSecondsRockerPoint},
                 {"Frames", kFramesFieldRect, kFramesRockerPoint}};
    for (const auto& part : parts) {
        const plat::Rect rocker = placedRect(part.rocker, kTimeCodeRockerBitmap);
        // Each name over its field and rocker, with a bracket under it that keeps neighbours apart.
        const plat::Rect bracket{part.field.left + 1, part.field.top - 4, rocker.right - 1, part.field.top - 3};
        // The line is one pixel high, 4 pixels above the field. The two fills after it make end
        // ticks of two pixels, which stop 2 pixels short of the field. Being drawn in by one pixel
        // at each side, the brackets of two parts that touch still have a gap of 2 pixels between
        // them.
        c.fill(bracket, kBracket);
        c.fill({bracket.left, bracket.top, bracket.left + 1, bracket.top + 2}, kBracket);
        c.fill({bracket.right - 1, bracket.top, bracket.right, bracket.top + 2}, kBracket);
        // The bracket is made of plain fills, so it is recorded by hand under its own name. The
        // area covers all three fills, ticks included; change it together with them.
        c.recordLabel(std::string("bracket of ") + std::string(part.name),
                      {bracket.left, bracket.top, bracket.right, bracket.top + 2});
        // Centred on the bracket, which spans field and rocker, rather than on the field alone.
        // The baseline is 7 pixels above the field's top.
        c.label(part.name, (bracket.left + bracket.right) / 2, bracket.top - 3, kSmallLabel, pal::kLabel,
                Align::kCentre);
    }
    // The lines are broken by hand and drawn 14 pixels apart, at baselines 88, 102 and 116; a
    // longer wording has to be split again to fit the page's width.
    const char* note[] = {"The time code of the first frame. It is", "written before every frame when the",
                          "byte order is Timestamp SMPTE."};
    int32_t baseline = 88;
    for (const char* line : note) {
        c.label(line, 6, baseline, fonts::kNote, pal::kNote);
        baseline += 14;
    }
    return c;
}

ArtworkCanvas aboutSplash() {
    ArtworkCanvas c(kAboutBoxSize, pal::kBase);
    // The panel stops 8 pixels above the version field and so leaves that area clear.
    drawPanel(c, {16, 16, kAboutBoxSize.width - 16, kAboutVersionRect.top - 8});
    // The splash draws with text, not label, and draw() runs no checkLabels on it, so a moved line
    // here has to be judged by eye.
    c.text("Ossra Digital", 40, 70, Font{0, 26, true}, pal::kTitle);
    c.text("AC-3 Encoder", 42, 96, Font{0, 16, false}, pal::kSubtitle);
    c.fill({42, 110, 150, 112}, pal::kAccent);
    const char* lines[] = {"Encodes one to six channels, from 1/0 to 3/2,",
                           "with or without LFE, at 32, 44.1 or 48 kHz", "into AC-3 frames of 56 to 640 kbit/s.", "",
                           "A Hyx 2 effect plug-in for the Zelvor host."};
    int32_t baseline = 140;
    for (const char* line : lines) {
        c.text(line, 42, baseline, fonts::kNote, pal::kLabel);
        baseline += 16;
    }
    drawSpeakerLayout(c, {404, 142}, 72, false);
    c.text("Click anywhere to close.", 24, 286, fonts::kNote, pal::kNote);
    return c;
}

void draw(ArtworkSet& set) {
    // The labels are checked before the canvas is moved into the set, since it must not be relied
    // on after the move. The pages below keep the same order.
    ArtworkCanvas back = background();
    set.checkLabels(back, kControls, kMainView);
    set.add(kBackgroundBitmap, std::move(back));

    ArtworkCanvas pages[] = {page1(), page2(), page3()};
    // Pages count from 1, as in the layout's view numbers and pageBitmap, while the array counts
    // from 0.
    for (int page = 1; page <= 3; ++page) {
        set.checkLabels(pages[page - 1], kControls, page);
        set.add(pageBitmap(page), std::move(pages[page - 1]));
    }

    // When an entry shown in a menu gets longer, its text here has to change as well, or the check
    // goes on measuring the old one. The coding mode picture lists a data rate too, so its field
    // is tested for both kinds of entry.
    const struct {
        int id;
        LayoutSize size;
        std::vector<std::string_view> longest;  // the widest entries the editor shows on it
    } menus[] = {
        {kCodingModeMenuBitmap, kModeMenuSize, {"3/2 (L,C,R,Ls,Rs)", "  640 kbps"}},
        {kBitStreamModeMenuBitmap,
         kBitStreamModeMenuSize,
         {"main audio service: music and effects (ME)", "associated service: visually impared (VI)"}},
        {kDialogNormMenuBitmap, kDialogNormMenuSize, {" -31 dB"}},
        {kRoomTypeMenuBitmap, kRoomTypeMenuSize, {"Large room, X curve monitor"}},
        {kMixingLevelMenuBitmap, kMixingLevelMenuSize, {"111 dB"}},
        {kSurroundModeMenuBitmap, kSurroundModeMenuSize, {"Not Ossra Surround encoded"}},
        {kSurroundMixMenuBitmap, kSurroundMixMenuSize, {"0.707 (-3.01dB)", "0.000 (- oo dB)"}},
        {kCentreMixMenuBitmap, kCentreMixMenuSize, {"0.707 (-3.01dB)"}},
        {kCompressionMenuBitmap, kCompressionMenuSize, {"Music standard"}},
    };
    for (const auto& m : menus) {
        set.add(m.id, menuPicture(m.size));
        // The text is measured in the font the menus draw with, and the place of the menu's mark
        // is passed along for the check.
        set.checkFieldTexts(m.id, m.longest, kFieldFont, menuMark(m.size));
    }

    // This id gets a single pixel of the base colour, so that the set still has a picture for it.
    set.add(kUnusedBitmap, ArtworkCanvas({1, 1}, pal::kBase));
    // The LFE button and the check box each have two pictures of the same size, one for the usable
    // and one for the unavailable state; the last argument chooses between them.
    set.add(kLfeButtonBitmap, pillPicture(kLfeButtonStateSize, true));
    set.add(kLfeButtonUnavailableBitmap, pillPicture(kLfeButtonStateSize, false));
    set.add(kPageButton1Bitmap, tabPicture(kPageButton1StateSize, "Metadata"));
    set.add(kPageButton2Bitmap, tabPicture(kPageButton2StateSize, "Processing"));
    set.add(kPageButton3Bitmap, tabPicture(kPageButton3StateSize, "Time code"));
    set.add(kOnOffButtonBitmap, checkBoxPicture(kOnOffButtonStateSize, true));
    set.add(kOnOffButtonUnavailableBitmap, checkBoxPicture(kOnOffButtonStateSize, false));
    set.add(kTimeCodeFieldBitmap, numberFieldPicture(kTimeCodeFieldSize));
    // Uses the number font, as these fields do not draw in the menu font, and passes no mark. The
    // samples are the largest hour and the largest minute or second, each two digits wide.
    set.checkFieldTexts(kTimeCodeFieldBitmap, std::vector<std::string_view>{"23", "59"}, kNumberFont, {});
    set.add(kTimeCodeRockerBitmap, rockerPicture(kTimeCodeRockerImageSize));
    set.add(kAboutBoxBitmap, aboutSplash());
}

}  // namespace

int main(int argc, char** argv) {
    // The set is made from the layout's bitmap list before anything is drawn; runGenerator
    // receives draw as a function to call. Its result becomes the exit code, which is how a failed
    // run reaches the build.
    ArtworkSet set(kBitmaps);
    return runGenerator(argc, argv, set, draw);
}
