// The FFT's butterflies for a register of C complex values (C = 1: two doubles, every x86-64 machine; C = 2:
// four doubles, AVX). The same source is compiled for each (fft.cpp, fft_avx.cpp); every lane does exactly
// the operations of the one-value code, in the same order, so both give the same bits. Everything but the
// twiddle table stays local to the file that includes it, so that neither build's code can take the other's
// place.
#pragma once

#include <cstring>

#include "engine/encoder/fft.h"
#include "engine/encoder/lanes.h"

namespace ossra::enc {

// Twiddle of group g, w(g) = exp(-j pi r(g)) with r(g) the bit-reversed fraction of g, as the register
// pair it multiplies by: (wr, wr) and (-wi, wi). Every stage's group g takes the same w(g).
struct FftRotation {
    LanesOf<2> re;
    LanesOf<2> im_pm;
};
struct FftRotations {
    FftRotation w[kMaxFftPoints / 2];
};
extern const FftRotations kFftRotations;  // in fft.cpp, read from:
FftRotation fft_rotation(int g);          // w(g) from brcostab (static data, so usable by any initialiser)

// The same twiddles laid out for a register of two values, so that a kernel loads them instead of
// assembling them lane by lane: w(g) for both values, and w(g), w(g + 1) for the first and the second.
struct FftRotationPair {
    LanesOf<4> re;
    LanesOf<4> im_pm;
};
FftRotationPair rotation_pair_of(const FftRotation& first, const FftRotation& second);
struct FftRotationPairs {
    FftRotationPair same[kMaxFftPoints / 2];
    FftRotationPair next[kMaxFftPoints / 2 - 1];
};
extern const FftRotationPairs kFftRotationPairs;  // in fft.cpp

namespace {

template <int C>
using Complexes = LanesOf<2 * C>;  // (re, im) of C neighbouring values

template <int C>
inline Complexes<C> load(const double* p) {
    return common::load_lanes<2 * C>(p);
}

template <int C>
inline void store(double* p, Complexes<C> v) {
    common::store_lanes<2 * C>(p, v);
}

template <int C>
inline Complexes<C> swap_parts(Complexes<C> v) {
    if constexpr (C == 1)
        return __builtin_shufflevector(v, v, 1, 0);
    else
        return __builtin_shufflevector(v, v, 1, 0, 3, 2);
}

template <int C>
struct Rotation {
    Complexes<C> re, im_pm;
};

// w(g) for every value of the register, or its conjugate for the inverse transform.
template <int C, bool Conjugate>
inline Rotation<C> rotation(int g) {
    Rotation<C> r;
    if constexpr (C == 1) {
        const FftRotation& w = kFftRotations.w[g];
        r = {w.re, w.im_pm};
    } else {
        const FftRotationPair& w = kFftRotationPairs.same[g];
        r = {w.re, w.im_pm};
    }
    if (Conjugate) r.im_pm = -r.im_pm;
    return r;
}

// w(g) for the first value of a register of two, w(g + 1) for the second.
template <bool Conjugate>
inline Rotation<2> rotation_pair(int g) {
    const FftRotationPair& w = kFftRotationPairs.next[g];
    Rotation<2> r = {w.re, w.im_pm};
    if (Conjugate) r.im_pm = -r.im_pm;
    return r;
}

// y w = (yr wr - yi wi, yr wi + yi wr), formed as (yr wr + yi (-wi), yi wr + yr wi): the same products and
// sums, so the same bits.
template <int C>
inline Complexes<C> rotate(Complexes<C> y, const Rotation<C>& r) {
    return y * r.re + swap_parts<C>(y) * r.im_pm;
}

// One butterfly: forward, x' = (x + y w)/2 and y' = (x - y w)/2; inverse, with the conjugate twiddle and no
// halving, x' = x + y w and y' = 2x - x'.
template <bool Inverse, int C>
inline void butterfly(Complexes<C>& x, Complexes<C>& y, const Rotation<C>& r) {
    const Complexes<C> yw = rotate<C>(y, r);
    if (Inverse) {
        const Complexes<C> sum = x + yw;
        y = 2.0 * x - sum;
        x = sum;
    } else {
        y = (x - yw) * 0.5;
        x = (x + yw) * 0.5;
    }
}

// One stage: `groups` groups of 2 `half` values, group g with twiddle w(g); C divides half.
template <bool Inverse, int C>
[[gnu::always_inline]] inline void stage(double* data, int groups, int half) {
    for (int g = 0; g < groups; ++g, data += 4 * half) {
        const Rotation<C> r = rotation<C, Inverse>(g);
        for (int i = 0; i < half; i += C) {
            Complexes<C> x = load<C>(data + 2 * i), y = load<C>(data + 2 * (i + half));
            butterfly<Inverse, C>(x, y, r);
            store<C>(data + 2 * i, x);
            store<C>(data + 2 * (i + half), y);
        }
    }
}

// The last stage (groups of two values, each group its own twiddle), two groups to a register where C is 2.
template <bool Inverse, int C>
[[gnu::always_inline]] inline void last_stage(double* data, int groups) {
    if constexpr (C == 1) {
        stage<Inverse, 1>(data, groups, 1);
    } else {
        for (int g = 0; g < groups; g += 2, data += 8) {
            const Complexes<2> a = load<2>(data), b = load<2>(data + 4);
            Complexes<2> x = __builtin_shufflevector(a, b, 0, 1, 4, 5), y = __builtin_shufflevector(a, b, 2, 3, 6, 7);
            butterfly<Inverse, 2>(x, y, rotation_pair<Inverse>(g));
            store<2>(data, __builtin_shufflevector(x, y, 0, 1, 4, 5));
            store<2>(data + 4, __builtin_shufflevector(x, y, 2, 3, 6, 7));
        }
    }
}

// Two stages in one pass: group g of the first (w(g)) covers groups 2g and 2g + 1 of the second (w(2g),
// w(2g + 1)), so each value is loaded and stored once for both; C divides half / 2.
template <bool Inverse, int C>
[[gnu::always_inline]] inline void two_stages(double* data, int groups, int half) {
    const int quarter = half / 2;
    for (int g = 0; g < groups; ++g, data += 4 * half) {
        const Rotation<C> r = rotation<C, Inverse>(g);
        const Rotation<C> r_low = rotation<C, Inverse>(2 * g);
        const Rotation<C> r_high = rotation<C, Inverse>(2 * g + 1);
        for (int i = 0; i < quarter; i += C) {
            double* pa = data + 2 * i;
            double* pb = pa + 2 * quarter;
            double* pc = pa + 2 * half;
            double* pd = pc + 2 * quarter;
            Complexes<C> a = load<C>(pa), b = load<C>(pb), c = load<C>(pc), d = load<C>(pd);
            butterfly<Inverse, C>(a, c, r);
            butterfly<Inverse, C>(b, d, r);
            butterfly<Inverse, C>(a, b, r_low);
            butterfly<Inverse, C>(c, d, r_high);
            store<C>(pa, a);
            store<C>(pb, b);
            store<C>(pc, c);
            store<C>(pd, d);
        }
    }
}

// Every stage of an n-point transform, n a power of two up to 1024, one value to a register.
template <bool Inverse>
void fft_stages(double* data, int n) {
    if (n > kMaxFftPoints) return;
    int groups = 1, half = n / 2;
    for (; half >= 2; groups *= 4, half /= 4) two_stages<Inverse, 1>(data, groups, half);
    if (half == 1) stage<Inverse, 1>(data, groups, 1);
}

// The forward stages with the size known at compile time, so that their loops run with known counts (the
// transforms' 64- and 128-point FFTs), C values to a register where the stage's runs allow it.
template <int C, int Groups, int Half>
void fixed_stages(double* data) {
    if constexpr (Half >= 2) {
        two_stages<false, (Half / 2 >= C ? C : 1)>(data, Groups, Half);
        fixed_stages<C, Groups * 4, Half / 4>(data);
    } else if constexpr (Half == 1) {
        last_stage<false, C>(data, Groups);
    }
}

}  // namespace
}  // namespace ossra::enc
