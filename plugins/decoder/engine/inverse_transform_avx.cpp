// The inverse transform's 512-sample blocks four channels to a register, for processors with AVX (chosen
// when the decoder state is created). Every header comes before the target switch, so that only the kernels
// below are built for AVX (with the lane helpers they use); never FMA, which would round differently.
#include <cmath>

#include "engine/common/transform_tables.h"
#include "plugins/decoder/engine/dec_state.h"

#include "engine/common/avx_target_begin.h"

#include "plugins/decoder/engine/inverse_transform_kernels.h"

namespace ossra::dec::avx {

void long_blocks(double* const* tcs) { dec::long_blocks<4>(tcs); }

}  // namespace ossra::dec::avx

#include "engine/common/avx_target_end.h"
