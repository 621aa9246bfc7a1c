// Test helpers around sound files; bytes and commands come from the shared test support.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/oracle.h"

namespace ossra::dec::test {

// Interleaved samples of a sound file, as doubles.
struct Sound {
    int rate = 0;
    int channels = 0;
    std::vector<double> samples;
    double at(size_t frame, int ch) const { return samples[frame * channels + ch]; }
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};
Sound read_sound(const std::string& path);
// 32-bit float WAVE; with a channel map (libsndfile's channel ids) an extensible one that names the layout.
void write_wave(const std::string& path, const Sound& sound, const std::vector<int>& channel_map = {});

// The folder for files made at test time (created on first use).
std::string work_dir();

}  // namespace ossra::dec::test
