// Window, overlap-add and output of the output channels from their mixed transform output.
#include "engine/common/mode_tables.h"
#include "engine/common/transform_tables.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {

using namespace ossra::common;

namespace {

// x limited to -1 .. 0.999999999.
double DSPlimit(double x) {
    const double floored = x > -1.0 ? x : -1.0;
    return floored < 0.999999999 ? floored : 0.999999999;
}

// Twice the window: doubling is exact, so 2 (x w + d) is computed as x (2 w) + 2 d with the same result.
struct DoubledWindow {
    double w[256];
    DoubledWindow() {
        for (int n = 0; n < 256; ++n) w[n] = 2.0 * common::window[n];
    }
};
const DoubledWindow kWindow2;

void window_channel(DecState& st, int out) {
    const double* w = kWindow2.w;
    const double* yr = st.dnmix_src[out] ? st.dnmix_src[out] : st.dnmix_buf[out];
    const double* yi = yr + 128;
    double* delay = st.delay_buf[out];
    const int slot = chantab[st.outmod][out];
    double* dst = st.pcmbufptr[slot];
    const int stride = st.pcmbufoff[slot];
    double local[256];
    double* pcm = dst && stride == 1 ? dst : local;

    // The rising half of the window on this block, overlapped with the falling half kept from the last one.
    for (int n = 0; n < 64; ++n) {
        pcm[2 * n] = DSPlimit(-yi[64 + n] * w[2 * n] + delay[2 * n]);
        pcm[2 * n + 1] = DSPlimit(yr[63 - n] * w[2 * n + 1] + delay[2 * n + 1]);
        pcm[128 + 2 * n] = DSPlimit(-yr[n] * w[128 + 2 * n] + delay[128 + 2 * n]);
        pcm[129 + 2 * n] = DSPlimit(yi[127 - n] * w[129 + 2 * n] + delay[129 + 2 * n]);
    }
    // The falling half waits for the next block.
    for (int n = 0; n < 64; ++n) {
        delay[2 * n] = -yr[64 + n] * w[255 - 2 * n];
        delay[2 * n + 1] = yi[63 - n] * w[254 - 2 * n];
        delay[128 + 2 * n] = yi[n] * w[127 - 2 * n];
        delay[129 + 2 * n] = -yr[127 - n] * w[126 - 2 * n];
    }
    if (dst && pcm == local)
        for (int n = 0; n < 256; ++n) dst[n * stride] = local[n];
}

}  // namespace

void window_d(DecState& st) {
    for (int o = 0; o < st.outnchans; ++o) window_channel(st, o);
}

}  // namespace ossra::dec
