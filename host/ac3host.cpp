// ac3host: the host stand-in's command line. It loads the codec module like the host does and exports
// and imports through it; it reads the encoder's parameters from the encoder plug-in in the module's bundle,
// and keeps the codec settings (the export options with the encoder's bank) in settings files as the host keeps
// them.
//
//   ac3host export IN OUT.ac3 [--wave] [--set NAME=VALUE]... [--preset FILE] [--save-preset FILE]
//                  [--settings FILE] [--force]
//   ac3host import IN.ac3 OUT.wav [--force]
//   ac3host info IN.ac3
//   ac3host params [--set NAME=VALUE]... [--preset FILE]
//   ac3host settings [--set NAME=VALUE]... [--preset FILE] --save FILE [--force]
//   ac3host edit [--settings FILE] [--preset FILE] [--snapshot OUT.png [--page 1|2|3]] [--force]
//
// `settings` sets the codec settings' own options ("AddWaveHeader", "SampleRate") and, through every other
// NAME, the encoder's parameters. `edit` shows the encoder's own editor as the codec settings dialog does, in
// a window on the screen, and keeps what the person set in the settings file or preset file when the window
// closes; with --snapshot it draws the editor on the page asked for into a PNG file instead, without a screen. `export --settings` restores saved settings before the export; its --wave,
// --preset and --set then apply on top of them.
// Bad input gets one line on stderr and exit status 1; a failed export or import leaves no output behind.
#include "codec/ac3/ac3_frame_info.h"
#include "codec/base/kstring.h"
#include "fileio/output_file.h"
#include "host/audio_export.h"
#include "host/audio_import.h"
#include "host/codec_settings.h"
#include "host/edit_session.h"
#include "host/encoder_plugin.h"
#include "host/host_error.h"
#include "host/host_memory_stream.h"
#include "host/settings_file.h"
#include "platform/image_file.h"
#include "platform/input.h"
#include "platform/sdl_window_backend.h"
#include "platform/window.h"
#include "plugins/encoder/OssraDigitalHyxEditorLayout.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using host::HostError;

namespace {

constexpr size_t kInfoBytes = 4096;  // more than the largest frame behind a time-stamp header
constexpr size_t kMaxPresetBytes = 1 << 20;

const char* const kUsage =
    "usage: ac3host export IN OUT.ac3 [--wave] [--set NAME=VALUE]... [--preset FILE] [--save-preset FILE]"
    " [--settings FILE] [--force]\n"
    "       ac3host import IN.ac3 OUT.wav [--force]\n"
    "       ac3host info IN.ac3\n"
    "       ac3host params [--set NAME=VALUE]... [--preset FILE]\n"
    "       ac3host settings [--set NAME=VALUE]... [--preset FILE] --save FILE [--force]\n"
    "       ac3host edit [--settings FILE] [--preset FILE] [--snapshot OUT.png [--page 1|2|3]] [--force]\n";

struct Options {
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> settings;
    std::string preset, savePreset, settingsFile, save;
    bool wave = false, force = false;
};

enum class Command { Export, Settings, Other };

Options parseOptions(int argc, char** argv, Command command) {
    const bool exportOptions = command == Command::Export;
    Options options;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw HostError(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--set") {
            const std::string setting = value();
            const size_t equals = setting.find('=');
            if (equals == std::string::npos || equals == 0) throw HostError("--set takes NAME=VALUE, not " + setting);
            options.settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
        } else if (arg == "--preset") {
            options.preset = value();
        } else if (exportOptions && arg == "--save-preset") {
            options.savePreset = value();
        } else if (exportOptions && arg == "--wave") {
            options.wave = true;
        } else if (exportOptions && arg == "--settings") {
            options.settingsFile = value();
        } else if (command == Command::Settings && arg == "--save") {
            options.save = value();
        } else if (command != Command::Other && arg == "--force") {
            options.force = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw HostError("unknown option " + arg);
        } else {
            options.files.push_back(arg);
        }
    }
    return options;
}

