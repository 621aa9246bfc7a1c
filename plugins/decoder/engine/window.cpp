// Window, overlap-add and output of one output channel from its mixed transform output.
#include <cstring>

#include "engine/common/transform_tables.h"
#include "plugins/decoder/engine/dec_state.h"
#include "plugins/decoder/engine/dec_tables.h"

namespace ossra::dec {

namespace {

double DSPlimit(double x) { return x < -1.0 ? -1.0 : x > 0.999999999 ? 0.999999999 : x; }

}  // namespace

void window_d(DecState& st, int out)
{
    const double* w = common::window;
    const double* yr = st.dnmix_buf[out];
    const double* yi = yr + 128;
    double* delay = st.delay_buf[out];

    double x[256];
    for (int n = 0; n < 64; ++n) {
        x[2 * n] = -yi[64 + n] * w[2 * n];
        x[2 * n + 1] = yr[63 - n] * w[2 * n + 1];
        x[128 + 2 * n] = -yr[n] * w[128 + 2 * n];
        x[129 + 2 * n] = yi[127 - n] * w[129 + 2 * n];
    }
    const int slot = chantab[st.outmod][out];
    for (int n = 0; n < 256; ++n) x[n] = DSPlimit(2.0 * (x[n] + delay[n]));
    if (double* pcm = st.pcmbufptr[slot]) {
        const int stride = st.pcmbufoff[slot];
        if (stride == 1) std::memcpy(pcm, x, sizeof x);
        else for (int n = 0; n < 256; ++n) pcm[n * stride] = x[n];
    }
    // The falling half waits for the next block.
    for (int n = 0; n < 64; ++n) {
        delay[2 * n] = -yr[64 + n] * w[255 - 2 * n];
        delay[2 * n + 1] = yi[63 - n] * w[254 - 2 * n];
        delay[128 + 2 * n] = yi[n] * w[127 - 2 * n];
        delay[129 + 2 * n] = -yr[127 - n] * w[126 - 2 * n];
    }
}

}  // namespace ossra::dec
