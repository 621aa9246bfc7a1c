// The encoder editor's pictures as the bundle carries them: their sizes against the layout, the places the
// controls take with them, and previews of the three pages and the about box (build/snapshots/
// encoder_artwork_*.png) drawn the way the controls draw, for a person to judge.
#include <gtest/gtest.h>

#include "plugins/encoder/OssraDigitalHyxEditorLayout.h"
#include "tests/support/editor_artwork.h"

namespace {

using namespace OssraDigitalHyxEditorLayout;
using ossra::test::control_rect;
using ossra::test::EditorPictures;
using ossra::test::EditorPreview;

// Built on the first call and then shared by the tests and the previews. The last id is inclusive,
// hence the minus one: a first id of 10 and a count of 3 would cover 10 to 12.
const EditorPictures& pictures() {
    static const EditorPictures p(ENCODER_BUNDLE, kFirstBitmap, kFirstBitmap + kBitmapCount - 1);
    return p;
}

TEST(EncoderArtwork, EveryPictureIsThereWithTheSizeTheLayoutGivesIt) {
    EXPECT_TRUE(pictures().missing().empty());
    for (const LayoutBitmap& b : kBitmaps) EXPECT_EQ(pictures().size(b.id), b.size) << "picture " << b.id;
    // The picture named as unused still has to be in the bundle, as a single pixel.
    EXPECT_EQ(pictures().size(kUnusedBitmap), (LayoutSize{1, 1}));
}

// Compares each control's picture with its rectangle. Controls that change their look carry one
// picture with the states stacked from top to bottom, so its height is a multiple of the
// rectangle's: a 20 by 10 on/off button needs 20 by 20, a rocker of that size 20 by 30. Controls
// with picture id 0 have none and are passed over.
TEST(EncoderArtwork, PicturesFollowFromTheControlsTheyShow) {
    for (const LayoutControl& c : kControls) {
        if (c.bitmap == 0) continue;
        const LayoutSize s = pictures().size(c.bitmap);
        switch (c.kind) {
            case LayoutKind::kOnOffButton:
                // Off and on stacked; the editor sizes the button from half the height.
                EXPECT_EQ(s.height % 2, 0) << c.name;
                EXPECT_EQ(s, c.rect.size().stacked(2)) << c.name;
                break;
            case LayoutKind::kRocker:
                EXPECT_EQ(s.height % 3, 0) << c.name;
                EXPECT_EQ(s, c.rect.size().stacked(3)) << c.name;
                break;
            case LayoutKind::kAboutBox: break;
            default: EXPECT_EQ(s, c.rect.size()) << c.name << " has the size of its rectangle";
        }
        // The control keeps its rectangle when the pictures are swapped, so both need the same
        // size, including the number of stacked states.
        if (c.alternateBitmap != 0) {
            EXPECT_EQ(pictures().size(c.alternateBitmap), s) << c.name << ": the picture swapped in";
        }
    }
    // Each rocker sits beside its number field and is as tall as it.
    EXPECT_EQ(pictures().size(kTimeCodeRockerBitmap).height / 3, kHoursFieldRect.height());
}

TEST(EncoderArtwork, ControlsLieInsideTheirViewsAndOverlapNothing) {
    const LayoutSize frame = pictures().size(kBackgroundBitmap);
    // Each fault becomes a failure of its own without ending the test, so one run lists them all.
    for (std::string& fault : ossra::test::layout_faults(pictures(), kControls, kMainView, frame))
        ADD_FAILURE() << fault;
    // The page number serves as the view id and also selects the page's picture. Controls on a
    // page are held against the size of that page, not of the frame.
    for (int page = 1; page <= 3; ++page) {
        const LayoutSize pageSize = pictures().size(pageBitmap(page));
        for (std::string& fault : ossra::test::layout_faults(pictures(), kControls, page, pageSize))
            ADD_FAILURE() << "page " << page << ": " << fault;
    }
    // The page buttons sit on top of the pages.
    for (const LayoutControl& c : kControls) {
        // Picks the page buttons by their tag range, which relies on the three tags being
        // consecutive; the kind alone would also match other on/off buttons such as the LFE one.
        if (c.view == kMainView && c.kind == LayoutKind::kOnOffButton && c.tag >= kPageButton1Tag &&
            c.tag <= kPageButton3Tag) {
            EXPECT_EQ(control_rect(pictures(), c).bottom, kPageRect.top) << c.name;
        }
    }
}

TEST(EncoderArtwork, BackgroundAndSplashCarryTheAboutTexts) {
    const LayoutSize frame = pictures().size(kBackgroundBitmap);
    const LayoutSize splash = pictures().size(kAboutBoxBitmap);
    // Both rectangles start at the origin because the splash is drawn at the frame's top left. The
    // text rectangles can therefore be tested against either without conversion.
    const LayoutRect frameRect{0, 0, frame.width, frame.height}, splashRect{0, 0, splash.width, splash.height};
    for (const LayoutRect& text : {kAboutVersionRect, kAboutCopyrightRect}) {
        EXPECT_TRUE(frameRect.contains(text));
        EXPECT_TRUE(splashRect.contains(text)) << "the splash, shown at the frame's top left, lies under the text";
    }
    EXPECT_TRUE(frameRect.contains(kAboutBoxRect));
}

// The colours menus and number fields draw their text in.
constexpr CColor kEnabled{255, 255, 255, 0};
constexpr CColor kDisabled{70, 141, 164, 0};

// One picture being drawn, in the order of the calls: what comes later covers what came before.
// main() goes first, since it draws the frame and then leaves the origin at the page's corner, so
// that the calls after it take page coordinates.
struct Preview {
    EditorPreview frame{pictures(), kBackgroundBitmap};