// A preset file whole: a bank is small, so a large file is none.
std::vector<uint8_t> readFile(const std::string& path) {
    fileio::requireRegularInput(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HostError("cannot read " + path + ": " + std::strerror(errno));
    std::vector<uint8_t> bytes(kMaxPresetBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    if (bytes.size() > kMaxPresetBytes) throw HostError("not a program bank of this encoder (too large)");
    return bytes;
}

// The encoder set up as asked: the preset loaded, then each setting applied in order.
void applySettings(host::EncoderPlugin& encoder, const Options& options) {
    if (!options.preset.empty()) {
        try {
            encoder.loadBank(readFile(options.preset));
        } catch (const HostError& e) {
            throw HostError(options.preset + ": " + e.what());
        }
    }
    for (const auto& [name, value] : options.settings) encoder.setParameter(name, value);
}

void showProgress(const char* doing, double done) {
    static int shown = -1;
    const int percent = int(done * 100);
    if (percent == shown) return;
    shown = percent;
    std::fprintf(stderr, "\r%s %3d%%", doing, percent);
    std::fflush(stderr);
}

// Runs the job with a progress line ("doing NN%") on a terminal, cleared when it succeeds, ended when it fails.
template <class Job>
auto withProgress(const char* doing, std::function<void(double)>& progress, Job job) {
    const bool terminal = isatty(STDERR_FILENO);
    if (terminal) progress = [doing](double done) { showProgress(doing, done); };
    try {
        auto result = job();
        if (terminal) std::fputs("\r              \r", stderr);
        return result;
    } catch (...) {
        if (terminal) std::fputs("\n", stderr);
        throw;
    }
}

// The files a command reads besides its main input, which none of its outputs may replace.
std::vector<std::string> otherInputs(const Options& options) {
    std::vector<std::string> inputs;
    for (const std::string* path : {&options.preset, &options.settingsFile})
        if (!path->empty()) inputs.push_back(*path);
    return inputs;
}

fileio::OutputFile::Options outputOptions(bool force, std::vector<std::string> inputs) {
    fileio::OutputFile::Options options;
    options.replace = force;
    options.replaceHint = " (--force replaces it)";
    options.inputs = std::move(inputs);
    return options;
}

int exportCommand(int argc, char** argv) {
    const Options options = parseOptions(argc, argv, Command::Export);
    if (options.files.size() != 2) throw HostError("export takes IN and OUT");
    const std::string bundle = host::defaultCodecBundle();

    host::ExportRequest request;
    request.input = options.files[0];
    request.output = options.files[1];
    request.wave = options.wave;
    request.force = options.force;
    host::CodecModule module(bundle);
    // Restored before the export and held through it, as the host's settings dialog holds them.
    std::optional<host::CodecSettings> settings;
    std::vector<uint8_t> settingsBank;
    std::optional<double> originTime;
    if (!options.settingsFile.empty()) {
        host::Ref<host::HostAttributeList> stored = host::readSettingsFile(options.settingsFile);
        settings.emplace(module);
        settings->restore(*stored);
        host::ExportSettings taken = host::exportSettings(*stored);
        request.wave = request.wave || taken.wave;
        request.sampleRate = taken.sampleRate;
        settingsBank = std::move(taken.bank);
        originTime = taken.originTime;
    }
    {
        host::EncoderPlugin encoder(bundle);
        if (!settingsBank.empty()) {
            try {
                encoder.loadBank(settingsBank);
            } catch (const HostError& e) {
                throw HostError(options.settingsFile + ": " + e.what());
            }
        }
        // The restored origin is the one the export's time-stamp headers start from: it travels in the bank.
        if (originTime) encoder.setValue("TimeStamp", *originTime);
        applySettings(encoder, options);
        request.bank = encoder.bank();
        request.coding = encoder.coding();
    }
    request.warn = [](const std::string& message) { std::fprintf(stderr, "ac3host: warning: %s\n", message.c_str()); };
    // Every output is checked, and its temporary file made, before the export starts.
    std::vector<std::string> inputs = otherInputs(options);
    const std::unique_ptr<fileio::OutputFile> output = host::exportOutput(request, inputs);
    std::unique_ptr<fileio::OutputFile> preset;
    if (!options.savePreset.empty()) {
        inputs.push_back(request.input);
        preset = std::make_unique<fileio::OutputFile>(options.savePreset, outputOptions(options.force, inputs));
        fileio::requireDistinct({output.get(), preset.get()});
    }
    const std::string written =
        withProgress("exporting", request.progress, [&] { return host::exportAudio(module, request, *output); });
    std::printf("wrote %s\n", written.c_str());
    if (preset) {
        preset->write(request.bank.data(), request.bank.size());
        preset->commit();
        std::printf("wrote %s\n", options.savePreset.c_str());
    }
    return 0;
}

int importCommand(int argc, char** argv) {
    host::ImportRequest request;
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--force")
            request.force = true;
        else if (arg.size() > 1 && arg[0] == '-')
            throw HostError("unknown option " + arg);
        else
            files.push_back(arg);
    }
    if (files.size() != 2) throw HostError("import takes IN.ac3 and OUT.wav");
    request.input = files[0];
    request.output = files[1];
    host::CodecModule module(host::defaultCodecBundle());
    const host::ImportResult result =
        withProgress("importing", request.progress, [&] { return host::importAudio(module, request); });
    if (!result.warning.empty()) std::fprintf(stderr, "ac3host: warning: %s\n", result.warning.c_str());
    std::printf("wrote %s (%d channels, %d Hz, %lld sample frames)\n", request.output.c_str(), result.channels,
                result.sampleRate, static_cast<long long>(result.frames));
    return 0;
}

int infoCommand(int argc, char** argv) {
    const Options options = parseOptions(argc, argv, Command::Other);
    if (options.files.size() != 1 || !options.settings.empty()) throw HostError("info takes one file");
    const std::string& path = options.files[0];
    // Only the first frame is described: only the bytes that hold it are read.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw HostError(path + " is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HostError("cannot read " + path + ": " + std::strerror(errno));
    std::vector<uint8_t> start(kInfoBytes);
    in.read(reinterpret_cast<char*>(start.data()), std::streamsize(start.size()));
    if (in.bad()) throw HostError("reading " + path + " failed");
    start.resize(size_t(in.gcount()));
    AC3FrameInfo info;
    if (info.parse(start.data(), int32_t(start.size())) <= 0 || info.frameSize > int32_t(start.size()))
        throw HostError(host::notAc3Reason(path, start, int64_t(start.size())));
    Korvandel::String text;
    info.infoText(text);
    std::printf("%s\n", text.text());
    return 0;
}

int paramsCommand(int argc, char** argv) {
    const Options options = parseOptions(argc, argv, Command::Other);
    if (!options.files.empty()) throw HostError("params takes no file");
    host::EncoderPlugin encoder(host::defaultCodecBundle());
    applySettings(encoder, options);
    const host::EncoderPlugin::Coding coding = encoder.coding();
    for (const auto& p : encoder.parameters()) {
        std::string form = host::EncoderPlugin::describe(p.name, p.value);
        // The rate the export will use, where the mode raises it.
        if (p.name == "DataRate" && coding.usedKbps != coding.askedKbps)
            form += "; " + coding.mode + " uses " + std::to_string(coding.usedKbps) + " kbit/s";
        std::printf("%-34s %g%s\n", p.name.c_str(), p.value, form.empty() ? "" : ("  (" + form + ")").c_str());
    }
    return 0;
}

int settingsCommand(int argc, char** argv) {
    const Options options = parseOptions(argc, argv, Command::Settings);
    if (!options.files.empty()) throw HostError("settings takes no file but the one after --save");
    if (options.save.empty()) throw HostError("settings needs --save FILE");
    fileio::OutputFile out(options.save, outputOptions(options.force, otherInputs(options)));
    const std::string bundle = host::defaultCodecBundle();

    host::CodecModule module(bundle);
    host::CodecSettings settings(module);
    Options encoderOptions;  // what goes to the encoder: the preset and the names the settings do not have
    encoderOptions.preset = options.preset;
    std::vector<std::pair<std::string, std::string>> own;
    for (const auto& setting : options.settings)
        (settings.hasParameter(setting.first) ? own : encoderOptions.settings).push_back(setting);
    if (!encoderOptions.preset.empty() || !encoderOptions.settings.empty()) {
        host::EncoderPlugin encoder(bundle);
        applySettings(encoder, encoderOptions);
        settings.restoreBank(encoder.bank());
    }
    for (const auto& [name, value] : own) settings.setParameter(name, value);

    const std::string text = host::settingsText(*settings.store());
    out.write(text.data(), text.size());
    out.commit();
    std::printf("wrote %s\n", options.save.c_str());
    return 0;
}

// The signals that end a run from outside, held back while the editor's window is open and taken as requests
// to close it, so that what the person set is saved first.
class CloseSignals {
public:
    CloseSignals() {
        sigemptyset(&set_);
        for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set_, s);
        sigprocmask(SIG_BLOCK, &set_, &saved_);
    }
    ~CloseSignals() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

    // True once for each signal that arrived.
    bool arrived() {
        const timespec now{0, 0};
        return sigtimedwait(&set_, nullptr, &now) > 0;
    }

private:
    sigset_t set_, saved_;
};

