// Drives the engine's auxiliary functions (7 and 15) through ossra_sub with six source and six destination
// buffers; destinations start at a marker value so that an untouched slot shows. Every call checks the answer
// record (function 0x0700, status 0, no list).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/encoder/encoder_engine.h"
#include "engine/encoder/encoder_state.h"

namespace ossra::enc::test {

inline constexpr double kMarker = 12345.0;

struct AuxHarness {
    explicit AuxHarness(int samples = kFrameSamples) {
        for (int s = 0; s < kSlots; ++s) {
            src[s].assign(samples, 0.0);
            dst[s].assign(samples, kMarker);
            srcptr[s] = src[s].data();
            dstptr[s] = dst[s].data();
        }
        list.count = 10;
        list.srcbufptr = srcptr;
        list.srcbufoff = stride;
        list.srcbufmod = modifier;
        list.dstbufptr = dstptr;
        list.dstbufoff = stride;
        list.dstbufmod = modifier;
        reset();
    }

    void reset() { ossra_sub(st, {kFnReset, 0, nullptr, 0}); }

    OSSRA_SIP call(int16_t function, unsigned modeword, unsigned length) {
        list.modeword = static_cast<uint16_t>(modeword);
        list.length = static_cast<uint16_t>(length);
        const OSSRA_SIP r = ossra_sub(st, {function, 3, &list, 77});
        EXPECT_EQ(r.function, kFnAnswer);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.list, nullptr);
        return r;
    }

    EncoderStatePtr state = new_encoder_state();
    EncoderState& st = *state;
    std::array<std::vector<double>, kSlots> src, dst;
    const double* srcptr[kSlots] = {};
    double* dstptr[kSlots] = {};
    int16_t stride[kSlots] = {1, 1, 1, 1, 1, 1};
    int16_t modifier[kSlots] = {};
    AUX_PARAM_LIST list{};
};

// Amplitude and phase (degrees) of y against sin(w (n - delay)) over y[from..to).
struct SineFit {
    double gain, phase_deg;
};

inline SineFit fit_sine(const std::vector<double>& y, double w, int delay, int from, int to) {
    // Least squares for y = a sin(t) + b cos(t), t = w (n - delay).
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (int n = from; n < to; ++n) {
        const double s = std::sin(w * (n - delay)), c = std::cos(w * (n - delay));
        ss += s * s, cc += c * c, sc += s * c, ys += y[n] * s, yc += y[n] * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    return {std::hypot(a, b), std::atan2(b, a) * 180 / M_PI};
}

}  // namespace ossra::enc::test
