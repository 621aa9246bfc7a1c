// The window and overlap four samples to a register, for processors with AVX (chosen when the decoder state
// is created). Every header comes before the target switch, so that only the kernel below is built for AVX
// (with the lane helpers it uses); never FMA, which would round differently.
#include <immintrin.h>

#include <cstring>

#include "engine/common/mode_tables.h"
#include "plugins/decoder/engine/dec_state.h"

#include "engine/common/avx_target_begin.h"

#include "plugins/decoder/engine/window_kernels.h"

namespace ossra::dec::avx {

void window_channel(DecState& st, int out) { dec::window_channel<4>(st, out); }

}  // namespace ossra::dec::avx

#include "engine/common/avx_target_end.h"
