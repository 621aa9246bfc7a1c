// The phase shifter's transforms for a register of C complex values (C = 1: two doubles, every x86-64
// machine; C = 2: four doubles, AVX): the same source is compiled for each (surround_phase.cpp,
// surround_phase_avx.cpp), and both give the bits of fft_nr, bitrev, phs_mult, ifft_nr and bitrev in turn.
//
// The spectrum is never put in natural order. The forward transform leaves it bit-reversed; the multiplier
// is applied there, position by position; and the inverse transform runs on the bit-reversed spectrum with
// every butterfly of ifft_nr (the same operands, twiddles and operations) at the bit-reversed addresses,
// which leaves its output in natural order. The last forward stages, the multiplier and the first inverse
// stages work on four neighbouring values at a time, in registers.
#pragma once

#include "engine/encoder/fft_kernels.h"

namespace ossra::enc {

inline constexpr int kShifterPoints = 1024;  // complex points: 2048 samples, the history and one pass
inline constexpr int kShifterHistory = 1280;
inline constexpr int kShifterPass = 768;

struct ShifterTables {
    // (re, im) of the multiplier of each position of the bit-reversed spectrum: phs_mult's factor of the bin
    // there (the conjugate above bin 512); position 0 (DC) is cleared instead.
    double mult[2 * kShifterPoints];
    // The inverse's twiddles by stage, as they meet the bit-reversed data: the stage whose butterflies pair
    // values d apart takes, at offset j of each run of 2d, the conjugate of w(r(j)) with r the reversal of
    // log2(d) bits; its d entries start at d - 1.
    FftRotation inverse[kShifterPoints - 1];
    // For a register of two values: inverse[i] and inverse[i + 1] (the last entry repeats its own), and
    // the multipliers of positions 4g, 4g + 2 (mult_pairs[2 g]) and 4g + 1, 4g + 3 (mult_pairs[2 g + 1]) in
    // the lanes multiply takes them.
    FftRotationPair inverse_pairs[kShifterPoints - 1];
    FftRotationPair mult_pairs[kShifterPoints / 2];
};
extern const ShifterTables kShifterTables;  // in surround_phase.cpp

namespace avx {
// shift_samples<2>, in surround_phase_avx.cpp: call it only where the processor has AVX.
void shift_samples(double* history, const double* fresh, double* fft, double* dst, int dst_stride);
}  // namespace avx

namespace {

// The twiddles of C neighbouring butterflies, from C neighbouring table entries.
template <int C>
inline Rotation<C> rotations_at(int i) {
    if constexpr (C == 1) {
        const FftRotation& w = kShifterTables.inverse[i];
        return {w.re, w.im_pm};
    } else {
        const FftRotationPair& w = kShifterTables.inverse_pairs[i];
        return {w.re, w.im_pm};
    }
}

// One twiddle for every value of the register.
template <int C>
inline Rotation<C> rotation_of(const FftRotation& w) {
    if constexpr (C == 1)
        return {w.re, w.im_pm};
    else
        return {__builtin_shufflevector(w.re, w.re, 0, 1, 0, 1), __builtin_shufflevector(w.im_pm, w.im_pm, 0, 1, 0, 1)};
}

// phs_mult at spectrum positions i (and i + 2 for the second value where C is 2): z := 0.5 z times the
// multiplier, as rotate forms the product.
template <int C>
inline Complexes<C> multiply(Complexes<C> z, int i) {
    Rotation<C> h;
    if constexpr (C == 1) {
        const double* m = kShifterTables.mult + 2 * i;
        h = {LanesOf<2>{m[0], m[0]}, LanesOf<2>{-m[1], m[1]}};
    } else {
        const FftRotationPair& m = kShifterTables.mult_pairs[i / 4 * 2 + i % 4];  // i is 4g or 4g + 1
        h = {m.re, m.im_pm};
    }
    return rotate<C>(0.5 * z, h);
}

// The forward transform's last two stages, the multiplier and the inverse's first two stages on the four
// values of each group g (positions 4g to 4g + 3 of the bit-reversed spectrum).
template <int C>
[[gnu::always_inline]] inline void spectrum_groups(double* data) {
    const FftRotation* inv = kShifterTables.inverse;
    for (int g = 0; g < kShifterPoints / 4; ++g, data += 8) {
        if constexpr (C == 1) {
            Complexes<1> a = load<1>(data), b = load<1>(data + 2), c = load<1>(data + 4), d = load<1>(data + 6);
            const Rotation<1> r = rotation<1, false>(g);
            butterfly<false, 1>(a, c, r);
            butterfly<false, 1>(b, d, r);
            butterfly<false, 1>(a, b, rotation<1, false>(2 * g));
            butterfly<false, 1>(c, d, rotation<1, false>(2 * g + 1));
            a = g == 0 ? Complexes<1>{0.0, 0.0} : multiply<1>(a, 4 * g);  // DC is removed
            b = multiply<1>(b, 4 * g + 1);
            c = multiply<1>(c, 4 * g + 2);
            d = multiply<1>(d, 4 * g + 3);
            const Rotation<1> r0 = rotation_of<1>(inv[0]);
            butterfly<true, 1>(a, b, r0);
            butterfly<true, 1>(c, d, r0);
            butterfly<true, 1>(a, c, rotation_of<1>(inv[1]));
            butterfly<true, 1>(b, d, rotation_of<1>(inv[2]));
            store<1>(data, a);
            store<1>(data + 2, b);
            store<1>(data + 4, c);
            store<1>(data + 6, d);
        } else {
            Complexes<2> ab = load<2>(data), cd = load<2>(data + 4);
            butterfly<false, 2>(ab, cd, rotation<2, false>(g));
            Complexes<2> ac = __builtin_shufflevector(ab, cd, 0, 1, 4, 5);
            Complexes<2> bd = __builtin_shufflevector(ab, cd, 2, 3, 6, 7);
            butterfly<false, 2>(ac, bd, rotation_pair<false>(2 * g));
            ac = multiply<2>(ac, 4 * g);
            if (g == 0) ac = __builtin_shufflevector(Complexes<2>{}, ac, 0, 1, 6, 7);  // DC is removed
            bd = multiply<2>(bd, 4 * g + 1);
            butterfly<true, 2>(ac, bd, rotation_of<2>(inv[0]));
            ab = __builtin_shufflevector(ac, bd, 0, 1, 4, 5);
            cd = __builtin_shufflevector(ac, bd, 2, 3, 6, 7);
            butterfly<true, 2>(ab, cd, rotations_at<2>(1));
            store<2>(data, ab);
            store<2>(data + 4, cd);
        }
    }
}

// Two inverse stages on bit-reversed data, the first pairing values d apart, the second 2d apart. Each
// run of 4d values holds, at offset j, the four values a, b, c, e (d apart) of one radix-4 butterfly.
// With Out, the last pair of stages: the values at natural positions 640 to 1023 go to dst (8 times each
// part, every dst_stride-th value), and nothing is stored back.
template <int C, bool Out = false>
[[gnu::always_inline]] inline void inverse_stages(double* data, int d, double* dst = nullptr, int dst_stride = 0) {
    const int w1 = d - 1, w2 = 2 * d - 1;  // the stages' first entries
    for (int run = 0; run < kShifterPoints; run += 4 * d) {
        for (int j = 0; j < d; j += C) {
            double* pa = data + 2 * (run + j);
            double* pb = pa + 2 * d;
            double* pc = pb + 2 * d;
            double* pe = pc + 2 * d;
            Complexes<C> a = load<C>(pa), b = load<C>(pb), c = load<C>(pc), e = load<C>(pe);
            const Rotation<C> r = rotations_at<C>(w1 + j);
            butterfly<true, C>(a, b, r);
            butterfly<true, C>(c, e, r);
            butterfly<true, C>(a, c, rotations_at<C>(w2 + j));
            butterfly<true, C>(b, e, rotations_at<C>(w2 + d + j));
            if constexpr (Out) {
                // c sits at 512 + j, e at 768 + j; sample 2q of position q is output 2q - 1280.
                for (int v = 0; v < C; ++v) {
                    const int q = j + v;
                    if (q >= 128) {
                        dst[(2 * q - 256) * dst_stride] = 8 * c[2 * v];
                        dst[(2 * q - 255) * dst_stride] = 8 * c[2 * v + 1];
                    }
                    dst[(2 * q + 256) * dst_stride] = 8 * e[2 * v];
                    dst[(2 * q + 257) * dst_stride] = 8 * e[2 * v + 1];
                }
            } else {
                store<C>(pa, a);
                store<C>(pb, b);
                store<C>(pc, c);
                store<C>(pe, e);
            }
        }
    }
}

// Every stage of the pass after the first two.
template <int C>
void shift_rest(double* fft, double* dst, int dst_stride) {
    two_stages<false, C>(fft, 4, 128);
    two_stages<false, C>(fft, 16, 32);
    two_stages<false, C>(fft, 64, 8);
    spectrum_groups<C>(fft);
    inverse_stages<C>(fft, 4);
    inverse_stages<C>(fft, 16);
    inverse_stages<C>(fft, 64);
    inverse_stages<C, true>(fft, 256, dst, dst_stride);
}

// The forward transform's first two stages straight from the pass's input: the history (1280 samples, 640
// complex values) and half of each of the 768 new samples (`fresh`, unit stride), into fft. The operations
// of two_stages(fft, 1, 512) on the input laid out as phasechan lays it out.
template <int C>
[[gnu::always_inline]] inline void first_stages(const double* history, const double* fresh, double* fft) {
    const Rotation<C> r = rotation<C, false>(0), r_low = rotation<C, false>(0), r_high = rotation<C, false>(1);
    // Complex value q of the input: history[2q..] below 640, else 0.5 fresh[2q - 1280..].
    const auto step = [&](int i, Complexes<C> c) {
        Complexes<C> a = load<C>(history + 2 * i), b = load<C>(history + 2 * (i + 256));
        Complexes<C> d = 0.5 * load<C>(fresh + 2 * i + 256);
        butterfly<false, C>(a, c, r);
        butterfly<false, C>(b, d, r);
        butterfly<false, C>(a, b, r_low);
        butterfly<false, C>(c, d, r_high);
        store<C>(fft + 2 * i, a);
        store<C>(fft + 2 * (i + 256), b);
        store<C>(fft + 2 * (i + 512), c);
        store<C>(fft + 2 * (i + 768), d);
    };
    int i = 0;
    for (; i < 128; i += C) step(i, load<C>(history + 2 * (i + 512)));
    for (; i < 256; i += C) step(i, 0.5 * load<C>(fresh + 2 * i - 256));
}

// One pass of the shifter on its 1024 complex inputs, the history (1280 halved samples, moved on by the pass)
// and the pass's 768 new samples, with fft as its work area: the last 768 samples of the filtered signal, 8
// times the inverse transform's output there, go to dst. The input is read in full before any output is
// written, so dst may be the new samples' buffer.
template <int C>
void shift_samples(double* history, const double* fresh, double* fft, double* dst, int dst_stride) {
    first_stages<C>(history, fresh, fft);
    constexpr int kKept = kShifterHistory - kShifterPass;
    std::memmove(history, history + kShifterPass, kKept * sizeof(double));
    for (int j = 0; j < kShifterPass; ++j) history[kKept + j] = 0.5 * fresh[j];
    shift_rest<C>(fft, dst, dst_stride);
}

}  // namespace
}  // namespace ossra::enc
