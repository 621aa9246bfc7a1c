// AC3WaveFileHandler: the file type "WAV" ("Ossra Digital as Wave File"): AC-3 exports that always write
// IEC 61937 bursts inside a WAVE file, whatever "AddWaveHeader" says; decoders and settings as the AC-3 file
// handler's. The module's factory does not register it.
//
// Life: as AC3FileHandler's.
#pragma once

#include "codec/ac3/ac3_file_handler.h"

class AC3WaveFileHandler : public AC3FileHandler {
public:
    static constexpr int32_t kFlags = 4;

    AC3WaveFileHandler();

    // A new AC3FileEncoder marked for WAVE output, with one reference; null as AC3FileHandler's.
    Korvandel::IAudioEncoder* makeEncoder() override;

    static const Korvandel::FileTypeInfo& fileType();  // 0, "WAV", "Ossra Digital as Wave File"

protected:
    ~AC3WaveFileHandler() override = default;
};
