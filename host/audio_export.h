// The host stand-in's export: PCM from an audio file through the codec module's encoder into an AC-3 file,
// as the host drives an export: attributes, blocks of interleaved 16-bit samples, an empty write to flush,
// then closeOutput.
//
// The output is written through a temporary file beside its final name (fileio::OutputFile), which the export
// renames onto that name once the module has finished it: a failed or interrupted export leaves the file that
// was there before as it was, and nothing else.
//
// Use: exportOutput (checks the output before any work) -> exportAudio.
#pragma once

#include "fileio/output_file.h"
#include "host/codec_module.h"
#include "host/encoder_plugin.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

struct ExportRequest {
    std::string input;
    std::string output;            // for a WAVE export, the file written ends in ".wav" instead (wavePath)
    bool wave = false;             // IEC 61937 bursts in a WAVE file
    bool force = false;            // replace an existing output
    std::vector<uint8_t> bank;     // the encoder's program bank ("AC3EncoderPreset"); empty: the plug-in's own
    double sampleRate = 0;         // the rate the codec settings ask for, which the input must have; 0: any
    EncoderPlugin::Coding coding;  // what the bank codes: the input's channels are checked against it
    std::function<void(double done)> progress;     // called now and then with the share done, 0 to 1
    std::function<void(const std::string&)> warn;  // told what the export leaves out or changes
};

// The name a WAVE export ends with, as the module renames it: cut at the last "." of the last component,
// then ".wav".
std::string wavePath(const std::string& path);

// The output of the export, checked and its temporary file made (fileio::Error when it is refused). `inputs`
// are the other files the run reads, which it must not replace.
std::unique_ptr<fileio::OutputFile> exportOutput(const ExportRequest& request, std::vector<std::string> inputs);

// Runs the export into `output` and commits it; the path written. Throws HostError or fileio::Error with one
// line when the export fails; the output's temporary file is removed then. Refuses an input without samples
// and a coding mode that carries none of the input's channels; warns of the channels the mode leaves out, of a
// data rate raised to the mode's lowest and of an input that holds less than its data chunk claims.
std::string exportAudio(CodecModule& module, const ExportRequest& request, fileio::OutputFile& output);

}  // namespace host
