// The host stand-in's import: an AC-3 file through the codec module's decoder into a 16-bit PCM WAVE file (RF64
// past 4 GiB), as the host drives an import: openInput with an attribute list, which the module fills with the
// stream's description, then requests for interleaved samples until the data ends, then closeInput.
//
// The output is written through a temporary file beside its final name (fileio::OutputFile) and renamed onto
// it when complete: a failed or interrupted import leaves the file that was there before as it was, and nothing
// else.
#pragma once

#include "host/codec_module.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
    int64_t frames = 0;   // sample frames written
    std::string warning;  // why the output holds less than the input, when it does; empty otherwise
};

// Runs the import. Throws HostError or fileio::Error with one line when it fails; nothing it wrote is left then.
ImportResult importAudio(CodecModule& module, const ImportRequest& request);

// Why a file that is no AC-3 stream was refused: "IN: AC-3 inside a WAVE file ...", "IN is empty", or
// "IN: not an AC-3 file ...". `head` holds its first bytes.
std::string notAc3Reason(const std::string& path, const std::vector<uint8_t>& head, int64_t size);

}  // namespace host
