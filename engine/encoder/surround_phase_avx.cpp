// The phase shifter's transforms two complex values to a register, for processors with AVX (chosen when the
// engine state is created). Every header comes before the target switch, so that only the kernels below are
// built for AVX; never FMA, which would round differently.
#include <cstring>

#include "engine/encoder/fft.h"
#include "engine/encoder/lanes.h"

#pragma GCC target("avx")

#include "engine/encoder/shifter_kernels.h"

namespace ossra::enc::avx {

void shift_samples(double* history, const double* fresh, double* fft, double* dst, int dst_stride) {
    enc::shift_samples<2>(history, fresh, fft, dst, dst_stride);
}

}  // namespace ossra::enc::avx
