// The codec module as the host loads it: the AC3FileCodec bundle entered through its three exports, its
// factory asked for the class of category "AudioFileHandler", the handler made and attached to the host's
// creator.
//
// Life: load -> makeEncoder, makeDecoder, makeSettings ... -> destroyed (handler detached and released, factory
// released, bundleExit, executable unloaded). Everything the module made must be released before.
#pragma once

#include "codec/base/audio_codec_settings.h"
#include "codec/base/audio_decoder.h"
#include "codec/base/audio_encoder.h"
#include "codec/base/audio_file_handler.h"
#include "codec/base/ref.h"
#include "host/host_creator.h"

#include <memory>
#include <string>

namespace plat {
class Bundle;
}

namespace Korvandel {
class IPluginFactory2;
}

namespace host {

using Korvandel::Ref;  // the module's holder of one counted reference

class CodecModule {
public:
    // Throws HostError when the bundle cannot be loaded or offers no file handler.
    explicit CodecModule(const std::string& bundlePath);
    CodecModule(const CodecModule&) = delete;
    CodecModule& operator=(const CodecModule&) = delete;
    ~CodecModule();

    // A new encoder; throws HostError when the module makes none.
    Ref<Korvandel::IAudioEncoder> makeEncoder();
    // A new decoder; throws HostError when the module makes none.
    Ref<Korvandel::IAudioDecoder> makeDecoder();
    // A new settings object; throws HostError when the module makes none.
    Ref<Korvandel::IAudioCodecSettings> makeSettings();

private:
    void close();

    plat::Bundle* bundle_ = nullptr;
    bool (*exit_)() = nullptr;
    Ref<Korvandel::IPluginFactory2> factory_;
    Ref<Korvandel::IAudioFileHandler> handler_;
    Ref<HostCreator> creator_;
};

// The codec bundle of this build: build/bundles/AC3FileCodec.bundle beside the program's bin/ folder.
std::string defaultCodecBundle();

}  // namespace host
