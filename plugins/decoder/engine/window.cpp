// Window, overlap-add and output of the output channels from their mixed transform output.
#include <cstring>

#include "engine/common/transform_tables.h"
#include "plugins/decoder/engine/dec_state.h"
#include "plugins/decoder/engine/dec_tables.h"

namespace ossra::dec {

namespace {

// x limited to -1 .. 0.999999999.
double DSPlimit(double x)
{
    const double floored = x > -1.0 ? x : -1.0;
    return floored < 0.999999999 ? floored : 0.999999999;
}

void window_channel(DecState& st, int out)
{
    const double* w = common::window;
    const double* yr = st.dnmix_buf[out];
    const double* yi = yr + 128;
    double* delay = st.delay_buf[out];

    // The rising half of the window on this block, overlapped with the falling half kept from the last one.
    double pcm[256];
    for (int n = 0; n < 64; ++n) {
        pcm[2 * n] = DSPlimit(2.0 * (-yi[64 + n] * w[2 * n] + delay[2 * n]));
        pcm[2 * n + 1] = DSPlimit(2.0 * (yr[63 - n] * w[2 * n + 1] + delay[2 * n + 1]));
        pcm[128 + 2 * n] = DSPlimit(2.0 * (-yr[n] * w[128 + 2 * n] + delay[128 + 2 * n]));
        pcm[129 + 2 * n] = DSPlimit(2.0 * (yi[127 - n] * w[129 + 2 * n] + delay[129 + 2 * n]));
    }
    // The falling half waits for the next block.
    for (int n = 0; n < 64; ++n) {
        delay[2 * n] = -yr[64 + n] * w[255 - 2 * n];
        delay[2 * n + 1] = yi[63 - n] * w[254 - 2 * n];
        delay[128 + 2 * n] = yi[n] * w[127 - 2 * n];
        delay[129 + 2 * n] = -yr[127 - n] * w[126 - 2 * n];
    }
    const int slot = chantab[st.outmod][out];
    if (double* dst = st.pcmbufptr[slot]) {
        const int stride = st.pcmbufoff[slot];
        if (stride == 1) std::memcpy(dst, pcm, sizeof pcm);
        else for (int n = 0; n < 256; ++n) dst[n * stride] = pcm[n];
    }
}

}  // namespace

void window_d(DecState& st)
{
    for (int o = 0; o < st.outnchans; ++o) window_channel(st, o);
}

}  // namespace ossra::dec
