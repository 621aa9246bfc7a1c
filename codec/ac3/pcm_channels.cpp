#include "codec/ac3/pcm_channels.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

namespace pcm {

namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;
constexpr int32_t kRun = 256;  // sample frames converted per channel before they are interleaved

// The channel count fixed, so that the loops over samples run with a known stride.
template <int32_t Channels>
void toChannelsOf(const int16_t* samples, int32_t frames, float* const* out) {
    float* channel[Channels];
    std::copy_n(out, Channels, channel);
    for (int32_t t = 0; t < frames; ++t)
        for (int32_t c = 0; c < Channels; ++c) channel[c][t] = float(samples[t * Channels + c]) * kSampleScale;
}

// clip of four floats. Inside full scale the same float operations as clip; 1.0 and -1.0 give there what
// clip answers for them (32767, -32767); beyond, the value is held at full scale and -32768 takes one step
// more.
inline __m128i clipFour(const float* from) {
    const __m128 x = _mm_loadu_ps(from);
    const __m128 held = _mm_min_ps(_mm_max_ps(x, _mm_set1_ps(-1.0f)), _mm_set1_ps(1.0f));  // NaN: -1
    const __m128 half = _mm_or_ps(_mm_and_ps(held, _mm_set1_ps(-0.0f)), _mm_set1_ps(0.5f));
    __m128i r = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(held, _mm_set1_ps(32767.0f)), half));
    r = _mm_add_epi32(r, _mm_castps_si128(_mm_cmplt_ps(x, _mm_set1_ps(-1.0f))));
    return _mm_and_si128(r, _mm_castps_si128(_mm_cmpord_ps(x, x)));
}

// Frames t to t + 3 of six rows, interleaved into 48 bytes at out. With each frame's first two samples
// as A, the next two as B and the last two as C (32 bits each): A0 B0 C0 A1 | B1 C1 A2 B2 | C2 A3 B3 C3.
inline void interleaveFourOfSix(const int16_t (*rows)[kRun], int32_t t, int16_t* out) {
    const auto four = [&](int p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&rows[p][t])); };
    const __m128i a = _mm_unpacklo_epi16(four(0), four(1));  // A0 A1 A2 A3
    const __m128i b = _mm_unpacklo_epi16(four(2), four(3));
    const __m128i c = _mm_unpacklo_epi16(four(4), four(5));
    const __m128i ab = _mm_unpacklo_epi32(a, b);                                           // A0 B0 A1 B1
    const __m128i ab_high = _mm_unpackhi_epi32(a, b);                                      // A2 B2 A3 B3
    const __m128i ca = _mm_unpacklo_epi32(c, _mm_srli_si128(a, 4));                        // C0 A1 ..
    const __m128i bc = _mm_unpacklo_epi32(_mm_srli_si128(b, 4), _mm_srli_si128(c, 4));     // B1 C1 ..
    const __m128i ca3 = _mm_unpacklo_epi32(_mm_srli_si128(c, 8), _mm_srli_si128(a, 12));   // C2 A3 ..
    const __m128i bc3 = _mm_unpacklo_epi32(_mm_srli_si128(b, 12), _mm_srli_si128(c, 12));  // B3 C3 ..
    __m128i* to = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(to, _mm_unpacklo_epi64(ab, ca));
    _mm_storeu_si128(to + 1, _mm_unpacklo_epi64(bc, ab_high));
    _mm_storeu_si128(to + 2, _mm_unpacklo_epi64(ca3, bc3));
}

// One run of at most kRun frames: each channel clipped into its own row, then the rows interleaved.
template <int32_t Channels>
void fromChannelsOf(const float* const* sources, int32_t frames, int16_t* samples) {
    alignas(16) int16_t rows[Channels][kRun];
    for (int32_t first = 0; first < frames; first += kRun) {
        const int32_t n = std::min(kRun, frames - first);
        for (int32_t p = 0; p < Channels; ++p) {
            const float* source = sources[p];
            int32_t t = 0;
            if (source) {
                source += first;
                for (; t + 8 <= n; t += 8) {
                    const __m128i eight = _mm_packs_epi32(clipFour(source + t), clipFour(source + t + 4));
                    _mm_store_si128(reinterpret_cast<__m128i*>(&rows[p][t]), eight);
                }
                for (; t < n; ++t) rows[p][t] = clip(source[t]);
            } else {
                std::fill_n(rows[p], n, int16_t(0));
            }
        }
        int16_t* out = samples + size_t(first) * Channels;
        int32_t t = 0;
        if constexpr (Channels == 6)
            for (; t + 4 <= n; t += 4) interleaveFourOfSix(rows, t, out + t * Channels);
        for (; t < n; ++t)
            for (int32_t p = 0; p < Channels; ++p) out[t * Channels + p] = rows[p][t];
    }
}

template <template <int32_t> class Op, class... Args>
void withChannels(int32_t channels, Args... args) {
    switch (channels) {
        case 1: Op<1>::run(args...); break;
        case 2: Op<2>::run(args...); break;
        case 3: Op<3>::run(args...); break;
        case 4: Op<4>::run(args...); break;
        case 5: Op<5>::run(args...); break;
        case 6: Op<6>::run(args...); break;
        case 7: Op<7>::run(args...); break;
        case 8: Op<8>::run(args...); break;
        default: break;
    }
}

template <int32_t Channels>
struct ToChannels {
    static void run(const int16_t* samples, int32_t frames, float* const* out) {
        toChannelsOf<Channels>(samples, frames, out);
    }
};

template <int32_t Channels>
struct FromChannels {
    static void run(const float* const* sources, int32_t frames, int16_t* samples) {
        fromChannelsOf<Channels>(sources, frames, samples);
    }
};

}  // namespace

void toChannels(const int16_t* samples, int32_t frames, int32_t channels, float* const* out) {
    withChannels<ToChannels>(channels, samples, frames, out);
}

int16_t clip(float x) {
    if (std::isnan(x)) return 0;
    if (x >= 1.0f) return 32767;
    if (x < -1.0f) return -32768;
    return int16_t(int32_t(x * 32767.0f + std::copysign(0.5f, x)));
}

void fromChannels(const float* const* sources, int32_t frames, int32_t channels, int16_t* samples) {
    withChannels<FromChannels>(channels, sources, frames, samples);
}

}  // namespace pcm
