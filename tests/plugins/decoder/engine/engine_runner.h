// Drives the decoder engine block by block for tests, with one 256-sample buffer per output slot.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec::test {

class Runner {
public:
    Runner();
    // Decodes block b of the frame; output mode word by default the frame's own layout in line mode.
    int16_t block(const std::vector<uint16_t>& frame, int b, int16_t request = 0);
    // All six blocks with the same request; the statuses, and each slot's 1536 samples in frame_out.
    std::vector<int16_t> frame(const std::vector<uint16_t>& frame, int16_t request = 0);

    DecState& state() { return *st_; }
    const std::array<double, 256>& out(int slot) const { return out_[slot]; }
    std::array<std::vector<double>, 6> frame_out;

    int modeword = -1;  // -1: the frame's acmod and lfeon, compression mode 2
    int16_t rptmax = 0;
    int16_t wordsize = 0;  // bits 14-15: data bits per buffer word
    double pcmscale = 1.0;

private:
    DecStatePtr st_;
    std::array<std::array<double, 256>, 6> out_{};
    int layout_ = 0;
};

// The sync frames of a test data file, as words.
std::vector<std::vector<uint16_t>> load_frames(const std::string& file);

// Largest magnitude of a block's samples.
double peak(const std::array<double, 256>& x);

}  // namespace ossra::dec::test
