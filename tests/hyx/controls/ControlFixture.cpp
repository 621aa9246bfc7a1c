/*
 * Turns painted pixels into bitmaps and answers questions about what an editor drew. A picture
 * goes from a port to a PNG in a scratch bundle and back through CBitmap, which finds it because
 * gBundleRef points at that bundle while the artwork lives. The fixture makes its editor last, so
 * the build function can already use the artwork and listener, and drops it first, while both
 * still exist. The pixel helpers then scan the host's window for one exact colour.
 */
#include "ControlFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "hyx/AEffGUIEditor.h"
#include "hyx/BundleLocation.h"
#include "hyx/CFrame.h"
#include "platform/image_file.h"
#include "platform/port.h"
#include "tests/support/oracle.h"

namespace controls {

TestArtwork::TestArtwork() {
    std::filesystem::create_directories(m_dir.path("Art.bundle/Contents/Resources"));
    m_bundle = plat::Bundle::create(m_dir.path("Art.bundle"));
    // The global is swapped, not stacked: artworks whose lives overlap must end in reverse order,
    // or a later one restores a bundle already released.
    m_saved = gBundleRef;
    gBundleRef = m_bundle;
}

TestArtwork::~TestArtwork() {
    for (CBitmap* b : m_made) b->forget();
    gBundleRef = m_saved;
    if (m_bundle) m_bundle->release();
}

CBitmap* TestArtwork::picture(int width, int height, const Paint& paint) {
    plat::Port port(width, height);
    for (int v = 0; v < height; ++v) {
        for (int h = 0; h < width; ++h) {
            const CColor c = paint(h, v);
            // Rows follow each other without padding, so pixel (2, 1) of a 10-wide picture is
            // number 12.
            uint8_t* p = port.pixels() + (size_t(v) * size_t(width) + size_t(h)) * plat::Port::kBytesPerPixel;
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
            p[3] = 0xFF;
        }
    }
    const int id = m_next++;
    char name[32];
    std::snprintf(name, sizeof name, "bmp%05d.png", id);
    // The file has to be on disk before the CBitmap is made, since the constructor loads it by
    // number: id 1 reads bmp00001.png.
    ossra::test::write_file(m_dir.path(std::string("Art.bundle/Contents/Resources/") + name), plat::encodePng(port));
    auto* bitmap = new CBitmap(id);
    EXPECT_EQ(bitmap->width, width) << "picture " << id << " did not load";
    m_made.push_back(bitmap);
    return bitmap;
}

CBitmap* TestArtwork::solid(int width, int height, CColor color) {
    return picture(width, height, [color](int, int) { return color; });
}

CBitmap* TestArtwork::strip(int width, int pictureHeight, const std::vector<CColor>& colours) {
    return picture(width, pictureHeight * int(colours.size()),
                   [&](int, int v) { return colours[size_t(v / pictureHeight)]; });
}

void RemovingListener::valueChanged(CDrawContext*, CControl* control) {
    ++calls;
    // The frame forgets the control here, which may delete it, so nothing may touch it afterwards.
    control->getFrame()->removeView(control, true);
}

void expectValues(const std::vector<float>& got, const std::vector<float>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-5) << "call " << i;
}

std::vector<CColor> distinctColours(int count) {
    std::vector<CColor> colours;
    for (int i = 0; i < count; ++i) {
        // Hues around the circle, neighbours at two brightnesses.
        const int hue = i;
        const double a = 6.283185307179586 * hue / count;
        // The cosine term adds 0 to 100, so channels stay within 70 to 170 or 130 to 230: no byte
        // overflows and neither black nor white can come out.
        const int base = i % 2 ? 70 : 130;
        auto channel = [&](double phase) { return (unsigned char)(base + 100 * (0.5 + 0.5 * std::cos(a + phase))); };
        colours.push_back({channel(0), channel(2.0944), channel(4.1888), 0});
    }
    return colours;
}

ControlFixture::ControlFixture(std::function<void(CFrame*)> build, int16_t width, int16_t height) {
    editor = std::make_unique<gui_effect::GuiEditorFixture>([build](CFrame* f, gui_effect::Log&) { build(f); }, width,
                                                            height);
    // The editor's next idle lies far ahead: drag loops give the system its slices but never redraw, so what a
    // drag leaves dirty waits for the host's next idle.
    clock.set(0);
    ossra::test::guiHostCalls().clear();
}

plat::Rect ControlFixture::areaOf(CColor colour, const plat::Rect& area) const {
    plat::Rect box;
    for (int v = area.top; v < area.bottom; ++v)
        for (int h = area.left; h < area.right; ++h)
            if (pixel(h, v) == pixelOf(colour)) box = box.united({h, v, h + 1, v + 1});
    // Right and bottom are exclusive: a single match at (3, 4) gives {3, 4, 4, 5}.
    return box;
}

int ControlFixture::countOf(CColor colour, const plat::Rect& area) const {
    int n = 0;
    for (int v = area.top; v < area.bottom; ++v)
        for (int h = area.left; h < area.right; ++h) n += pixel(h, v) == pixelOf(colour);
    return n;
}

ControlFixture::~ControlFixture() {
    editor.reset();
    // The knob mode is shared by all editors, so a test that changed it must not pass it on to the
    // next.
    AEffGUIEditor::knobMode = 0;
}

}  // namespace controls
