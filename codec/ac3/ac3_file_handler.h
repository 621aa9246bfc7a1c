// AC3FileHandler: the module's one class, "Ossra Digital AC-3" of category "AudioFileHandler": the file type
// "ac3" ("Ossra Digital File"), the settings of AC-3 exports and, once the host has attached its context, the
// encoders and decoders of AC-3 files.
//
// Life: made by the factory -> attachHost -> makeEncoder, makeDecoder, makeSettings ... -> detachHost ->
// released. Each object it makes is independent and reference counted; the encoders and settings share the
// module's one encoder plug-in instance, so the host runs one export at a time, while every decoder opens a
// decoder plug-in instance of its own.
#pragma once

#include "codec/base/audio_file_handler.h"

class AC3FileEncoder;

class AC3FileHandler : public Korvandel::AudioFileHandler {
public:
    static constexpr int32_t kFlags = 22;

    AC3FileHandler();

    // Marks the handler ready whatever the base answers: without a host creator the encoders it makes
    // simply hold none.
    Korvandel::tresult attachHost(Korvandel::FUnknown* context) override;
    // A new AC3FileEncoder with one reference; null before attachHost or when the encoder plug-in cannot
    // be opened.
    Korvandel::IAudioEncoder* makeEncoder() override;
    // A new AC3FileDecoder with one reference; null before attachHost or when the decoder plug-in cannot
    // be opened.
    Korvandel::IAudioDecoder* makeDecoder() override;
    // A new AC3HandlerSettings with one reference, also before attachHost; null when the encoder plug-in
    // cannot be opened.
    Korvandel::IAudioCodecSettings* makeSettings() override;

    static const Korvandel::FileTypeInfo& fileType();  // 0, "ac3", "Ossra Digital File"

protected:
    AC3FileHandler(const Korvandel::FileTypeInfo& info, int32_t flags);
    ~AC3FileHandler() override = default;

    // The encoder makeEncoder hands out, as its class; null as there.
    AC3FileEncoder* newEncoder();

private:
    bool ready_ = false;
};
