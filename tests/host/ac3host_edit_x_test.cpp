// `ac3host edit --settings FILE` on a real X server (Xvfb) as a person uses it: the window shows the editor
// as the headless snapshot draws it; real clicks from xdotool choose "2/0 (L,R)" in the coding-mode menu and
// 192 kbps in the data-rate menu; closing the window saves the settings, and `ac3host export --settings FILE`
// then writes a 2/0 stream at 192 kbit/s (ffprobe, a black box, reads it). Every step waits for what the
// screen shows, not for a time, so a loaded machine only makes it slower. Skips only when Xvfb or xdotool is
// not installed.
#include "ac3host_run.h"
#include "host/codec_settings.h"
#include "host/settings_file.h"
#include "platform/image_file.h"
#include "platform/menu.h"
#include "platform/menu_drawing.h"
#include "platform/port.h"
#include "plugins/encoder/OssraDigitalHyxEditorLayout.h"
#include "tests/support/oracle.h"
#include "tests/support/pixels.h"
#include "tests/support/sound_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xserver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: its macros would reach the headers above.
#include <X11/Xlib.h>

using namespace ossra::test;
namespace layout = OssraDigitalHyxEditorLayout;

namespace {

// Where `ac3host edit` puts its window's content on the screen.
constexpr plat::Point kEditorAt{100, 80};
constexpr plat::Rect kScreen{0, 0, 640, 480};
constexpr auto kPatience = std::chrono::seconds(60);

std::string at(plat::Point p) { return std::to_string(p.h) + " " + std::to_string(p.v); }

bool waitFor(const std::function<bool()>& shown, std::chrono::seconds patience = kPatience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < end) {
        if (shown()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

plat::Rect onScreen(const layout::LayoutRect& r) {
    return {kEditorAt.h + r.left, kEditorAt.v + r.top, kEditorAt.h + r.right, kEditorAt.v + r.bottom};
}

// The middle of entry `entry` of an option menu of those texts popped up from the menu at `control`, as the
// option menu pops it up: below the control, moved up when it would leave the screen.
plat::Point entryOnScreen(const layout::LayoutRect& control, const std::vector<std::string>& texts, int entry) {
    plat::Menu menu(plat::uniqueMenuId(), "PopUp");
    for (const std::string& text : texts) menu.appendItem(text);
    const plat::MenuLayout l = plat::layoutMenu(menu);
    const int32_t n = int32_t(texts.size()), itemHeight = (l.height + n - 1) / n;
    plat::Point where{kEditorAt.h + control.left, kEditorAt.v + control.bottom};
    if (where.v + l.height >= kScreen.bottom - itemHeight / 2) where.v = kScreen.bottom - l.height - itemHeight;
    const plat::Rect bounds = plat::popUpBounds(l, where, 1, kScreen);
    const plat::Rect item = l.items[size_t(entry)];
    return {bounds.left + 30, bounds.top + (item.top + item.bottom) / 2};
}

// Asks a window of the process to close, as a window manager's close button does. One is enough: the host
// window's close and the overlay's both end the session with a save; a second request could reach a window
// the program has already ended.
void closeWindowOf(pid_t pid, const std::string& display) {
    unsigned long id = 0;
    std::istringstream(run_command("xdotool search --onlyvisible --pid " + std::to_string(pid))) >> id;
    Display* d = XOpenDisplay(display.c_str());
    if (!d || id == 0) {
        if (d) XCloseDisplay(d);
        return;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window(id);
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, Window(id), False, NoEventMask, &e);
    XCloseDisplay(d);
}

// The exit status once the process has ended, -1 when it did not end in time.
int exitOf(pid_t pid) {
    int status = 0;
    const bool ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Ac3hostEditOnX, ChoicesInTheWindowAreSavedAndExported) {
    if (!hasXTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_TRUE(on_path("ffprobe")) << "ffprobe must be on PATH (scripts/setup installs it)";
    XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    TempDir dir;
    const std::string settings = dir.path("edited.settings"), log = dir.path("edit.log");

    // What the window must show first: the editor as the headless snapshot draws it.
    const std::string expectedPath = dir.path("expected.png");
    const Outcome drawn = ac3host("edit --snapshot " + quoted(expectedPath));
    ASSERT_EQ(drawn.status, 0) << drawn.out;
    const std::unique_ptr<plat::Port> expected = plat::readImageFile(expectedPath);
    ASSERT_NE(expected, nullptr);
    const plat::Rect editorArea{kEditorAt.h, kEditorAt.v, kEditorAt.h + expected->width(),
                                kEditorAt.v + expected->height()};

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The display libraries keep allocations for the life of the process; the headless tests check ours.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        execl(kAc3host.c_str(), "ac3host", "edit", "--settings", settings.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            if (waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } reaper{pid};
    auto shows = [&](const plat::Port& picture, const plat::Rect& area) {
        const std::unique_ptr<plat::Port> screen = screenshot(server.display(), area);
        return screen && differing_pixels(picture, *screen) == 0;
    };
    ASSERT_TRUE(waitFor([&] { return shows(*expected, editorArea); }))
        << "the editor never appeared: " << run_command("cat " + quoted(log));
    auto areaNow = [&](const plat::Rect& area) { return screenshot(server.display(), area); };
    auto changed = [&](const plat::Port& before, const plat::Rect& area, std::chrono::seconds patience) {
        return waitFor(
            [&] {
                const std::unique_ptr<plat::Port> now = areaNow(area);
                return now && differing_pixels(before, *now) > 0;
            },
            patience);
    };
    // A click the busy machine lost is given again, as a person would, until the screen answers it.
    auto clickUntil = [&](const std::string& click, const plat::Port& before, const plat::Rect& area) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            xdotool(click);
            if (changed(before, area, kPatience / 4)) return true;
        }
        return false;
    };

    // A menu: click it, wait for the pop-up over the editor, click the entry, wait for the menu to show it.
    auto choose = [&](const layout::LayoutRect& control, const std::vector<std::string>& texts, int entry) {
        const plat::Point item = entryOnScreen(control, texts, entry);
        const plat::Rect field = onScreen(control);
        const plat::Rect itemArea{item.h - 20, item.v - 3, item.h + 20, item.v + 3};
        const std::unique_ptr<plat::Port> fieldBefore = areaNow(field), itemBefore = areaNow(itemArea);
        ASSERT_TRUE(clickUntil("mousemove --sync " +
                                   at({(field.left + field.right) / 2, (field.top + field.bottom) / 2}) + " click 1",
                               *itemBefore, itemArea))
            << "no pop-up";
        ASSERT_TRUE(clickUntil("mousemove --sync " + at(item) + " sleep 0.2 click 1", *fieldBefore, field))
            << "the choice did not show";
    };
    std::vector<std::string> modes = {"1/0 (C)",       "2/0 (L,R)",       "3/0 (L,C,R)",      "2/1 (L,R,S)",
                                      "3/1 (L,C,R,S)", "2/2 (L,R,Ls,Rs)", "3/2 (L,C,R,Ls,Rs)"};
    choose(layout::kCodingModeMenuRect, modes, 1);
    std::vector<std::string> rates;
    for (int kbps : {56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640})
        rates.push_back("  " + std::to_string(kbps) + " kbps");
    choose(layout::kDataRateMenuRect, rates, 7);
    write_snapshot(*areaNow(editorArea), "encoder_editor_xvfb_2_0_192");

    closeWindowOf(pid, server.display());
    ASSERT_EQ(exitOf(pid), 0) << run_command("cat " + quoted(log));

    // The export at the settings' own rate.
    const int rate = int(host::exportSettings(*host::readSettingsFile(settings)).sampleRate);
    ASSERT_GT(rate, 0);
    const int frames = rate / 4;
    std::vector<int16_t> samples(size_t(frames) * 2);
    for (int t = 0; t < frames; ++t)
        samples[size_t(2 * t)] = samples[size_t(2 * t + 1)] = int16_t(std::lround(8000 * std::sin(t * 0.06)));
    const std::string in = dir.path("in.wav"), out = dir.path("out.ac3");
    write_sound(in, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 2, samples.data(), size_t(frames));
    const Outcome r = ac3host("export " + quoted(in) + " " + quoted(out) + " --settings " + quoted(settings));
    ASSERT_EQ(r.status, 0) << r.out;
    const auto stream = ffprobe_stream(out);
    EXPECT_EQ(stream.at("channels"), "2");
    EXPECT_EQ(stream.at("bit_rate"), "192000");
}

}  // namespace
