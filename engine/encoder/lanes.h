// A register of W doubles; every operation on it works lane by lane, exactly as on one double.
#pragma once

namespace ossra::enc {

template <int W>
struct LaneType {
    typedef double type __attribute__((vector_size(8 * W)));
};
template <int W>
using LanesOf = typename LaneType<W>::type;

}  // namespace ossra::enc