int32_t takeClose(plat::Event&, void* requested) {
    *static_cast<bool*>(requested) = true;
    return plat::kEventHandled;
}

// A click in the middle of the page button, as a person gives it (headless: pressed, then released at once).
void showPage(plat::Window& editor, int page) {
    namespace layout = OssraDigitalHyxEditorLayout;
    const layout::LayoutPoint points[] = {layout::kPageButton1Point, layout::kPageButton2Point,
                                          layout::kPageButton3Point};
    const layout::LayoutRect r = layout::placed(points[page - 1], layout::kPageButton1Bitmap + page - 1);
    const plat::Point at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const plat::Rect b = editor.bounds();
    plat::setMouseState({{b.left + at.h, b.top + at.v}, plat::kLeftButton, 0});
    editor.click(at);
    plat::setMouseState({{b.left + at.h, b.top + at.v}, plat::kNoButton, 0});
}

int snapshot(host::EditSession& session, const std::string& path, int page, fileio::OutputFile& out) {
    session.show();
    session.window().runEventLoopOnce();  // the editor's first idle and draw
    plat::Window* editor = session.editorWindow();
    if (!editor) throw HostError("the encoder's editor has no window");
    if (page != 1) showPage(*editor, page);
    editor->idle();
    editor->invalidate(editor->portBounds());
    editor->draw();
    const std::vector<uint8_t> png = plat::encodePng(editor->port());
    if (png.empty()) throw HostError("the editor's picture cannot be encoded");
    out.write(png.data(), png.size());
    out.commit();
    std::printf("wrote %s\n", path.c_str());
    return 0;
}

