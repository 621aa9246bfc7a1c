// The fast inverse transform, window and overlap against the A/52 equations evaluated directly (a plain DFT
// instead of the FFT), for 512-sample blocks and for pairs of 256-sample blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <random>

#include "engine/common/transform_tables.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {
namespace {

using cd = std::complex<double>;
constexpr int N = 512;
const double pi = std::numbers::pi;

// y of the standard's step 4 for a transform of `size` points (N for long, N/2 for short blocks).
std::vector<cd> a52_post_multiply(const std::vector<double>& X, int size) {
    const int quarter = size / 4;
    std::vector<cd> Z(quarter), y(quarter);
    const auto twiddle = [&](int k) {
        return cd(-std::cos(2 * pi * (8 * k + 1) / (8.0 * size)), -std::sin(2 * pi * (8 * k + 1) / (8.0 * size)));
    };
    for (int k = 0; k < quarter; ++k) Z[k] = cd(X[size / 2 - 2 * k - 1], X[2 * k]) * twiddle(k);
    for (int n = 0; n < quarter; ++n) {
        cd z = 0;
        for (int k = 0; k < quarter; ++k) z += Z[k] * std::polar(1.0, 8 * pi * k * n / size);
        y[n] = z * twiddle(n);
    }
    return y;
}

// The windowed 512 samples x[n] of one block from its 256 coefficients.
std::vector<double> a52_windowed(const std::vector<double>& coefs, bool short_blocks) {
    const double* w = common::window;
    std::vector<double> x(N);
    if (!short_blocks) {
        const std::vector<cd> y = a52_post_multiply(coefs, N);
        for (int n = 0; n < N / 8; ++n) {
            x[2 * n] = -y[N / 8 + n].imag() * w[2 * n];
            x[2 * n + 1] = y[N / 8 - n - 1].real() * w[2 * n + 1];
            x[N / 4 + 2 * n] = -y[n].real() * w[N / 4 + 2 * n];
            x[N / 4 + 2 * n + 1] = y[N / 4 - n - 1].imag() * w[N / 4 + 2 * n + 1];
            x[N / 2 + 2 * n] = -y[N / 8 + n].real() * w[N / 2 - 2 * n - 1];
            x[N / 2 + 2 * n + 1] = y[N / 8 - n - 1].imag() * w[N / 2 - 2 * n - 2];
            x[3 * N / 4 + 2 * n] = y[n].imag() * w[N / 4 - 2 * n - 1];
            x[3 * N / 4 + 2 * n + 1] = -y[N / 4 - n - 1].real() * w[N / 4 - 2 * n - 2];
        }
        return x;
    }
    std::vector<double> X1(N / 4), X2(N / 4);
    for (int k = 0; k < N / 4; ++k) {
        X1[k] = coefs[2 * k];
        X2[k] = coefs[2 * k + 1];
    }
    const std::vector<cd> y1 = a52_post_multiply(X1, N / 2), y2 = a52_post_multiply(X2, N / 2);
    for (int n = 0; n < N / 8; ++n) {
        x[2 * n] = -y1[n].imag() * w[2 * n];
        x[2 * n + 1] = y1[N / 8 - n - 1].real() * w[2 * n + 1];
        x[N / 4 + 2 * n] = -y1[n].real() * w[N / 4 + 2 * n];
        x[N / 4 + 2 * n + 1] = y1[N / 8 - n - 1].imag() * w[N / 4 + 2 * n + 1];
        x[N / 2 + 2 * n] = -y2[n].real() * w[N / 2 - 2 * n - 1];
        x[N / 2 + 2 * n + 1] = y2[N / 8 - n - 1].imag() * w[N / 2 - 2 * n - 2];
        x[3 * N / 4 + 2 * n] = y2[n].imag() * w[N / 4 - 2 * n - 1];
        x[3 * N / 4 + 2 * n + 1] = -y2[N / 8 - n - 1].real() * w[N / 4 - 2 * n - 2];
    }
    return x;
}

// Three blocks of random coefficients with the given block switches through the engine and through the
// equations: each output sample is 2 (x[n] + the previous block's x[256 + n]).
void check_blocks(std::vector<int> blksw) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coef(-0.002, 0.002);
    auto st = make_dec_state();
    st->outmod = 1;
    st->outnchans = 1;
    double out[256];
    st->pcmbufptr[1] = out;
    st->pcmbufoff[1] = 1;
    std::vector<double> delay(256, 0.0);
    for (int sw : blksw) {
        std::vector<double> X(256);
        for (double& v : X) v = coef(rng);
        std::copy(X.begin(), X.end(), st->dnmix_buf[0]);
        inverse_transform(st->dnmix_buf[0], sw);
        window_d(*st);
        const std::vector<double> x = a52_windowed(X, sw);
        for (int n = 0; n < 256; ++n) {
            ASSERT_NEAR(out[n], 2 * (x[n] + delay[n]), 1e-12) << "blksw " << sw << " sample " << n;
            delay[n] = x[256 + n];
        }
    }
}

