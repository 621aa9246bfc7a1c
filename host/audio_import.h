// The host stand-in's import: an AC-3 file through the codec module's decoder into a 16-bit PCM WAVE file, as
// the host drives an import: openInput with an attribute list, which the module fills with the stream's
// description, then requests for interleaved samples until the data ends, then closeInput.
//
// An existing output is replaced only when asked (force), and then removed once the input is known to be
// AC-3; what a failed import started to write is removed again.
#pragma once

#include "host/codec_module.h"

#include <cstdint>
#include <functional>
#include <string>

namespace host {

struct ImportRequest {
    std::string input;
    std::string output;
    bool force = false;                         // replace an existing output
    std::function<void(double done)> progress;  // called now and then with the share done, 0 to 1
};

struct ImportResult {
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;  // sample frames written
};

// Runs the import. Throws HostError with one line when it fails; nothing it wrote is left then.
ImportResult importAudio(CodecModule& module, const ImportRequest& request);

}  // namespace host
