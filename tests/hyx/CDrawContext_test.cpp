// Pixels drawn through a window's drawing context, against masks typed here: '#' is a changed pixel.
#include "hyx/CDrawContext.h"

#include <gtest/gtest.h>

#include <string>

#include "hyx/COffscreenContext.h"
#include "platform/window.h"
#include "tests/support/pixels.h"

namespace {

using ossra::test::ink_bounds;
using ossra::test::ink_mask;

// A window of the given size (white) with a context drawing black lines and fills into it.
class Surface {
public:
    Surface(int32_t width, int32_t height)
        : window(plat::Window::create(plat::Window::kDocumentWindowClass, 0, {0, 0, width, height})),
          context(nullptr, window, window) {
        context.setFrameColor(kBlackCColor);
        context.setFillColor(kBlackCColor);
    }
    ~Surface() { window->release(); }
    plat::Port& port() { return window->port(); }
    std::string mask() { return ink_mask(port(), port().bounds()); }

    plat::Window* window;
    CDrawContext context;
};

TEST(CDrawContext, StraightLinesStopOneShortDiagonalsReachTheirEnd) {
    struct Case {
        const char* name;
        CPoint from, to;
        const char* mask;
    };
    const Case cases[] = {
        {"right", {1, 1}, {5, 1}, "......\n.####.\n......\n......\n......\n"},
        {"left", {5, 2}, {1, 2}, "......\n......\n..####\n......\n......\n"},
        {"down", {1, 0}, {1, 4}, ".#....\n.#....\n.#....\n.#....\n......\n"},
        {"up", {3, 4}, {3, 1}, "......\n......\n...#..\n...#..\n...#..\n"},
        {"diagonal", {1, 0}, {4, 3}, ".#....\n..#...\n...#..\n....#.\n......\n"},
        {"point", {2, 2}, {2, 2}, "......\n......\n......\n......\n......\n"},
    };
    for (const Case& c : cases) {
        Surface s(6, 5);
        s.context.moveTo(c.from);
        s.context.lineTo(c.to);
        EXPECT_EQ(s.mask(), c.mask) << c.name;
        EXPECT_EQ(s.context.getPenPosition(), c.to) << c.name;
    }
}

TEST(CDrawContext, DrawingHonoursTheOriginOffset) {
    Surface s(6, 5);
    s.context.setOriginOffset(CPoint(2, 1));
    s.context.moveTo(CPoint(0, 0));
    s.context.lineTo(CPoint(3, 0));
    s.context.drawRect(CRect(0, 1, 2, 3));
    EXPECT_EQ(s.mask(), "......\n..###.\n..###.\n..#.#.\n..###.\n");
    EXPECT_EQ(s.context.getPenPosition(), CPoint(5, 1));  // absolute, origin added
}

TEST(CDrawContext, RectangleOutlineGoesThroughTheCornersAndTheFillSkipsTheFirstRowAndColumn) {
    Surface ring(7, 6);
    ring.context.drawRect(CRect(1, 1, 5, 4));
    EXPECT_EQ(ring.mask(), ".......\n.#####.\n.#...#.\n.#...#.\n.#####.\n.......\n");

    Surface fill(7, 6);
    fill.context.fillRect(CRect(1, 1, 5, 4));
    EXPECT_EQ(fill.mask(), ".......\n.......\n..###..\n..###..\n.......\n.......\n");

    // The 10 x 10 case: 9 x 9 pixels from (1, 1).
    Surface big(12, 12);
    big.context.fillRect(CRect(0, 0, 10, 10));
    EXPECT_EQ(ink_bounds(big.port(), big.port().bounds()), (plat::Rect{1, 1, 10, 10}));
}

TEST(CDrawContext, DottedPenFollowsThePortPixelsNotTheOriginAndPaintsItsGapsInTheBackColour) {
    Surface s(17, 6);
    s.context.setLineStyle(kDottedLine);
    s.context.moveTo(CPoint(0, 1));
    s.context.lineTo(CPoint(17, 1));
    s.context.moveTo(CPoint(0, 5));
    s.context.lineTo(CPoint(17, 5));
    s.context.setOriginOffset(CPoint(1, 0));
    s.context.moveTo(CPoint(0, 3));
    s.context.lineTo(CPoint(16, 3));
    EXPECT_EQ(s.mask(), ".................\n"
                        "####....####....#\n"
                        ".................\n"
                        ".###....####....#\n"
                        ".................\n"
                        "....####....####.\n");
    s.context.setLineStyle(kSolidLine);
    s.context.moveTo(CPoint(0, 4));
    s.context.lineTo(CPoint(4, 4));
    EXPECT_EQ(ink_mask(s.port(), {0, 4, 17, 5}), ".####............\n");

    // The gaps are copied from the pattern too: with a red background they turn red.
    s.port().state().backColor = {0xFFFF, 0, 0};
    s.context.setLineStyle(kDottedLine);
    s.context.moveTo(CPoint(-1, 0));  // the origin offset is still 1
    s.context.lineTo(CPoint(16, 0));
    EXPECT_EQ(ink_mask(s.port(), {0, 0, 17, 1}), "#################\n");
    EXPECT_EQ(ink_mask(s.port(), {4, 0, 8, 1}, 0xFF0000FF), "....\n");  // opaque red, 0xRRGGBBAA
}

// Font 0 is drawn with DejaVu Sans at 12 pixels. From the font's own tables (2048 units per em): ascent
// 1901 units = 11.1 px, shown as 12; descent 483 = 2.8 px, shown as 3; "H" is 1493 units = 8.75 px tall
// (9 rows once hinted), advances 1503 units = 9 px, and has its ink from 201 to 1302 units (1.2 .. 7.6 px).
TEST(CDrawContext, TextSitsOnTheCentredBaselineAndAlignsInsideItsRectangle) {
    Surface s(40, 24);
    s.context.setFont(9, 0, 0);  // above 7: font 0 at its standard size
    EXPECT_EQ(s.context.getFont(), 0);
    EXPECT_EQ(s.context.getFontSize(), 12);
    EXPECT_EQ(s.context.getFontMetrics().ascent, 12);
    EXPECT_EQ(s.context.getFontMetrics().descent, 3);
    s.context.setFontColor(kBlackCColor);

    // Height 20 holds ascent + descent: baseline = 20 - 3 - (20 - 15) / 2 = 15, so "H" fills rows 6..14.
    struct Case {
        CHoriTxtAlign align;
        int32_t penLeft;  // left: 2; centre: (32 + 2 - 9) / 2; right: 32 - 9
    };
    for (Case c : {Case{kLeftAlign, 2}, Case{kCenterAlign, 12}, Case{kRightAlign, 23}}) {
        Surface t(40, 24);
        t.context.setFont(0, 0, 0);
        t.context.setFontColor(kBlackCColor);
        t.context.drawString("H", CRect(2, 0, 32, 20), 0, c.align);
        const plat::Rect ink = ink_bounds(t.port(), t.port().bounds());
        EXPECT_EQ(ink.top, 6) << int(c.align);
        EXPECT_EQ(ink.bottom, 15) << int(c.align);
        EXPECT_EQ(ink.left, c.penLeft + 1) << int(c.align);
        EXPECT_EQ(ink.right, c.penLeft + 8) << int(c.align);
    }

    // A rectangle lower than ascent + descent puts the baseline at bottom - descent.
    Surface low(40, 24);
    low.context.setFont(0, 0, 0);
    low.context.setFontColor(kBlackCColor);
    low.context.drawString("H", CRect(0, 4, 30, 16), 0, kLeftAlign);
    EXPECT_EQ(ink_bounds(low.port(), low.port().bounds()).bottom, 13);

    // Opaque text fills the character cells (ascent + descent rows from the pen) with the fill colour.
    Surface opaque(40, 24);
    opaque.context.setFont(0, 0, 0);
    opaque.context.setFillColor(kRedCColor);
    opaque.context.drawString("H", CRect(2, 0, 32, 20), 1, kLeftAlign);
    EXPECT_EQ(opaque.port().pixel(2, 3), 0xFF0000FFu);  // cell from row 15 - 12
    EXPECT_EQ(opaque.port().pixel(10, 17), 0xFF0000FFu);
    EXPECT_EQ(opaque.port().pixel(11, 10), 0xFFFFFFFFu);  // past the advance
    EXPECT_EQ(opaque.port().pixel(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(opaque.port().pixel(2, 18), 0xFFFFFFFFu);
}

TEST(CDrawContext, TextIsCutAtItsRectangleAndTheClip) {
    Surface s(40, 24);
    s.context.setFont(0, 0, 0);
    s.context.setFontColor(kBlackCColor);
    s.context.drawString("HHHHHHHH", CRect(2, 0, 24, 20), 0, kLeftAlign);  // the third "H" cut after 3 columns
    EXPECT_EQ(ink_bounds(s.port(), s.port().bounds()), (plat::Rect{3, 6, 24, 15}));

    Surface c(40, 24);
    c.context.setFont(0, 0, 0);
    c.context.setFontColor(kBlackCColor);
    c.context.setClipRect(CRect(0, 0, 40, 10));
    c.context.drawString("H", CRect(25, 0, 40, 20), 0, kLeftAlign);
    EXPECT_EQ(ink_bounds(c.port(), c.port().bounds()), (plat::Rect{26, 6, 33, 10}));
    c.context.drawString("H", CRect(0, 11, 40, 24), 0, kLeftAlign);  // wholly below the clip
    EXPECT_EQ(ink_bounds(c.port(), {0, 10, 40, 24}), plat::Rect{});
}

TEST(CDrawContext, NothingLandsOutsideTheClipRectangleOrTheSurface) {
    Surface s(10, 8);
    s.context.setClipRect(CRect(2, 2, 8, 6));
    s.context.drawRect(CRect(0, 0, 9, 7));  // ring entirely outside the clip
    s.context.moveTo(CPoint(-5, 1));
    s.context.lineTo(CPoint(100, 1));
    s.context.moveTo(CPoint(1, -1000000000));
    s.context.lineTo(CPoint(1, 1000000000));
    s.context.fillRect(CRect(-1000000000, -1000000000, 2, 1000000000));
    s.context.drawString("Clip", CRect(0, 6, 10, 20), 1, kLeftAlign);
    EXPECT_EQ(ink_bounds(s.port(), s.port().bounds()), plat::Rect{});

    // What crosses the clip is cut at its edges.
    s.context.fillRect(CRect(0, 0, 10, 8));
    EXPECT_EQ(s.mask(), "..........\n"
                        "..........\n"
                        "..######..\n"
                        "..######..\n"
                        "..######..\n"
                        "..######..\n"
                        "..........\n"
                        "..........\n");

    // Far beyond the surface, with the clip wide open: nothing is written and nothing breaks.
    Surface t(4, 4);
    t.context.setClipRect(CRect(-2000000000, -2000000000, 2000000000, 2000000000));
    t.context.moveTo(CPoint(-2000000000, -2000000000));
    t.context.lineTo(CPoint(2000000000, 2000000000));
    t.context.drawRect(CRect(10, 10, 2000000000, 2000000000));
    t.context.drawString("far", CRect(5000, 5000, 6000, 6000), 1, kLeftAlign);
    EXPECT_EQ(t.mask(), "#...\n.#..\n..#.\n...#\n");  // the diagonal through the surface
}

}  // namespace

// Not a check: a picture of every kind of drawing, for a person to look at (build/snapshots/draw_context.png).
TEST(CDrawContext, Snapshot) {
    Surface s(240, 130);
    const CColor panel{38, 42, 48, 0}, light{220, 224, 230, 0}, accent{90, 170, 230, 0};
    s.context.setFillColor(panel);
    s.context.fillRect(CRect(-1, -1, 240, 130));
    s.context.setFrameColor(accent);
    for (CPoint end : {CPoint(60, 30), CPoint(10, 30), CPoint(35, 5), CPoint(35, 55), CPoint(55, 50)}) {
        s.context.moveTo(CPoint(35, 30));
        s.context.lineTo(end);
    }
    s.context.setFrameColor(light);
    s.context.drawRect(CRect(70, 8, 120, 52));
    s.context.setFillColor(accent);
    s.context.fillRect(CRect(76, 14, 114, 46));
    s.context.setLineStyle(kDottedLine);
    s.context.moveTo(CPoint(130, 30));
    s.context.lineTo(CPoint(230, 30));
    s.context.setLineStyle(kSolidLine);

    s.context.setFontColor(light);
    const CHoriTxtAlign aligns[3] = {kLeftAlign, kCenterAlign, kRightAlign};
    const char* const labels[3] = {"Left", "Centre", "Right"};
    for (int i = 0; i < 3; ++i) {
        const CRect r(10 + i * 76, 64, 80 + i * 76, 84);
        s.context.setFrameColor(CColor{90, 96, 104, 0});
        s.context.drawRect(r);
        s.context.setFont(0, 0, 0);
        s.context.drawString(labels[i], r, 0, aligns[i]);
    }
    s.context.setFont(2, 0, kBoldFace);
    s.context.drawString("Bold 14 \xA9 \xDB", CRect(10, 92, 120, 112), 0, kLeftAlign);
    s.context.setFont(4, 0, 0);
    s.context.setFillColor(CColor{20, 22, 26, 0});
    s.context.drawString("Mono 10: 48 kHz", CRect(120, 92, 232, 112), 1, kRightAlign);
    s.context.setFont(5, 0, 0);
    s.context.drawString("clipped at the right edge of the window", CRect(10, 112, 400, 128), 0, kLeftAlign);
    EXPECT_FALSE(ossra::test::write_snapshot(s.port(), "draw_context").empty());
}
