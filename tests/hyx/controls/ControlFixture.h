// Controls in an open editor for the toolkit's control tests: a test effect's editor in the test host, a clock
// that moves only when told (so a drag loop never redraws by itself and what a drag left dirty is still dirty
// when the test looks), a listener that records every call, and pictures made by the test as PNG files in a
// scratch bundle.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_effect/GuiEditorFixture.h"
#include "hyx/CBitmap.h"
#include "hyx/CControl.h"
#include "platform/bundle.h"
#include "platform/clock.h"
#include "tests/support/temp_dir.h"

namespace controls {

// Colours as the port answers them, 0xRRGGBBAA.
constexpr uint32_t pixelOf(CColor c) {
    return uint32_t(c.red) << 24 | uint32_t(c.green) << 16 | uint32_t(c.blue) << 8 | 0xFF;
}

// One call of a listener: the control's tag and value at the call, and whether a context came with it.
struct Call {
    long tag;
    float value;
    bool withContext;
};

class RecordingListener : public CControlListener {
public:
    void valueChanged(CDrawContext* context, CControl* control) override {
        calls.push_back({control->tag, control->getValue(), context != nullptr});
    }
    std::vector<float> values() const {
        std::vector<float> v;
        for (const Call& c : calls) v.push_back(c.value);
        return v;
    }
    std::vector<Call> calls;
};

// A listener that takes the control out of its frame (forgetting it) when told; counts its calls.
class RemovingListener : public CControlListener {
public:
    void valueChanged(CDrawContext*, CControl* control) override;
    int calls = 0;
};

// The listener's values, each within 1e-5 of what is expected.
void expectValues(const std::vector<float>& got, const std::vector<float>& expected);

// A picture drawn by the test: width x height, each pixel coloured by `paint(h, v)`.
using Paint = std::function<CColor(int h, int v)>;

// A bundle in a scratch folder that is the plug-in's own while it lives; bitmaps are loaded from it by number.
class TestArtwork {
public:
    TestArtwork();
    ~TestArtwork();  // forgets the creator's reference of every bitmap made
    TestArtwork(const TestArtwork&) = delete;
    TestArtwork& operator=(const TestArtwork&) = delete;

    CBitmap* picture(int width, int height, const Paint& paint);
    CBitmap* solid(int width, int height, CColor color);
    // Sub-pictures of `pictureHeight` stacked from the top, sub-picture i in colours[i].
    CBitmap* strip(int width, int pictureHeight, const std::vector<CColor>& colours);

private:
    ossra::test::TempDir m_dir;
    plat::Bundle* m_bundle = nullptr;
    plat::Bundle* m_saved = nullptr;
    int m_next = 1;
    std::vector<CBitmap*> m_made;
};

// `count` colours that differ at a glance and from white and black.
std::vector<CColor> distinctColours(int count);

struct ControlFixture {
    explicit ControlFixture(std::function<void(CFrame*)> build, int16_t width = 200, int16_t height = 120);
    ~ControlFixture();

    CFrame* frame() const { return editor->frame(); }
    ossra::test::GuiHost& host() const { return *editor->host; }
    uint32_t pixel(int h, int v) const { return editor->host->pixel({h, v}); }
    // The box holding every pixel of exactly `colour` within `area` of the window (empty when none), and
    // how many there are.
    plat::Rect areaOf(CColor colour, const plat::Rect& area) const;
    int countOf(CColor colour, const plat::Rect& area) const;

    plat::FakeClock clock{1000000};
    TestArtwork art;
    RecordingListener listener;
    std::unique_ptr<gui_effect::GuiEditorFixture> editor;
};

}  // namespace controls
