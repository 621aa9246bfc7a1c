// The input filters' recurrences four channels to a register, for processors with AVX (chosen when the
// engine state is created). Every header comes before the target switch, so that only the kernels below
// are built for AVX (with the lane helpers they use); never FMA, which would round differently.
#include <type_traits>

#include "engine/encoder/encoder_state.h"
#include "engine/encoder/input_filters.h"

#include "engine/common/avx_target_begin.h"

#include "engine/encoder/filter_kernels.h"

namespace ossra::enc::avx {

void hpf_channels(const double* const* src, const int* src_stride, double* const* dst, double* const* state,
                  int channels, int count, double gain, double coef) {
    enc::hpf_channels<4>(src, src_stride, dst, state, channels, count, gain, coef);
}

void biquad_sections(const double* const* src, double* const* dst, double* const* state, const double* coef,
                     int sections, int channels, int count) {
    enc::biquad_sections<4>(src, dst, state, coef, sections, channels, count);
}

void bandwidth_and_lfe(double* const* bufs, double* const* states, double* lfe, double* lfe_state, const double* bw,
                       int full, int count) {
    enc::bandwidth_and_lfe<4>(bufs, states, lfe, lfe_state, bw, full, count);
}

}  // namespace ossra::enc::avx

#include "engine/common/avx_target_end.h"