// Saves; false (and the reason on stderr) when a file could not be written.
bool saved(host::EditSession& session, const std::string& what) {
    try {
        session.save();
        std::printf("wrote %s\n", what.c_str());
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ac3host: %s; the window stays open (close it again to retry)\n", e.what());
        return false;
    }
}

int editCommand(int argc, char** argv) {
    host::EditSession::Files files;
    std::string snapshotPath;
    int page = 0;
    bool force = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw HostError(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--settings") {
            files.settings = value();
        } else if (arg == "--preset") {
            files.preset = value();
        } else if (arg == "--snapshot") {
            snapshotPath = value();
        } else if (arg == "--page") {
            const std::string text = value();
            if (text != "1" && text != "2" && text != "3") throw HostError("--page takes 1, 2 or 3, not " + text);
            page = text[0] - '0';
        } else if (arg == "--force") {
            force = true;
        } else {
            throw HostError(arg.size() > 1 && arg[0] == '-' ? "unknown option " + arg : "edit takes no file " + arg);
        }
    }
    if (page && snapshotPath.empty()) throw HostError("--page goes with --snapshot");
    if (snapshotPath.empty() && files.settings.empty() && files.preset.empty())
        throw HostError("edit needs --settings FILE or --preset FILE to keep what you set (or --snapshot OUT.png)");
    if (!files.settings.empty() && files.settings == files.preset)
        throw HostError("--settings and --preset name the same file");
    const std::string bundle = host::defaultCodecBundle();

    if (!snapshotPath.empty()) {
        std::vector<std::string> inputs;
        for (const std::string* path : {&files.settings, &files.preset})
            if (!path->empty()) inputs.push_back(*path);
        fileio::OutputFile out(snapshotPath, outputOptions(force, inputs));
        host::CodecModule module(bundle);
        host::EditSession session(module, bundle, files);
        return snapshot(session, snapshotPath, page ? page : 1, out);
    }

    plat::SdlWindowBackend backend;
    if (!backend.ok())
        throw HostError("no display to open the editor's window on (" + backend.error() +
                        "); --snapshot OUT.png draws it without one");
    std::string what;
    for (const std::string* path : {&files.settings, &files.preset})
        if (!path->empty()) what += (what.empty() ? "" : " and ") + *path;

    plat::setWindowBackend(&backend);
    int status = 0;
    try {
        host::CodecModule module(bundle);
        {
            host::EditSession session(module, bundle, files);
            bool closeRequested = false;
            plat::EventHandler* handler = session.window().window()->installHandler(
                {{plat::kEventClassWindow, plat::kWindowEventClose}}, &takeClose, &closeRequested);
            CloseSignals signals;
            session.show();
            bool quitSeen = false, failedOnce = false;
            for (;;) {
                const bool running = backend.runOnce(10);
                session.window().runEventLoopOnce();
                const bool quit = !running && !quitSeen;  // the screen's own close, once
                quitSeen = quitSeen || !running;
                const bool signalled = signals.arrived();
                if (signalled && failedOnce) {
                    std::fprintf(stderr, "ac3host: ended without saving %s\n", what.c_str());
                    status = 1;
                    break;
                }
                if (!closeRequested && !quit && !signalled) continue;
                closeRequested = false;
                if (saved(session, what)) break;
                failedOnce = true;
            }
            session.window().window()->removeHandler(handler);
        }
    } catch (...) {
        plat::setWindowBackend(nullptr);
        throw;
    }
    plat::setWindowBackend(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "export") return exportCommand(argc, argv);
        if (command == "import") return importCommand(argc, argv);
        if (command == "info") return infoCommand(argc, argv);
        if (command == "params") return paramsCommand(argc, argv);
        if (command == "settings") return settingsCommand(argc, argv);
        if (command == "edit") return editCommand(argc, argv);
        std::fputs(kUsage, stderr);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ac3host: %s\n", e.what());
        return 1;
    }
}
