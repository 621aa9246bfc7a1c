// Bitmaps: where a picture is loaded from, the three ways it is copied, and its reference count.
#include "hyx/CBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hyx/BundleLocation.h"
#include "hyx/COffscreenContext.h"
#include "platform/image_file.h"
#include "platform/resources.h"
#include "tests/support/oracle.h"
#include "tests/support/pixels.h"
#include "tests/support/temp_dir.h"

namespace {

using ossra::test::quoted;
using ossra::test::run_command;

// Writes a picture of one colour with an independent encoder.
void writePicture(const std::string& path, const char* format, int width, int height) {
    int status = -1;
    run_command(
        "/usr/bin/python3 -c \"import sys; from PIL import Image; "
        "Image.new('RGB', (int(sys.argv[2]), int(sys.argv[3])), (200, 40, 90)).save(sys.argv[1], sys.argv[4])\" " +
            quoted(path) + " " + std::to_string(width) + " " + std::to_string(height) + " " + format,
        &status);
    ASSERT_EQ(status, 0) << path;
}

// A plug-in bundle in a scratch folder, set as the plug-in's own bundle while the test runs, with its resource
// map open and current.
class BundleFixture : public ::testing::Test {
protected:
    // Order matters: the folders have to exist before the bundle and the resource map are opened
    // on them, and creating rsrc/PICT also creates Resources. The old gBundleRef is kept so that
    // TearDown can put it back.
    void SetUp() override {
        resources = dir.path("Test.bundle/Contents/Resources");
        std::filesystem::create_directories(resources + "/rsrc/PICT");
        bundle = plat::Bundle::create(dir.path("Test.bundle"));
        ASSERT_NE(bundle, nullptr);
        savedBundle = gBundleRef;
        gBundleRef = bundle;
        map = plat::openResourceMap(resources + "/rsrc");
        ASSERT_GT(map, 0);
    }
    void TearDown() override {
        // Undoes SetUp in reverse. The global is restored before the release, so it doesn't point
        // at a bundle the test has given up.
        plat::closeResourceMap(map);
        gBundleRef = savedBundle;
        bundle->release();
    }
    // 'PICT' resource `id`: the picture converted to PNG.
    void writePict(int id, int width, int height) {
        // Left undrawn, because the tests tell this picture by its size alone.
        plat::Port picture(width, height);
        ossra::test::write_file(resources + "/rsrc/PICT/" + std::to_string(id) + ".bin", plat::encodePng(picture));
    }

