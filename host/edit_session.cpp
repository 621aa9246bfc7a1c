/*
 * Carries codec settings from files into an on-screen editor and back. Construction restores the
 * settings file first and the preset after it, so the preset's bank is the one that stays, and
 * only then builds the view and a window of its size. Each bank is first tried in a short-lived
 * EncoderPlugin, whose loadBank throws on a bad one. The editor and save work on the same
 * CodecSettings object, so save simply stores that object and writes the result to the files
 * named.
 */
#include "host/edit_session.h"

#include "fileio/output_file.h"
#include "host/encoder_plugin.h"
#include "host/host_error.h"
#include "host/settings_file.h"
#include "platform/window.h"
#include "platform/window_group.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

using namespace Korvandel;

namespace host {

namespace {

constexpr size_t kMaxBankBytes = 1 << 20;

// The error_code form does not throw: a path that cannot be queried counts as absent, and the
// constructor then skips it.
bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::vector<uint8_t> readBank(const std::string& path) {
    fileio::requireRegularInput(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HostError("cannot read " + path);
    // One byte over the limit is asked for, so an oversized file shows without being read whole:
    // 1,048,576 bytes pass, while any longer file yields 1,048,577 and is refused.
    std::vector<uint8_t> bytes(kMaxBankBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // A file shorter than the buffer sets the stream's fail state, which is expected here; gcount
    // tells how much arrived.
    bytes.resize(size_t(in.gcount()));
    if (bytes.size() > kMaxBankBytes) throw HostError(path + ": not a program bank of this encoder (too large)");
    return bytes;
}

// The keys that storing the settings writes replace those of the file; every other key stays.
Ref<HostAttributeList> merged(const HostAttributeList& loaded, const HostAttributeList& stored) {
    // A new list leaves the loaded one untouched, so a repeated save merges from the file's
    // original keys again.
    Ref<HostAttributeList> list(new HostAttributeList);
    for (const auto& [key, value] : loaded.values()) list->set(key.c_str(), &value, 0);
    for (const auto& [key, value] : stored.values()) list->set(key.c_str(), &value, 0);
    return list;
}

}  // namespace

EditSession::EditSession(CodecModule& module, const std::string& codecBundle, const Files& files)
    : files_(files), loaded_(new HostAttributeList), settings_(std::make_unique<CodecSettings>(module)) {
    if (!files_.settings.empty() && exists(files_.settings)) {
        fileio::requireRegularInput(files_.settings);
        loaded_ = readSettingsFile(files_.settings);
        // A bank that is not this encoder's is refused here, not half taken by the plug-in.
        if (const AttributeValue* bank = loaded_->find("AC3EncoderPreset"); bank && bank->isObject()) {
            EncoderPlugin check(codecBundle);
            try {
                check.loadBank(streamBytes(bank->object()));
            } catch (const HostError& e) {
                // loadBank does not know where its bytes came from, so the path is put in front of
                // its message.
                throw HostError(files_.settings + ": " + e.what());
            }
        }
        settings_->restore(*loaded_);
    }
    if (!files_.preset.empty() && exists(files_.preset)) {
        const std::vector<uint8_t> bank = readBank(files_.preset);
        EncoderPlugin check(codecBundle);
        try {
            check.loadBank(bank);
        } catch (const HostError& e) {
            throw HostError(files_.preset + ": " + e.what());
        }
        settings_->restoreBank(bank);
    }
    // The encoder runs at the rate the settings name, so that its editor shows the rate they keep.
    settings_->setParameter("SampleRate", settings_->parameterText("SampleRate"));

    view_ = settings_->buildView("EncoderView");
    if (view_) view_->viewSize(&size_);
    // size_ starts as all zeros, so a view that reports no size is refused like a missing one.
    if (!view_ || size_.right <= size_.left || size_.bottom <= size_.top)
        throw HostError("the encoder in " + codecBundle + " has no editor");
    // Only the view's width and height count, not its own origin: left 10 and right 610 make the
    // window 600 wide.
    window_ = std::make_unique<HostWindow>(plat::Rect{
        kWindowAt.h, kWindowAt.v, kWindowAt.h + (size_.right - size_.left), kWindowAt.v + (size_.bottom - size_.top)});
    if (!window_->window()) throw HostError("the editor's window cannot be made");
    window_->attach(view_.get());
}

// This body does not run when the constructor throws; the members then go in reverse order of
// declaration, which also ends window_ before view_. Keep them declared in that order.
EditSession::~EditSession() {
    window_.reset();  // detaches the view first
    view_.reset();    // the editor closes with its view
}

// Null when the window has no group or the group holds no other overlay window, so callers must
// test the result.
plat::Window* EditSession::editorWindow() const {
    // The window the codec module put over ours: the other window of our window's group.
    plat::Window* own = window_->window();
    if (plat::WindowGroup* group = own->group())
        for (plat::Window* w : group->windows())
            if (w != own && w->windowClass() == plat::Window::kOverlayWindowClass) return w;
    return nullptr;
}

void EditSession::show() { window_->show(); }

// The settings are stored once, so both files get the same bank. The settings file goes first: if
// it fails, the preset is not tried, and if the preset fails, the settings file has already been
// written.
void EditSession::save() {
    const Ref<HostAttributeList> stored = settings_->store();
    if (!files_.settings.empty()) {
        try {
            writeSettingsFile(files_.settings, *merged(*loaded_, *stored));
        } catch (const std::exception& e) {
            throw HostError("cannot save the settings to " + files_.settings + ": " + e.what());
        }
    }
    if (!files_.preset.empty()) {
        try {
            const std::vector<uint8_t> bank = exportSettings(*stored).bank;
            fileio::OutputFile::Options options;
            // The preset usually exists from an earlier save, so replacing it must be allowed.
            options.replace = true;
            fileio::OutputFile out(files_.preset, options);
            out.write(bank.data(), bank.size());
            out.commit();
        } catch (const std::exception& e) {
            throw HostError("cannot save the program bank to " + files_.preset + ": " + e.what());
        }
    }
}

}  // namespace host
