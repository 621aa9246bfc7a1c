// A register of W doubles; every operation on it works lane by lane, exactly as on one double. Shared by
// the kernels that both engines compile once for two lanes and once for four (AVX).
#pragma once

#include <cstring>

namespace ossra::common {

template <int W>
struct LaneType {
    typedef double type __attribute__((vector_size(8 * W)));
};
template <int W>
using LanesOf = typename LaneType<W>::type;

// Local to each file that includes them, like the kernels that use them: a build for one processor never
// takes the place of another's.
namespace {

template <int W>
inline LanesOf<W> load_lanes(const double* p) {
    LanesOf<W> v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <int W>
inline void store_lanes(double* p, LanesOf<W> v) {
    std::memcpy(p, &v, sizeof v);
}

}  // namespace
}  // namespace ossra::common
