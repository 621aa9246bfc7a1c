// PcmOutput: the WAVE file an import writes: 16-bit PCM, interleaved, with the channel mask of the stream's
// layout (an extensible WAVE header, so that even a mono centre or a 2/1 surround is named).
//
// Use: open (creates the file; an existing one is never replaced) -> write ... -> close. A file that is not
// closed is removed when the object goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace host {

class PcmOutput {
public:
    // channelMap: libsndfile's channel ids, one per channel, in the file's order; empty names no layout.
    // Throws HostError with one line when the file cannot be created.
    PcmOutput(const std::string& path, int sampleRate, int channels, const std::vector<int>& channelMap);
    PcmOutput(const PcmOutput&) = delete;
    PcmOutput& operator=(const PcmOutput&) = delete;
    ~PcmOutput();

    // Appends `frames` sample frames; throws HostError when they cannot all be written.
    void write(const int16_t* samples, int32_t frames);
    // Finishes the header and makes the file durable; throws HostError (and removes the file) on failure.
    void close();

private:
    void discard();

    std::string path_;
    int fd_ = -1;
    SNDFILE* file_ = nullptr;
};

}  // namespace host
