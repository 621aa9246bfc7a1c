// Window, overlap-add and output of the output channels from their mixed transform output.
#include <emmintrin.h>

#include "engine/common/mode_tables.h"
#include "engine/common/transform_tables.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {

using namespace ossra::common;

namespace {

using Pair = double __attribute__((vector_size(16)));

// x limited to -1 .. 0.999999999: (x > -1 ? x : -1), then (that < 0.999999999 ? that : 0.999999999), as the
// processor's max and min take their operands (NaN becomes -1).
inline Pair DSPlimit(Pair x) { return _mm_min_pd(_mm_max_pd(x, _mm_set1_pd(-1.0)), _mm_set1_pd(0.999999999)); }

inline Pair load(const double* p) { return _mm_loadu_pd(p); }
inline void store(double* p, Pair v) { _mm_storeu_pd(p, v); }
inline Pair swapped(Pair v) { return __builtin_shufflevector(v, v, 1, 0); }

// Twice the window: doubling is exact, so 2 (x w + d) is computed as x (2 w) + 2 d with the same result.
struct DoubledWindow {
    double w[256];
    DoubledWindow() {
        for (int n = 0; n < 256; ++n) w[n] = 2.0 * common::window[n];
    }
};
const DoubledWindow kWindow2;

// Output n and n + 1 of each quarter come from two mix values of opposite directions: the pairs below hold
// them side by side, each product and sum the one the formula of its sample writes.
void window_channel(DecState& st, int out) {
    const double* w = kWindow2.w;
    const double* yr = st.dnmix_src[out] ? st.dnmix_src[out] : st.dnmix_buf[out];
    const double* yi = yr + 128;
    double* delay = st.delay_buf[out];
    const int slot = chantab[st.outmod][out];
    double* dst = st.pcmbufptr[slot];
    const int stride = st.pcmbufoff[slot];
    alignas(16) double local[256];
    double* pcm = dst && stride == 1 ? dst : local;

    // The rising half of the window on this block, overlapped with the falling half kept from the last one:
    // pcm[2n] = -yi[64 + n] w[2n] + delay[2n], pcm[2n + 1] = yr[63 - n] w[2n + 1] + delay[2n + 1],
    // pcm[128 + 2n] = -yr[n] w[128 + 2n] + ..., pcm[129 + 2n] = yi[127 - n] w[129 + 2n] + ...
    for (int n = 0; n < 64; n += 2) {
        const Pair a = -load(yi + 64 + n), b = load(yr + 62 - n);
        const Pair c = -load(yr + n), d = load(yi + 126 - n);
        store(pcm + 2 * n, DSPlimit(__builtin_shufflevector(a, b, 0, 3) * load(w + 2 * n) + load(delay + 2 * n)));
        store(pcm + 2 * n + 2,
              DSPlimit(__builtin_shufflevector(a, b, 1, 2) * load(w + 2 * n + 2) + load(delay + 2 * n + 2)));
        store(pcm + 128 + 2 * n,
              DSPlimit(__builtin_shufflevector(c, d, 0, 3) * load(w + 128 + 2 * n) + load(delay + 128 + 2 * n)));
        store(pcm + 130 + 2 * n,
              DSPlimit(__builtin_shufflevector(c, d, 1, 2) * load(w + 130 + 2 * n) + load(delay + 130 + 2 * n)));
    }
    // The falling half waits for the next block: delay[2n] = -yr[64 + n] w[255 - 2n], delay[2n + 1] =
    // yi[63 - n] w[254 - 2n], delay[128 + 2n] = yi[n] w[127 - 2n], delay[129 + 2n] = -yr[127 - n] w[126 - 2n].
    for (int n = 0; n < 64; n += 2) {
        const Pair a = -load(yr + 64 + n), b = load(yi + 62 - n);
        const Pair c = load(yi + n), d = -load(yr + 126 - n);
        store(delay + 2 * n, __builtin_shufflevector(a, b, 0, 3) * swapped(load(w + 254 - 2 * n)));
        store(delay + 2 * n + 2, __builtin_shufflevector(a, b, 1, 2) * swapped(load(w + 252 - 2 * n)));
        store(delay + 128 + 2 * n, __builtin_shufflevector(c, d, 0, 3) * swapped(load(w + 126 - 2 * n)));
        store(delay + 130 + 2 * n, __builtin_shufflevector(c, d, 1, 2) * swapped(load(w + 124 - 2 * n)));
    }
    if (dst && pcm == local)
        for (int n = 0; n < 256; ++n) dst[n * stride] = local[n];
}

}  // namespace

void window_d(DecState& st) {
    for (int o = 0; o < st.outnchans; ++o) window_channel(st, o);
}

}  // namespace ossra::dec
