// The encoder's editor as the host shows it: the codec settings' "EncoderView" of the built codec module in a
// headless host window, driven by clicks and pop-up choices on the editor's overlay. The view takes the
// editor's size; opening and closing leave the module's bank as it was; choices reach the bank the settings
// store, and an export with those settings codes them (ffprobe, a black box, reads the stream); a bank and a
// sample rate the module hands to the encoder show at the next idle; `ac3host edit --snapshot` draws the
// three pages.
#include "ac3host_run.h"
#include "host/codec_module.h"
#include "host/codec_settings.h"
#include "host/encoder_plugin.h"
#include "host/host_window.h"
#include "host/settings_file.h"
#include "platform/image_file.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/port.h"
#include "platform/window.h"
#include "platform/window_group.h"
#include "plugins/encoder/OssraDigitalHyxEditorLayout.h"
#include "tests/support/oracle.h"
#include "tests/support/pixels.h"
#include "tests/support/sound_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace ossra::test;
namespace layout = OssraDigitalHyxEditorLayout;

namespace {

plat::Point middle(const layout::LayoutRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
plat::Rect rectOf(const layout::LayoutRect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool sameArea(const plat::Port& a, const plat::Port& b, const plat::Rect& r) {
    for (int32_t v = r.top; v < r.bottom; ++v)
        for (int32_t h = r.left; h < r.right; ++h)
            if (a.pixel(h, v) != b.pixel(h, v)) return false;
    return true;
}

class EncoderEditorView : public testing::Test {
protected:
    // The settings dialog keeps its view, and with it the open editor, while it lives: each opening is a
    // dialog of its own on the shared encoder, which `settings` holds meanwhile.
    void open() {
        dialog = std::make_unique<host::CodecSettings>(module);
        view = dialog->buildView("EncoderView");
        ASSERT_NE(view.get(), nullptr);
        view->viewSize(&size);
        window = std::make_unique<host::HostWindow>(
            plat::Rect{100, 80, 100 + (size.right - size.left), 80 + (size.bottom - size.top)});
        window->attach(view.get());
        window->show();
        window->runEventLoopOnce();
        editor = nullptr;
        for (plat::Window* w : window->window()->group()->windows())
            if (w != window->window() && w->windowClass() == plat::Window::kOverlayWindowClass) editor = w;
        ASSERT_NE(editor, nullptr);
        idle();
    }
    void close() {
        window.reset();
        view.reset();
        dialog.reset();  // the editor closes with the view
        editor = nullptr;
    }
    void idle() {
        editor->idle();
        editor->draw();
    }
    // A click as a person gives it: pressed there, released at once.
    void click(plat::Point at) {
        const plat::Rect b = editor->bounds();
        plat::setMouseState({{b.left + at.h, b.top + at.v}, plat::kLeftButton, 0});
        editor->click(at);
        plat::setMouseState({{b.left + at.h, b.top + at.v}, plat::kNoButton, 0});
        idle();
    }
    void choose(const layout::LayoutRect& menu, int entry) {
        plat::setMenuScript({{0, entry + 1}});
        click({menu.left + 10, middle(menu).v});
    }
    void showPage(int page) {
        const layout::LayoutPoint points[] = {layout::kPageButton1Point, layout::kPageButton2Point,
                                              layout::kPageButton3Point};
        click(middle(layout::placed(points[page - 1], layout::kPageButton1Bitmap + page - 1)));
    }
    std::vector<uint8_t> bank() { return host::exportSettings(*settings.store()).bank; }
    double value(const std::string& name) {
        plugin.loadBank(bank());
        return plugin.value(name);
    }

    host::CodecModule module{CODEC_BUNDLE};
    host::CodecSettings settings{module};
    std::unique_ptr<host::CodecSettings> dialog;
    host::EncoderPlugin plugin{CODEC_BUNDLE};
    host::Ref<Korvandel::IPlugView> view;
    Korvandel::ViewRect size{};
    std::unique_ptr<host::HostWindow> window;
    plat::Window* editor = nullptr;
    TempDir dir;
};

TEST_F(EncoderEditorView, ShowsTheEditorAtItsSizeAndLeavesTheBankAsItWas) {
    const std::vector<uint8_t> before = bank();
    open();
    EXPECT_EQ(size.right - size.left, layout::kBackgroundSize.width);
    EXPECT_EQ(size.bottom - size.top, layout::kBackgroundSize.height);
    EXPECT_EQ(editor->bounds(), window->window()->bounds());  // the overlay lies over the host window's content
    for (int page : {2, 3, 1}) showPage(page);
    close();
    EXPECT_EQ(bank(), before);

    // Also with values a person chose: reopening keeps them byte for byte.
    open();
    choose(layout::kCodingModeMenuRect, 1);  // "2/0 (L,R)"
    showPage(2);
    close();
    const std::vector<uint8_t> chosen = bank();
    EXPECT_NE(chosen, before);
    open();
    showPage(3);
    close();
    EXPECT_EQ(bank(), chosen);
}

TEST_F(EncoderEditorView, ChoicesReachTheStoredSettingsAndTheExportCodesThem) {
    ASSERT_TRUE(on_path("ffprobe")) << "ffprobe must be on PATH (scripts/setup installs it)";
    settings.setParameter("SampleRate", "48 kHz");
    open();
    choose(layout::kCodingModeMenuRect, 1);  // "2/0 (L,R)"
    choose(layout::kDataRateMenuRect, 7);    // "  192 kbps"
    EXPECT_EQ(value("AudioCodingMode"), 1);
    EXPECT_EQ(value("DataRate"), 7);
    EXPECT_EQ(value("LFEEnable"), 0);  // 2/0 carries none
    close();

    const std::string file = dir.path("edited.settings"), in = dir.path("in.wav"), out = dir.path("out.ac3");
    host::writeSettingsFile(file, *settings.store());
    const int frames = 48000 / 4;
    std::vector<int16_t> samples(size_t(frames) * 2);
    for (int t = 0; t < frames; ++t)
        samples[size_t(2 * t)] = samples[size_t(2 * t + 1)] = int16_t(std::lround(8000 * std::sin(t * 0.0576)));
    write_sound(in, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, samples.data(), size_t(frames));
    const Outcome r = ac3host("export " + quoted(in) + " " + quoted(out) + " --settings " + quoted(file));
    ASSERT_EQ(r.status, 0) << r.out;
    const auto stream = ffprobe_stream(out);
    EXPECT_EQ(stream.at("codec_name"), "ac3");
    EXPECT_EQ(stream.at("channels"), "2");
    EXPECT_EQ(stream.at("bit_rate"), "192000");
}

TEST_F(EncoderEditorView, ABankAndARateFromTheModuleShowAtTheNextIdle) {
    const std::vector<uint8_t> defaults = bank();
    open();
    settings.setParameter("SampleRate", "48 kHz");
    idle();
    const std::unique_ptr<plat::Port> at48 = copy_of(editor->port());
    const plat::Rect mode = rectOf(layout::kCodingModeMenuRect), rate = rectOf(layout::kSampleRateDisplayRect);

    choose(layout::kCodingModeMenuRect, 1);
    EXPECT_FALSE(sameArea(editor->port(), *at48, mode));
    settings.restoreBank(defaults);
    idle();
    EXPECT_TRUE(sameArea(editor->port(), *at48, mode));

    // Each rate its own text; back at 48 kHz the display is as it was.
    std::vector<std::unique_ptr<plat::Port>> shown;
    for (const char* text : {"32 kHz", "44.1 kHz", "48 kHz"}) {
        settings.setParameter("SampleRate", text);
        idle();
        shown.push_back(copy_of(editor->port()));
    }
    EXPECT_FALSE(sameArea(*shown[0], *shown[1], rate));
    EXPECT_FALSE(sameArea(*shown[0], *shown[2], rate));
    EXPECT_FALSE(sameArea(*shown[1], *shown[2], rate));
    EXPECT_TRUE(sameArea(*shown[2], *at48, rate));
    write_snapshot(editor->port(), "encoder_editor_view_48khz");
}

TEST(EncoderEditorSnapshots, Ac3hostEditDrawsEachPage) {
    std::vector<std::unique_ptr<plat::Port>> pages;
    for (int page = 1; page <= 3; ++page) {
        const std::string path = std::string(SNAPSHOT_DIR) + "/encoder_editor_page" + std::to_string(page) + ".png";
        const Outcome r = ac3host("edit --snapshot " + quoted(path) + " --page " + std::to_string(page) + " --force");
        ASSERT_EQ(r.status, 0) << r.out;
        pages.push_back(plat::readImageFile(path));
        ASSERT_NE(pages.back(), nullptr) << path;
        EXPECT_EQ(pages.back()->width(), layout::kBackgroundSize.width);
        EXPECT_EQ(pages.back()->height(), layout::kBackgroundSize.height);
    }
    const plat::Rect page = rectOf(layout::kPageRect);
    EXPECT_FALSE(sameArea(*pages[0], *pages[1], page));
    EXPECT_FALSE(sameArea(*pages[1], *pages[2], page));
    // The main view is the same on every page, apart from the page buttons.
    EXPECT_TRUE(sameArea(*pages[0], *pages[2], {0, 0, page.left, layout::kBackgroundSize.height}));
}

}  // namespace
