// Decoded pictures against an independent decoder (Python's imaging library, as a black box), and the PNG
// snapshot writer read back by it.
#include "platform/image_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using ossra::test::quoted;
using ossra::test::read_file;
using ossra::test::run_command;

// The top byte is widened before the shift, since a value of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// The fixture pictures are made once for the whole suite by a Python script, so the tests share
// one folder and must not change the files in it.
class ImageFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new ossra::test::TempDir;
        int status = -1;
        run_command("/usr/bin/python3 " +
                        quoted(std::string(ZELVOR_SOURCE_DIR) + "/tests/platform/make_image_fixtures.py") + " " +
                        quoted(dir->root()),
                    &status);
        // With the status starting at -1, a command that never reports one counts as failed too.
        ASSERT_EQ(status, 0);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static ossra::test::TempDir* dir;
};

ossra::test::TempDir* ImageFileTest::dir = nullptr;

TEST_F(ImageFileTest, PixelsEqualAnIndependentDecodersFlattenedOverWhite) {
    struct Case {
        const char* file;
        int tolerance;
    };
    // Lossless formats must match exactly; for JPEG a difference of 1 per channel is allowed,
    // because decoders may round differently.
    for (Case c : {Case{"rgb.png", 0},
                   {"rgba.png", 0},
                   {"palette.png", 0},
                   {"grey.png", 0},
                   {"rgb24.bmp", 0},
                   {"rgb32.bmp", 0},
                   {"bitfields32.bmp", 0},
                   {"photo.jpg", 1},
                   {"grey.jpg", 1}}) {
        // The expected file holds width and height as four little-endian bytes each, then four
        // bytes per pixel from offset 8 on.
        const std::vector<uint8_t> expected = read_file(dir->path(std::string(c.file) + ".rgba"));
        ASSERT_GE(expected.size(), 8u) << c.file;
        const uint32_t width = le32(expected.data()), height = le32(expected.data() + 4);
        std::unique_ptr<plat::Port> port = plat::readImageFile(dir->path(c.file));
        ASSERT_NE(port, nullptr) << c.file;
        ASSERT_EQ(uint32_t(port->width()), width) << c.file;
        ASSERT_EQ(uint32_t(port->height()), height) << c.file;
        int worst = 0;
        for (size_t i = 0; i < size_t(width) * height; ++i) {
            const uint8_t* e = expected.data() + 8 + i * 4;
            const uint8_t* got = port->pixels() + i * 4;
            for (int k = 0; k < 3; ++k) {
                // Blends the channel over white by its alpha, with 127 added to round to nearest:
                // value 100 at alpha 128 gives (12800 + 32385 + 127) / 255 = 177.
                const int flat = (e[k] * e[3] + 255 * (255 - e[3]) + 127) / 255;
                worst = std::max(worst, std::abs(flat - got[k]));
            }
            // Transparency has been flattened away, so each decoded pixel must be opaque.
            ASSERT_EQ(got[3], 0xFF) << c.file;
        }
        EXPECT_LE(worst, c.tolerance) << c.file;
    }
}

TEST_F(ImageFileTest, WhatIsNoPictureGivesNothing) {
    std::vector<uint8_t> png = read_file(dir->path("rgb.png"));
    std::vector<uint8_t> bmp = read_file(dir->path("rgb24.bmp"));
    std::vector<uint8_t> jpg = read_file(dir->path("photo.jpg"));
    for (auto* bytes : {&png, &bmp, &jpg}) {
        // Cuts the data to nothing, inside the first bytes, early in the file and at half its
        // length; a truncated picture must give null, not a partly filled port.
        for (size_t keep : {size_t(0), size_t(3), size_t(20), bytes->size() / 2}) {
            EXPECT_EQ(plat::decodeImage(bytes->data(), keep), nullptr) << keep;
        }
    }
    const uint8_t text[] = "just some text";
    EXPECT_EQ(plat::decodeImage(text, sizeof text), nullptr);
    EXPECT_EQ(plat::readImageFile(dir->path("absent.png")), nullptr);
    // A BMP header claiming a huge picture is refused before anything is allocated.
    bmp[18] = 0xFF, bmp[19] = 0xFF, bmp[20] = 0xFF, bmp[21] = 0x7F;
    // Bytes 18 to 21 hold the width in little-endian order, which now reads 0x7FFFFFFF.
    EXPECT_EQ(plat::decodeImage(bmp.data(), bmp.size()), nullptr);
}

TEST_F(ImageFileTest, SnapshotsReadBackExactly) {
    plat::Port port(3, 2);
    const uint8_t colours[6][3] = {{1, 2, 3}, {250, 0, 7}, {0, 0, 0}, {255, 255, 255}, {9, 99, 199}, {128, 64, 32}};
    // Only the three colour bytes are set, because the written file is expected to have no alpha
    // channel.
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 3; ++k) port.pixels()[i * 4 + k] = colours[i][k];
    const std::string path = dir->path("snap.png");
    ASSERT_TRUE(plat::writePng(port, path));
    int status = -1;
    const std::string read =
        run_command("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                    "print(im.mode, im.size, list(im.getdata()))\" " +
                        quoted(path),
                    &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read, "RGB (3, 2) [(1, 2, 3), (250, 0, 7), (0, 0, 0), (255, 255, 255), (9, 99, 199), (128, 64, 32)]\n");
    // A missing folder is reported as failure, and so is a picture without pixels.
    EXPECT_FALSE(plat::writePng(port, dir->path("no/such/folder/snap.png")));
    EXPECT_FALSE(plat::writePng(plat::Port(0, 0), dir->path("empty.png")));
}

}  // namespace