    ossra::test::TempDir dir;
    std::string resources;
    plat::Bundle* bundle = nullptr;
    plat::Bundle* savedBundle = nullptr;
    plat::ResourceFile map = 0;
};

// Every candidate of number 5 differs in size, so the size tells which one was taken.
TEST_F(BundleFixture, TakesTheFirstTypeInTheOrderBmpPngJpgThenThePictResource) {
    // With the PNG 4 wide, the BMP 3 and the 'PICT' 6, a width of 3 means the BMP won even though
    // the PNG was written first.
    writePicture(resources + "/bmp00005.png", "PNG", 4, 2);
    writePicture(resources + "/bmp00005.bmp", "BMP", 3, 2);
    writePict(5, 6, 2);
    {
        CBitmap both(5);
        EXPECT_EQ(both.width, 3);
        EXPECT_EQ(both.height, 2);
    }
    std::filesystem::remove(resources + "/bmp00005.bmp");
    std::filesystem::remove(resources + "/bmp00005.png");
    writePicture(resources + "/bmp00005.jpg", "JPEG", 5, 3);
    {
        CBitmap jpeg(5);
        EXPECT_EQ(jpeg.getWidth(), 5);
        EXPECT_EQ(jpeg.getHeight(), 3);
        // pixel packs red in the top byte. JPEG is lossy, so red may differ from the written 200
        // by up to 4.
        EXPECT_NEAR(int(jpeg.getWorld()->pixel(2, 1) >> 24), 200, 4) << "red, within the coding error";
    }
    std::filesystem::remove(resources + "/bmp00005.jpg");
    // With no file left, the message is printed even though the resource then supplies the
    // picture. Number 77 has neither, so it prints the same message and ends with width 0 and no
    // surface.
    testing::internal::CaptureStderr();
    CBitmap none(5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Bitmap Nr.:5 not found.\n");
    EXPECT_EQ(none.width, 6);  // from 'PICT' 5
    EXPECT_EQ(none.height, 2);

    testing::internal::CaptureStderr();
    CBitmap missing(77);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Bitmap Nr.:77 not found.\n");
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.getWorld(), nullptr);

    // Without the bundle: no message, the resource alone.
    gBundleRef = nullptr;
    testing::internal::CaptureStderr();
    CBitmap resourceOnly(5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(resourceOnly.width, 6);
}

TEST_F(BundleFixture, AFileThatIsNoPictureFallsBackToTheResourceWithoutAMessage) {
    // The file is found but can't be decoded. The message depends on a missing file, not on failed
    // decoding, so stderr stays empty while the picture comes from 'PICT' 9, which is 7 wide.
    ossra::test::write_file(resources + "/bmp00009.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    writePict(9, 7, 1);
    testing::internal::CaptureStderr();
    CBitmap bitmap(9);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(bitmap.width, 7);
}

// A 4 x 1 picture: red, white (the transparent colour), blue and a mixed colour, drawn at (1, 1) over grey 100.
class BlitTest : public BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        // Four bytes per pixel, red first; the loop sets three and leaves the fourth as the port
        // made it.
        plat::Port picture(4, 1);
        const uint8_t colours[4][3] = {{255, 0, 0}, {255, 255, 255}, {0, 0, 255}, {10, 200, 30}};
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 3; ++k) picture.pixels()[i * 4 + k] = colours[i][k];
        ossra::test::write_file(resources + "/bmp00001.png", plat::encodePng(picture));
    }
    // One row as text, each pixel as six hex digits: the shift drops the lowest byte, so grey 100
    // prints as 646464.
    static std::string row(const plat::Port& port, int32_t v) {
        std::string out;
        for (int32_t h = 0; h < port.width(); ++h) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%06x ", port.pixel(h, v) >> 8);
            out += hex;
        }
        return out;
    }
};

TEST_F(BlitTest, CopyTransparentAndBlendOnAKnownBitmap) {
    CBitmap bitmap(1);
    ASSERT_EQ(bitmap.width, 4);
    const CColor grey{100, 100, 100, 0};
    // Right and bottom are exclusive: columns 1 to 4 of row 1 are covered, so the grey at both
    // ends and in row 0 shows that nothing spills over.
    CRect all(1, 1, 5, 2);

    COffscreenContext copy(nullptr, 6, 2, grey);
    bitmap.draw(&copy, all, CPoint(0, 0));
    EXPECT_EQ(row(*copy.getPort(), 1), "646464 ff0000 ffffff 0000ff 0ac81e 646464 ");
    EXPECT_EQ(row(*copy.getPort(), 0), "646464 646464 646464 646464 646464 646464 ");

    COffscreenContext transparent(nullptr, 6, 2, grey);
    bitmap.drawTransparent(&transparent, all, CPoint(0, 0));
    EXPECT_EQ(row(*transparent.getPort(), 1), "646464 ff0000 646464 0000ff 0ac81e 646464 ");
    // Draws again on the same surface: the blue seen in column 3 is left from the first pass, and
    // the white pixel now fills the gap in column 2.
    bitmap.setTransparentColor(CColor{0, 0, 255, 0});
    bitmap.drawTransparent(&transparent, all, CPoint(0, 0));  // now blue stays out and white comes in
    EXPECT_EQ(row(*transparent.getPort(), 1), "646464 ff0000 ffffff 0000ff 0ac81e 646464 ");

    // (src * 128 + 100 * 127 + 127) / 255: 255 -> 178, 0 -> 50, 10 -> 55, 200 -> 150, 30 -> 65.
    COffscreenContext blend(nullptr, 6, 2, grey);
    bitmap.drawAlphaBlend(&blend, all, CPoint(0, 0), 128);
    EXPECT_EQ(row(*blend.getPort(), 1), "646464 b23232 b2b2b2 3232b2 379641 646464 ");
    COffscreenContext opaque(nullptr, 6, 2, grey);
    // Full alpha must equal a plain copy: with 255 the background's share is 0, and the rounding
    // term 127 vanishes in the division.
    bitmap.drawAlphaBlend(&opaque, all, CPoint(0, 0), 255);
    EXPECT_EQ(row(*opaque.getPort(), 1), row(*copy.getPort(), 1));

    // From an offset, with the context's origin, cut at the surface and the clip.
    COffscreenContext part(nullptr, 6, 2, grey);
    // The origin moves columns 0 and 1 to 3 and 4, and the offset skips two source pixels, leaving
    // blue and the mixed colour.
    part.setOriginOffset(CPoint(3, 0));
    CRect two(0, 1, 2, 2);
    bitmap.draw(&part, two, CPoint(2, 0));
    EXPECT_EQ(row(*part.getPort(), 1), "646464 646464 646464 0000ff 0ac81e 646464 ");
    COffscreenContext cut(nullptr, 6, 2, grey);
    cut.setClipRect(CRect(0, 0, 3, 2));
    // Starting at -2 loses the first two pixels, so column 0 shows blue and column 1 the mixed
    // colour. The picture has no pixels for column 2 or for row 1, so both stay grey although the
    // clip and the rectangle cover them.
    CRect wide(-2, 0, 100, 2);
    bitmap.draw(&cut, wide, CPoint(0, 0));
    EXPECT_EQ(row(*cut.getPort(), 0), "0000ff 0ac81e 646464 646464 646464 646464 ");
    EXPECT_EQ(row(*cut.getPort(), 1), "646464 646464 646464 646464 646464 646464 ");
}

