// The host stand-in's export: PCM from an audio file through the codec module's encoder into an AC-3 file,
// as the host drives an export: attributes, blocks of interleaved 16-bit samples, an empty write to flush,
// then closeOutput.
//
// An existing output is replaced only when asked (force), and then removed before the export starts; what a
// failed export started to write is removed again.
#pragma once

#include "host/codec_module.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

struct ExportRequest {
    std::string input;
    std::string output;         // for a WAVE export, the module renames it to end in ".wav"
    bool wave = false;          // IEC 61937 bursts in a WAVE file
    bool force = false;         // replace existing outputs
    std::vector<uint8_t> bank;  // the encoder's program bank ("AC3EncoderPreset"); empty: the plug-in's own
    double sampleRate = 0;      // the rate the codec settings ask for, which the input must have; 0: any
    std::function<void(double done)> progress;  // called now and then with the share done, 0 to 1
};

// The outputs an export may leave: the output, and for a WAVE export the name it ends with.
std::vector<std::string> exportOutputs(const ExportRequest& request);

// Refuses (HostError) when an output exists and force is not set; with force removes them.
void prepareOutputs(const std::vector<std::string>& outputs, bool force);

// Runs the export; the path written. Throws HostError with one line when the export fails; nothing it
// wrote is left then.
std::string exportAudio(CodecModule& module, const ExportRequest& request);

}  // namespace host
