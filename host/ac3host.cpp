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
//
// `settings` sets the codec settings' own options ("AddWaveHeader", "SampleRate") and, through every other
// NAME, the encoder's parameters. `export --settings` restores saved settings before the export; its --wave,
// --preset and --set then apply on top of them.
// Bad input gets one line on stderr and exit status 1; a failed export or import leaves no output behind.
#include "codec/ac3/ac3_frame_info.h"
#include "codec/base/kstring.h"
#include "fileio/output_file.h"
#include "host/audio_export.h"
#include "host/audio_import.h"
#include "host/codec_settings.h"
#include "host/encoder_plugin.h"
#include "host/host_error.h"
#include "host/host_memory_stream.h"
#include "host/settings_file.h"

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
    "       ac3host settings [--set NAME=VALUE]... [--preset FILE] --save FILE [--force]\n";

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
        // The bank reaches the settings as the host hands it over: restored from an attribute list.
        host::Ref<host::HostMemoryStream> bank(new host::HostMemoryStream(encoder.bank()));
        host::Ref<host::HostAttributeList> attributes(new host::HostAttributeList);
        const Korvandel::AttributeValue value = Korvandel::AttributeValue::ofObject(bank->unknown());
        attributes->set("AC3EncoderPreset", &value, 0);
        settings.restore(*attributes);
    }
    for (const auto& [name, value] : own) settings.setParameter(name, value);

    const std::string text = host::settingsText(*settings.store());
    out.write(text.data(), text.size());
    out.commit();
    std::printf("wrote %s\n", options.save.c_str());
    return 0;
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
        std::fputs(kUsage, stderr);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ac3host: %s\n", e.what());
        return 1;
    }
}