    void button(LayoutPoint p, int id, bool on) {
        // The rectangle has the size of one state, not of the whole strip; image 0 is off and
        // image 1 is on.
        frame.picture(id, LayoutRect::at(p, bitmap(id).stateSize()), on ? 1 : 0);
    }
    void menu(const LayoutRect& rect, int id, const char* text, bool enabled = true) {
        // The picture goes down before the text, which would otherwise be covered. A disabled menu
        // differs in its text colour alone.
        frame.picture(id, rect);
        frame.text(text, rect, 6, enabled ? kEnabled : kDisabled);
    }
    // The frame's controls with the given texts, and page `page` selected.
    void main(int page, const char* mode, const char* rate, bool lfe, const char* byteOrder) {
        // The rectangles of the main view count from the frame's corner.
        frame.setOrigin({0, 0});
        button(kPageButton1Point, kPageButton1Bitmap, page == 1);
        button(kPageButton2Point, kPageButton2Bitmap, page == 2);
        button(kPageButton3Point, kPageButton3Bitmap, page == 3);
        frame.picture(pageBitmap(page), kPageRect);
        menu(kCodingModeMenuRect, kCodingModeMenuBitmap, mode);
        menu(kDataRateMenuRect, kDataRateMenuBitmap, rate);
        menu(kBitStreamModeMenuRect, kBitStreamModeMenuBitmap, "main audio service: complete main (CM)");
        menu(kDialogNormMenuRect, kDialogNormMenuBitmap, " -27 dB");
        frame.display(byteOrder, kByteOrderMenuRect);
        // Without LFE another picture is used, but still its "on" image: the button shows the
        // setting even while it can't be changed.
        button(kLfeButtonPoint, lfe ? kLfeButtonBitmap : kLfeButtonUnavailableBitmap, true);
        frame.display("48 kHz", kSampleRateDisplayRect);
        // From here on coordinates count from the page's corner, as the layout gives them for the
        // controls of a page.
        frame.setOrigin(kPageRect.topLeft());
    }
};

// The checks cover no more than that each preview was saved; how it looks is left to the viewer.
// Each block starts a new Preview, so no drawing or origin carries over from one picture to the
// next.
TEST(EncoderArtwork, PreviewsOfThePagesAndTheAboutBox) {
    {
        // The defaults: 3/2 with LFE, on the first page.
        Preview p;
        p.main(1, "3/2 (L,C,R,Ls,Rs)", "  448 kbps", true, "Motorola-Byte-Order");
        p.menu(kCentreMixMenuRect, kCentreMixMenuBitmap, "0.707 (-3.01dB)");
        p.menu(kSurroundMixMenuRect, kSurroundMixMenuBitmap, "0.500 (-6.02dB)");
        // A/52 carries a surround mode for 2/0 alone, so with 3/2 the menu is drawn disabled.
        p.menu(kSurroundModeMenuRect, kSurroundModeMenuBitmap, "No indication", false);
        p.button(kCopyrightButtonPoint, kOnOffButtonBitmap, true);
        p.button(kOriginalBitStreamButtonPoint, kOnOffButtonBitmap, false);
        p.button(kProductionInfoButtonPoint, kOnOffButtonBitmap, true);
        p.menu(kMixingLevelMenuRect, kMixingLevelMenuBitmap, "105 dB");
        p.menu(kRoomTypeMenuRect, kRoomTypeMenuBitmap, "Large room, X curve monitor");
        EXPECT_FALSE(p.frame.save("encoder_artwork_page1").empty());
    }
    {
        // 2/0: no LFE, no surround processing.
        Preview p;
        p.main(2, "2/0 (L,R)", "  192 kbps", false, "Intel-Byte-Order");
        p.menu(kCompressionMenuRect, kCompressionMenuBitmap, "Film standard");
        p.button(kDeemphasisButtonPoint, kOnOffButtonBitmap, false);
        p.button(kDcHighPassButtonPoint, kOnOffButtonBitmap, true);
        p.button(kBandwidthLowPassButtonPoint, kOnOffButtonBitmap, true);
        // 2/0 without LFE has no use for the LFE filter or for the two surround buttons below.
        // They take the unavailable picture, whose image still follows the setting: on, on, off.
        p.button(kLfeLowPassButtonPoint, kOnOffButtonUnavailableBitmap, true);
        p.button(kPhaseShiftButtonPoint, kOnOffButtonUnavailableBitmap, true);
        p.button(kAttenuationButtonPoint, kOnOffButtonUnavailableBitmap, false);
        p.button(kRfProtectionButtonPoint, kOnOffButtonBitmap, true);
        EXPECT_FALSE(p.frame.save("encoder_artwork_page2").empty());
    }
    // Draws page 3 twice: with time stamps selected the time code fields are enabled, with a plain
    // byte order they are greyed.
    for (bool smpte : {true, false}) {
        Preview p;
        p.main(3, "3/2 (L,C,R,Ls,Rs)", "  448 kbps", true, smpte ? "Timestamp SMPTE" : "Motorola-Byte-Order");
        // The three arrays run in parallel: index i stands for the same field, rocker and text in
        // each.
        const LayoutRect fields[] = {kHoursFieldRect, kMinutesFieldRect, kSecondsFieldRect, kFramesFieldRect};
        const LayoutPoint rockers[] = {kHoursRockerPoint, kMinutesRockerPoint, kSecondsRockerPoint, kFramesRockerPoint};
        const char* parts[] = {"10", "0", "59", "23"};
        for (int i = 0; i < 4; ++i) {
            p.frame.picture(kTimeCodeFieldBitmap, fields[i]);
            p.frame.text(parts[i], fields[i], 4, smpte ? kEnabled : kDisabled);
            // The minutes rocker shown with its upper half pressed, the seconds rocker with its lower half.
            const int image = i == 1 ? 0 : i == 2 ? 2 : 1;
            // The image number picks a third of the rocker's strip, counted from the top. Hours
            // and frames get 1, the middle image, with neither half pressed.
            p.frame.picture(kTimeCodeRockerBitmap,
                            LayoutRect::at(rockers[i], bitmap(kTimeCodeRockerBitmap).stateSize()), image);
        }
        // The two passes need different names, or the second would overwrite the first one's
        // preview.
        EXPECT_FALSE(p.frame.save(smpte ? "encoder_artwork_page3" : "encoder_artwork_page3_disabled").empty());
    }
    {
        // The about box open: its splash at the frame's top left with the version text over it.
        Preview p;
        p.main(1, "3/2 (L,C,R,Ls,Rs)", "  448 kbps", true, "Motorola-Byte-Order");
        // main() has left the origin at the page's corner, while the splash and its text are
        // placed from the frame's corner.
        p.frame.setOrigin({0, 0});
        // Drawn after the frame and page so that it covers them, and before the version text,
        // which has to lie on top.
        p.frame.picture(kAboutBoxBitmap, {0, 0, kAboutBoxSize.width, kAboutBoxSize.height});
        p.frame.text("Version: 1.1.0", kAboutVersionRect, 3, kEnabled, kCenterAlign, 10);
        EXPECT_FALSE(p.frame.save("encoder_artwork_about").empty());
    }
}

}  // namespace
