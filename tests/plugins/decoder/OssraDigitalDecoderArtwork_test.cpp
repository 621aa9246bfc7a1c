// The decoder editor's pictures as the bundle carries them: their sizes against the layout, the places the
// controls take with them, and previews (build/snapshots/decoder_artwork_*.png) drawn the way the controls
// draw, for a person to judge.
#include <gtest/gtest.h>

#include "plugins/decoder/OssraDigitalDecoderEditorLayout.h"
#include "tests/support/editor_artwork.h"

namespace {

using namespace OssraDigitalDecoderEditorLayout;
using ossra::test::EditorPictures;
using ossra::test::EditorPreview;

// The pictures are read from the bundle at the first call and shared by all tests here. The ids
// run without a gap and the last one is included, hence the - 1.
const EditorPictures& pictures() {
    static const EditorPictures p(DECODER_BUNDLE, kFirstBitmap, kFirstBitmap + kBitmapCount - 1);
    return p;
}

TEST(DecoderArtwork, EveryPictureIsThereWithTheSizeTheLayoutGivesIt) {
    EXPECT_TRUE(pictures().missing().empty());
    for (const LayoutBitmap& b : kBitmaps) EXPECT_EQ(pictures().size(b.id), b.size) << "picture " << b.id;
}

TEST(DecoderArtwork, PicturesFollowFromTheControlsTheyShow) {
    // One picture holds both states of the button, one above the other, so an odd height could not
    // be split into two equal halves.
    const LayoutSize lfe = pictures().size(kLfeButtonBitmap);
    EXPECT_EQ(lfe.height % 2, 0) << "off and on stacked";
    EXPECT_EQ(pictures().size(kLfeButtonUnavailableBitmap), lfe) << "the picture swapped in when LFE is not available";
    // A menu's picture is drawn over its whole control, so the two sizes must match exactly.
    for (const LayoutControl& c : kControls) {
        if (c.kind == LayoutKind::kMenu) {
            EXPECT_EQ(pictures().size(c.bitmap), c.rect.size()) << c.name;
        }
    }
}

TEST(DecoderArtwork, ControlsLieInsideTheFrameAndOverlapNothing) {
    const LayoutSize frame = pictures().size(kBackgroundBitmap);
    // Each fault found is reported on its own, so one run shows every control that lies wrong.
    for (std::string& fault : ossra::test::layout_faults(pictures(), kControls, kMainView, frame))
        ADD_FAILURE() << fault;
    const LayoutSize splash = pictures().size(kAboutBoxBitmap);
    // Both rectangles start at 0, 0, because the splash is drawn at the frame's top left. The text
    // places can therefore be checked against either without any offset.
    const LayoutRect frameRect{0, 0, frame.width, frame.height}, splashRect{0, 0, splash.width, splash.height};
    for (const LayoutRect& text : {kAboutVersionRect, kAboutCopyrightRect}) {
        EXPECT_TRUE(frameRect.contains(text)) << text;
        EXPECT_TRUE(splashRect.contains(text)) << text << ": the splash, at the frame's top left, lies under it";
    }
}

TEST(DecoderArtwork, PreviewsOfTheEditorAndTheAboutBox) {
    // The first case shows the button as unavailable, the second shows it in use, so both pictures
    // of the button appear in a preview.
    const struct {
        const char* name;
        const char* output;
        bool lfe;
    } cases[] = {{"decoder_artwork", "Use AC3 - stream's setting", false},
                 {"decoder_artwork_lfe", "3/2 (L,C,R,Ls,Rs)", true}};
    for (const auto& c : cases) {
        EditorPreview p(pictures(), kBackgroundBitmap);
        const struct {
            LayoutRect rect;
            const char* text;
        } menus[] = {{kOutputModeMenuRect, c.output},
                     {kKaraokeModeMenuRect, "Both vocal"},
                     {kCompressionModeMenuRect, "Line out mode"},
                     {kDualMonoModeMenuRect, "Stereo"}};
        for (const auto& m : menus) {
            p.picture(kMenuBitmap, m.rect);
            p.text(m.text, m.rect, 6, kWhiteCColor);
        }
        const int lfe = c.lfe ? kLfeButtonBitmap : kLfeButtonUnavailableBitmap;
        // The rectangle has the size of one state, not of the whole picture with its two stacked
        // states.
        p.picture(lfe, LayoutRect::at(kLfeButtonPoint, bitmap(lfe).stateSize()), 1);
        // An empty answer from save counts as a failure.
        EXPECT_FALSE(p.save(c.name).empty());
    }
    // The about box gets a new preview, so nothing from the menus above shows around it. Drawn at
    // 0, 0, it lets the text rectangles be used as they stand.
    EditorPreview p(pictures(), kBackgroundBitmap);
    p.picture(kAboutBoxBitmap, {0, 0, kAboutBoxSize.width, kAboutBoxSize.height});
    p.text("Version: 1.0.0", kAboutVersionRect, 3, kBlackCColor, kLeftAlign, 10);
    p.text("Ossra Digital AC-3 decoder", kAboutCopyrightRect, 3, kBlackCColor, kLeftAlign, 10);
    EXPECT_FALSE(p.save("decoder_artwork_about").empty());
}

}  // namespace
