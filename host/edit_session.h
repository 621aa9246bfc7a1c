// The codec settings dialog as `ac3host edit` shows it: the settings restored from the files named, the
// encoder's own editor (the settings' "EncoderView") in a host window, and what the person set kept in those
// files when the window closes.
//
// A settings file gets the settings with the encoder's bank, a preset file the bank alone; a file that does not
// exist yet is made at the first save. Keys of a settings file that the codec settings do not store themselves
// are kept as they were.
//
// Life: construct (files read, view built, window made hidden) -> show -> the host's event loop ... -> save
// (again after a failure, as often as asked) -> destruct (window ended, view released). Main thread.
#pragma once

#include "codec/base/plug_view.h"
#include "codec/base/ref.h"
#include "host/codec_module.h"
#include "host/codec_settings.h"
#include "host/host_attribute_list.h"
#include "host/host_window.h"

#include <memory>
#include <string>

namespace plat {
class Window;
}

namespace host {

class EditSession {
public:
    struct Files {
        std::string settings;  // settings file read at the start and written at each save; empty: none
        std::string preset;    // program bank file, the same; empty: none
    };
    // Where the host window's content lies on the screen.
    static constexpr plat::Point kWindowAt{100, 80};

    // Throws HostError when a file cannot be read or holds no settings or bank of this encoder, or when the
    // codec module offers no editor.
    EditSession(CodecModule& module, const std::string& codecBundle, const Files& files);
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;
    ~EditSession();

    HostWindow& window() { return *window_; }
    // The window the encoder's editor draws into (the overlay over the host window), once shown.
    plat::Window* editorWindow() const;
    Korvandel::ViewRect editorSize() const { return size_; }

    void show();
    // Writes every file named. Throws HostError or fileio::Error with one line naming the file that could not
    // be written; each file is written whole or not at all, so a failure leaves it as it was.
    void save();

private:
    Files files_;
    Ref<HostAttributeList> loaded_;  // the settings file as read (or empty)
    std::unique_ptr<CodecSettings> settings_;
    Ref<Korvandel::IPlugView> view_;
    Korvandel::ViewRect size_{};
    std::unique_ptr<HostWindow> window_;
};

}  // namespace host
