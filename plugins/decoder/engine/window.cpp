// Window, overlap-add and output of the output channels from their mixed transform output.
#include "plugins/decoder/engine/window_kernels.h"

#include "engine/common/transform_tables.h"

namespace ossra::dec {

DoubledWindow::DoubledWindow() {
    for (int n = 0; n < 256; ++n) w[n] = 2.0 * common::window[n];
}

const DoubledWindow kWindow2;

void window_d(DecState& st) {
    for (int o = 0; o < st.outnchans; ++o) {
        if (st.avx)
            avx::window_channel(st, o);
        else
            window_channel<2>(st, o);
    }
}

}  // namespace ossra::dec