TEST_F(BlitTest, ReferencesEndInDeletion) {
    // On the heap, because the count starts at 1 for the creator and the forget that brings it to
    // 0 deletes the object.
    CBitmap* bitmap = new CBitmap(1);
    EXPECT_EQ(bitmap->getNbReference(), 1);
    bitmap->remember();
    bitmap->remember();
    bitmap->forget();
    bitmap->forget();
    EXPECT_EQ(bitmap->getNbReference(), 1);
    bitmap->forget();  // the last one deletes it (the leak checker sees any that stays)
}

}  // namespace

namespace {

// Not a check: the three copies of one picture over a striped panel (build/snapshots/bitmap_modes.png).
TEST_F(BundleFixture, Snapshot) {
    plat::Port picture(40, 40);
    for (int v = 0; v < 40; ++v)
        for (int h = 0; h < 40; ++h) {
            uint8_t* p = picture.pixels() + (v * 40 + h) * 4;
            // True inside a filled disc of radius 18 around (20, 20). Outside it the picture is
            // white, the default transparent colour, so the corners are white in the plain copy
            // and let the stripes through in the transparent one.
            const bool ring = (h - 20) * (h - 20) + (v - 20) * (v - 20) < 18 * 18;
            p[0] = ring ? uint8_t(60 + h * 4) : 255, p[1] = ring ? 120 : 255, p[2] = ring ? uint8_t(240 - v * 4) : 255;
        }
    ossra::test::write_file(resources + "/bmp00002.png", plat::encodePng(picture));
    CBitmap bitmap(2);
    COffscreenContext panel(nullptr, 150, 50, CColor{30, 34, 40, 0});
    panel.setFillColor(CColor{70, 76, 86, 0});
    for (int x = 0; x < 150; x += 10) panel.fillRect(CRect(x - 1, -1, x + 4, 50));
    for (int i = 0; i < 3; ++i) {
        CRect r(5 + i * 50, 5, 45 + i * 50, 45);
        if (i == 0) bitmap.draw(&panel, r, CPoint(0, 0));
        if (i == 1) bitmap.drawTransparent(&panel, r, CPoint(0, 0));
        if (i == 2) bitmap.drawAlphaBlend(&panel, r, CPoint(0, 0), 110);
    }
    EXPECT_FALSE(ossra::test::write_snapshot(*panel.getPort(), "bitmap_modes").empty());
}

}  // namespace
