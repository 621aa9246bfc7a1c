/*
 * Makes the AC-3 encoders, decoders and settings by opening the matching plug-in process first and
 * handing it to the new object. When the process cannot be opened, the result is null and nothing
 * else is constructed. attachHost sets ready_, which gates encoders and decoders but not settings.
 */
#include "codec/ac3/ac3_file_handler.h"

#include "codec/ac3/ac3_decoder_process_plug.h"
#include "codec/ac3/ac3_encoder_process_plug.h"
#include "codec/ac3/ac3_file_decoder.h"
#include "codec/ac3/ac3_file_encoder.h"
#include "codec/ac3/ac3_handler_settings.h"
#include "codec/base/module_entry.h"

using namespace Korvandel;

const FileTypeInfo& AC3FileHandler::fileType() {
    static const FileTypeInfo info{0, "ac3", "Ossra Digital File"};
    return info;
}

AC3FileHandler::AC3FileHandler() : AudioFileHandler(fileType(), kFlags) {}

AC3FileHandler::AC3FileHandler(const FileTypeInfo& info, int32_t flags) : AudioFileHandler(info, flags) {}

tresult AC3FileHandler::attachHost(FUnknown* context) {
    ready_ = true;
    return AudioFileHandler::attachHost(context);
}

IAudioEncoder* AC3FileHandler::makeEncoder() { return newEncoder(); }

// Returns the concrete class so that a derived handler can adjust the encoder, for example with
// setWaveOutput, before the host opens it.
AC3FileEncoder* AC3FileHandler::newEncoder() {
    if (!ready_) return nullptr;
    AC3EncoderProcessPlug* process = AC3EncoderProcessPlug::create();
    if (!process) return nullptr;
    return new AC3FileEncoder(hostCreator(), process);
}

IAudioDecoder* AC3FileHandler::makeDecoder() {
    if (!ready_) return nullptr;
    AC3DecoderProcessPlug* process = AC3DecoderProcessPlug::create();
    if (!process) return nullptr;
    return new AC3FileDecoder(process);
}

IAudioCodecSettings* AC3FileHandler::makeSettings() {
    AC3EncoderProcessPlug* process = AC3EncoderProcessPlug::create();
    if (!process) return nullptr;
    return new AC3HandlerSettings(hostCreator(), process);
}

namespace Korvandel {

// The cast fixes which interface's FUnknown the caller receives.
FUnknown* createFileHandler(intptr_t) { return static_cast<IAudioFileHandler*>(new AC3FileHandler); }

}  // namespace Korvandel
