// The phase shifter's transforms two complex values to a register, for processors with AVX (chosen when the
// engine state is created). Every header comes before the target switch, so that only the kernels below are
// built for AVX (with the lane helpers they use); never FMA, which would round differently.
#include <cstring>

#include "engine/encoder/fft.h"

#include "engine/common/avx_target_begin.h"

#include "engine/encoder/shifter_kernels.h"

namespace ossra::enc::avx {

void shift_samples(double* history, const double* fresh, double* fft, double* dst, int dst_stride) {
    enc::shift_samples<2>(history, fresh, fft, dst, dst_stride);
}

}  // namespace ossra::enc::avx

#include "engine/common/avx_target_end.h"
