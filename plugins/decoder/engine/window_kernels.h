// The window and overlap of one output channel for a register of W doubles (W = 2: every x86-64 machine,
// window.cpp; W = 4: AVX, window_avx.cpp). Each lane holds one output sample, and its products and sums are
// the ones the formula of that sample writes, so both builds give the same bits. Everything but the window
// table stays local to the file that includes it.
#pragma once

#include <immintrin.h>

#include <cstring>

#include "engine/common/mode_tables.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {

// Twice the window: doubling is exact, so 2 (x w + d) is computed as x (2 w) + 2 d with the same result.
struct DoubledWindow {
    double w[256];
    DoubledWindow();
};
extern const DoubledWindow kWindow2;  // in window.cpp

namespace avx {
// window_channel<4>, in window_avx.cpp: call it only where the processor has AVX.
void window_channel(DecState& st, int out);
}  // namespace avx

namespace {

template <int W>
struct WindowLanes {
    typedef double type __attribute__((vector_size(8 * W)));
};
template <int W>
using WindowVector = typename WindowLanes<W>::type;

template <int W>
inline WindowVector<W> load(const double* p) {
    WindowVector<W> v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <int W>
inline void store(double* p, WindowVector<W> v) {
    std::memcpy(p, &v, sizeof v);
}

// x limited to -1 .. 0.999999999: (x > -1 ? x : -1), then (that < 0.999999999 ? that : 0.999999999), as the
// processor's max and min take their operands (NaN becomes -1).
template <int W>
inline WindowVector<W> DSPlimit(WindowVector<W> x) {
    if constexpr (W == 2)
        return _mm_min_pd(_mm_max_pd(x, _mm_set1_pd(-1.0)), _mm_set1_pd(0.999999999));
    else
        return _mm256_min_pd(_mm256_max_pd(x, _mm256_set1_pd(-1.0)), _mm256_set1_pd(0.999999999));
}

// The lanes in reverse order.
template <int W>
inline WindowVector<W> reversed(WindowVector<W> v) {
    if constexpr (W == 2)
        return __builtin_shufflevector(v, v, 1, 0);
    else
        return __builtin_shufflevector(v, v, 3, 2, 1, 0);
}

// Two runs of W values, a forwards and b backwards, interleaved: (a0, b[W-1], a1, b[W-2], ...) in the first
// register and the rest in the second.
template <int W>
inline void interleave(WindowVector<W> a, WindowVector<W> b, WindowVector<W>& first, WindowVector<W>& second) {
    if constexpr (W == 2) {
        first = __builtin_shufflevector(a, b, 0, 3);
        second = __builtin_shufflevector(a, b, 1, 2);
    } else {
        first = __builtin_shufflevector(a, b, 0, 7, 1, 6);
        second = __builtin_shufflevector(a, b, 2, 5, 3, 4);
    }
}

// Outputs n and n + 1 of each quarter come from two mix values of opposite directions: each register holds
// W outputs, from W / 2 values of n.
template <int W>
void window_channel(DecState& st, int out) {
    using V = WindowVector<W>;
    const double* w = kWindow2.w;
    const double* yr = st.dnmix_src[out] ? st.dnmix_src[out] : st.dnmix_buf[out];
    const double* yi = yr + 128;
    double* delay = st.delay_buf[out];
    const int slot = common::chantab[st.outmod][out];
    double* dst = st.pcmbufptr[slot];
    const int stride = st.pcmbufoff[slot];
    alignas(32) double local[256];
    double* pcm = dst && stride == 1 ? dst : local;

    // The rising half of the window on this block, overlapped with the falling half kept from the last one:
    // pcm[2n] = -yi[64 + n] w[2n] + delay[2n], pcm[2n + 1] = yr[63 - n] w[2n + 1] + delay[2n + 1],
    // pcm[128 + 2n] = -yr[n] w[128 + 2n] + ..., pcm[129 + 2n] = yi[127 - n] w[129 + 2n] + ...
    for (int n = 0; n < 64; n += W) {
        V y0, y1, z0, z1;
        interleave<W>(-load<W>(yi + 64 + n), load<W>(yr + 64 - W - n), y0, y1);
        interleave<W>(-load<W>(yr + n), load<W>(yi + 128 - W - n), z0, z1);
        const int m = 2 * n;
        store<W>(pcm + m, DSPlimit<W>(y0 * load<W>(w + m) + load<W>(delay + m)));
        store<W>(pcm + m + W, DSPlimit<W>(y1 * load<W>(w + m + W) + load<W>(delay + m + W)));
        store<W>(pcm + 128 + m, DSPlimit<W>(z0 * load<W>(w + 128 + m) + load<W>(delay + 128 + m)));
        store<W>(pcm + 128 + m + W, DSPlimit<W>(z1 * load<W>(w + 128 + m + W) + load<W>(delay + 128 + m + W)));
    }
    // The falling half waits for the next block: delay[2n] = -yr[64 + n] w[255 - 2n], delay[2n + 1] =
    // yi[63 - n] w[254 - 2n], delay[128 + 2n] = yi[n] w[127 - 2n], delay[129 + 2n] = -yr[127 - n] w[126 - 2n].
    for (int n = 0; n < 64; n += W) {
        V y0, y1, z0, z1;
        interleave<W>(-load<W>(yr + 64 + n), load<W>(yi + 64 - W - n), y0, y1);
        interleave<W>(load<W>(yi + n), -load<W>(yr + 128 - W - n), z0, z1);
        const int m = 2 * n;
        store<W>(delay + m, y0 * reversed<W>(load<W>(w + 256 - W - m)));
        store<W>(delay + m + W, y1 * reversed<W>(load<W>(w + 256 - 2 * W - m)));
        store<W>(delay + 128 + m, z0 * reversed<W>(load<W>(w + 128 - W - m)));
        store<W>(delay + 128 + m + W, z1 * reversed<W>(load<W>(w + 128 - 2 * W - m)));
    }
    if (dst && pcm == local)
        for (int n = 0; n < 256; ++n) dst[n * stride] = local[n];
}

}  // namespace
}  // namespace ossra::dec
