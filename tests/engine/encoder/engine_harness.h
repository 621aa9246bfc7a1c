// Drives the encoder engine through ossra_sub as its caller does: six slot buffers of one frame, the
// parameter list, the output buffer.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/encoder/encoder_engine.h"
#include "engine/encoder/encoder_state.h"

namespace ossra::enc::test {

inline constexpr uint16_t kUntouched = 0xA5A5;  // fills the output buffer, so a write shows

struct EngineHarness {
    // Mode: acmod, lfeon, fscod and data rate in kbit/s (the frame-size code's rate index from it).
    EngineHarness(int acmod, int lfeon, int fscod, int kbps);

    void set_mode(int acmod, int lfeon, int fscod, int kbps, int padding = 0);
    void set_filters(bool hpf, bool bwlpf, bool lfelpf);
    void set_comp_type(int comp_type);
    void set_alternate_syntax(bool on);

    OSSRA_SIP reset();
    OSSRA_SIP encode(int16_t status = 0);
    const ENC_OUT_LIST& out() const { return *static_cast<const ENC_OUT_LIST*>(last.list); }
    // The words the last call wrote, most significant byte first.
    std::vector<uint8_t> frame_bytes() const;
    // Encodes `frames` frames, each from fill(frame index), and returns the whole stream.
    template <class Fill>
    std::vector<uint8_t> encode_frames(int frames, Fill fill) {
        std::vector<uint8_t> stream;
        for (int f = 0; f < frames; ++f) {
            fill(f);
            encode();
            const auto bytes = frame_bytes();
            stream.insert(stream.end(), bytes.begin(), bytes.end());
        }
        return stream;
    }
    void clear_input();

    EncoderStatePtr state = new_encoder_state();
    EncoderState& st = *state;
    std::array<std::vector<double>, kSlots> pcm;
    const double* slot[kSlots] = {};
    int16_t stride[kSlots] = {1, 1, 1, 1, 1, 1};
    int16_t modifier[kSlots] = {};
    int16_t bsi[6] = {0, 31, 0, 0, 0, 0};
    std::vector<uint16_t> output = std::vector<uint16_t>(2048, kUntouched);
    ENC_PARAM_LIST list{};
    OSSRA_SIP last{};
};

// Rate index of a data rate in kbit/s.
int rate_index(int kbps);

// Deterministic white noise in [-amplitude, amplitude).
void fill_noise(std::vector<double>& samples, double amplitude, uint32_t seed);

// Magnitude response at f (a fraction of the sample rate) of a cascade of second-order sections stored as
// a1/2, a2, b0, b1/2, b2, and of a first-order section stored as a1, b0, b1.
double cascade_gain(const double* coef, int sections, double f);
double polezero_gain(const double* coef, double f);
inline double gain_db(double gain) { return 20 * std::log10(gain); }

// For a frame packed by hand with every bap zero: the mantissas the packer writes (as qntz leaves them
// for such baps) take no bits.
inline void clear_mantissa_widths(EncoderState& st) {
    for (auto& row : st.mantwidth) std::fill(std::begin(row), std::end(row), uint8_t{0});
    std::fill(std::begin(st.lfemantwidth), std::end(st.lfemantwidth), uint8_t{0});
}

}  // namespace ossra::enc::test