TEST(InverseTransform, ChannelsSideBySideGiveEachChannelsOwnBits) {
    // Up to six channels, long and short blocks mixed: whether their long blocks share registers by two or
    // by four (AVX), each channel comes out exactly as transformed alone.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coef(-0.5, 0.5);
    for (const bool avx : {false, true}) {
        if (avx && !__builtin_cpu_supports("avx")) continue;
        for (int count = 1; count <= 6; ++count) {
            for (int shorts = 0; shorts < 4; ++shorts) {
                double rows[6][256], alone[6][256];
                double* tcs[6];
                int blksw[6];
                for (int c = 0; c < count; ++c) {
                    for (double& v : rows[c]) v = coef(rng);
                    std::copy(std::begin(rows[c]), std::end(rows[c]), alone[c]);
                    blksw[c] = (shorts >> (c % 2)) & 1 && c < 2;
                    tcs[c] = rows[c];
                    inverse_transform(alone[c], blksw[c]);
                }
                inverse_transforms(tcs, blksw, count, avx);
                for (int c = 0; c < count; ++c)
                    ASSERT_EQ(std::memcmp(rows[c], alone[c], sizeof rows[c]), 0)
                        << (avx ? "AVX" : "SSE2") << " count " << count << " channel " << c;
            }
        }
    }
}

TEST(InverseTransform, WindowGivesTheSameBitsTwoOrFourSamplesToARegister) {
    if (!__builtin_cpu_supports("avx")) GTEST_SKIP() << "no AVX";
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> value(-1.2, 1.2);  // some beyond full scale, to be limited
    double out[2][256];
    DecStatePtr states[2] = {make_dec_state(), make_dec_state()};
    for (int block = 0; block < 3; ++block) {
        double mix[256];
        for (double& v : mix) v = value(rng);
        for (int k = 0; k < 2; ++k) {
            DecState& st = *states[k];
            st.avx = k == 1;
            st.outmod = 1;
            st.outnchans = 1;
            st.pcmbufptr[1] = out[k];
            st.pcmbufoff[1] = 1;
            std::copy(std::begin(mix), std::end(mix), st.dnmix_buf[0]);
            window_d(st);
        }
        ASSERT_EQ(std::memcmp(out[0], out[1], sizeof out[0]), 0) << "block " << block;
        ASSERT_EQ(std::memcmp(states[0]->delay_buf[0], states[1]->delay_buf[0], sizeof states[0]->delay_buf[0]), 0);
    }
}

TEST(InverseTransform, LongBlocksFollowTheStandardsEquations) { check_blocks({0, 0, 0}); }
TEST(InverseTransform, ShortBlocksFollowTheStandardsEquations) { check_blocks({1, 1, 1}); }
TEST(InverseTransform, SwitchingBetweenBlockLengthsOverlapsRight) { check_blocks({0, 1, 0, 1, 1, 0}); }

}  // namespace
}  // namespace ossra::dec
