// Sound files written for the tests through libsndfile: the inputs of exports and of independent coders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ossra::test {

// Writes `frames` frames of interleaved samples as a file of libsndfile's `format` (for example
// SF_FORMAT_WAV | SF_FORMAT_PCM_16). A channel map of libsndfile's channel ids names the layout in the file
// (an extensible WAVE format for one). Doubles are full scale at 1. A refusal fails the calling test.
void write_sound(const std::string& path, int format, int rate, int channels, const int16_t* samples, size_t frames,
                 const std::vector<int>& channel_map = {});
void write_sound(const std::string& path, int format, int rate, int channels, const double* samples, size_t frames,
                 const std::vector<int>& channel_map = {});

}  // namespace ossra::test
