/*
 * Specialises the AC-3 file handler for WAVE output: encoders come from the inherited newEncoder
 * and are switched to WAVE before the caller gets them.
 */
#include "codec/ac3/ac3_wave_file_handler.h"

#include "codec/ac3/ac3_file_encoder.h"

using namespace Korvandel;

const FileTypeInfo& AC3WaveFileHandler::fileType() {
    static const FileTypeInfo info{0, "WAV", "Ossra Digital as Wave File"};
    return info;
}

AC3WaveFileHandler::AC3WaveFileHandler() : AC3FileHandler(fileType(), kFlags) {}

IAudioEncoder* AC3WaveFileHandler::makeEncoder() {
    AC3FileEncoder* encoder = newEncoder();
    if (encoder) encoder->setWaveOutput(true);
    return encoder;
}
