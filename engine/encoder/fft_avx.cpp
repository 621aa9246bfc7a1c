// The transforms' FFTs two complex values to a register, for processors with AVX (chosen when the engine
// state is created). Every header comes before the target switch, so that only the kernels below are built
// for AVX (with the lane helpers they use); never FMA, which would round differently.
#include <cstring>

#include "engine/encoder/fft.h"

#include "engine/common/avx_target_begin.h"

#include "engine/encoder/fft_kernels.h"

namespace ossra::enc {

void fft_nr_avx(double* data, int n) {
    switch (n) {
        case 64: fixed_stages<2, 1, 32>(data); break;
        case 128: fixed_stages<2, 1, 64>(data); break;
        default: fft_nr(data, n); break;
    }
}

}  // namespace ossra::enc

#include "engine/common/avx_target_end.h"
