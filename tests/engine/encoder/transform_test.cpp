// The fast analysis transforms against their direct definition, the FFT against a direct DFT, gain ranges.
#include "engine/encoder/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "engine/common/transform_tables.h"
#include "engine/encoder/fft.h"
#include "tests/engine/encoder/engine_harness.h"

using namespace ossra::enc;
using namespace ossra::enc::test;

namespace {

// Both transforms of one block of coded channel ch, as the driver runs them.
void transform(EncoderState& st, const std::vector<double>& x, int b, int ch, int blksw) {
    std::copy(x.begin(), x.end(), st.filtbuf[ch]);
    // Only full-bandwidth channels carry a block-switch flag, so for the LFE channel the blksw
    // argument is ignored and nothing is written.
    if (ch < kMaxFbw) st.blksw[b][ch] = static_cast<int16_t>(blksw);
    // The overlap lives in st, so calls for one channel must come in signal order, since each
    // result depends on the block before.
    transform_block(st, b, ch);
}

// The table holds the rising half only. The falling half reads it backwards: n = 256 takes
// window[255] and n = 511 takes window[0].
double w512(int n) { return n < 256 ? ossra::common::window[n] : ossra::common::window[511 - n]; }
double theta(int n, int k, int m) { return 2 * M_PI * (2 * n + 1) * (2 * k + 1) / (4.0 * m); }

// The direct sums over the previous and the current block.
struct Direct {
    // Cosine sums go to tc, sine sums to tci. Both hold 256 values for either block type, because
    // two short transforms of 128 coefficients share the space of one long one.
    std::vector<double> tc = std::vector<double>(256), tci = std::vector<double>(256);
};

Direct direct(const std::vector<double>& prev, const std::vector<double>& cur, bool short_blocks) {
    std::vector<double> y(512);
    for (int n = 0; n < 512; ++n) y[n] = (n < 256 ? prev[n] : cur[n - 256]) * w512(n);
    Direct d;
    if (!short_blocks) {
        for (int k = 0; k < 256; ++k) {
            double c = 0, s = 0;
            for (int n = 0; n < 512; ++n) {
                // The added phase depends on the transform: none for the first short one,
                // pi(2k+1)/4 for the long one, pi(2k+1)/2 for the second short one.
                const double a = theta(n, k, 512) + M_PI * (2 * k + 1) / 4;
                c += y[n] * std::cos(a);
                s += y[n] * std::sin(a);
            }
            d.tc[k] = -c / 128;
            d.tci[k] = -s / 128;
        }
        return d;
    }
    // A switched block splits the same 512 windowed samples into halves, each with its own
    // 256-point transform. The shorter sums are divided by 64 instead of 128.
    for (int k = 0; k < 128; ++k) {
        double cu = 0, cv = 0, su = 0, sv = 0;
        for (int n = 0; n < 256; ++n) {
            const double a = theta(n, k, 256), b = a + M_PI * (2 * k + 1) / 2;
            cu += y[n] * std::cos(a);
            cv += y[256 + n] * std::cos(b);
            su += y[n] * std::sin(a);
            sv += y[256 + n] * std::sin(b);
        }
        d.tc[2 * k] = -cu / 64;
        d.tc[2 * k + 1] = -cv / 64;
        // The sine sums interleave the other way round from the cosine sums: the first half lands
        // on odd indices here, but on even ones in tc.
        d.tci[2 * k + 1] = -su / 64;
        d.tci[2 * k] = -sv / 64;
    }
    return d;
}

std::vector<double> noise_block(uint32_t seed) {
    std::vector<double> x(kBlockSamples);
    fill_noise(x, 0.5, seed);
    return x;
}

}  // namespace

TEST(Transform, MatchesTheDirectDefinition) {
    EngineHarness h(2, 0, 0, 192);
    h.encode();  // clears the overlap
    EncoderState& st = h.st;
    const std::vector<double> zeros(kBlockSamples, 0.0);
    std::vector<double> impulse(kBlockSamples, 0.0);
    impulse[77] = 0.8;
    // One step per block, b indexing both. The order covers long after long, long to short, short
    // after short, and short back to long.
    struct Step {
        std::vector<double> x;
        int blksw;
    } steps[] = {
        {zeros, 0}, {impulse, 0}, {noise_block(1), 0}, {noise_block(2), 1}, {noise_block(3), 1}, {noise_block(4), 0},
    };
    // Silence stands for the cleared overlap, so the first direct sum sees the same history as the
    // encoder.
    std::vector<double> prev = zeros;
    for (int b = 0; b < kBlocks; ++b) {
        SCOPED_TRACE("block " + std::to_string(b));
        transform(st, steps[b].x, b, 1, steps[b].blksw);
        const Direct d = direct(prev, steps[b].x, steps[b].blksw);
        for (int k = 0; k < 256; ++k) {
            ASSERT_NEAR(st.tc[b][1][k], d.tc[k], 1e-13) << k;
            ASSERT_NEAR(st.tci[b][1][k], d.tci[k], 1e-13) << k;
        }
        prev = steps[b].x;
    }
    // Silence after silence is exactly zero.
    for (int k = 0; k < 256; ++k) EXPECT_EQ(st.tc[0][1][k], 0.0);
}

TEST(Transform, LfeKeepsSevenLongCoefficients) {
    EngineHarness h(7, 1, 0, 448);
    h.encode();
    EncoderState& st = h.st;
    const auto a = noise_block(5), b = noise_block(6);
    // This call only fills the overlap with a. The check is on block 1, whose 512 samples are a
    // followed by b.
    transform(st, a, 0, 5, 0);
    transform(st, b, 1, 5, 0);
    const Direct d = direct(a, b, false);
    for (int k = 0; k < kLfeBins; ++k) {
        EXPECT_NEAR(st.lfetc[1][k], d.tc[k], 1e-13) << k;
        EXPECT_NEAR(st.lfetci[1][k], d.tci[k], 1e-13) << k;
    }
}

TEST(Transform, FftIsTheDftOverN) {
    for (int n : {64, 128, 1024}) {
        std::vector<double> data(2 * n);
        fill_noise(data, 1.0, n);
        // The transforms work in place on interleaved real and imaginary parts, so the input is
        // kept for the direct sum and the round trip.
        const std::vector<double> input = data;
        fft_nr(data.data(), n);
        // fft_nr leaves its bins in bit-reversed order; without this step data[2 * k] would not be
        // bin k.
        bitrev(data.data(), n);
        std::vector<double> back = data;
        ifft_nr(back.data(), n);
        bitrev(back.data(), n);
        // The direct sum costs n steps per bin, so 32 evenly spaced bins are checked: every 2nd
        // for n = 64, every 32nd for n = 1024.
        for (int k = 0; k < n; k += n / 32) {
            std::complex<double> sum = 0;
            for (int i = 0; i < n; ++i)
                sum += std::complex<double>(input[2 * i], input[2 * i + 1]) * std::polar(1.0, -2 * M_PI * i * k / n);
            EXPECT_NEAR(data[2 * k], sum.real() / n, 1e-12) << n << " " << k;
            EXPECT_NEAR(data[2 * k + 1], sum.imag() / n, 1e-12) << n << " " << k;
        }
        // The unscaled inverse undoes the scaled forward transform.
        for (int i = 0; i < 2 * n; ++i) ASSERT_NEAR(back[i], input[i], 1e-12) << n << " " << i;
    }
    std::vector<double> big(2 * 2048, 0.25);
    // No bitrev is needed between the two calls: a constant has only bin 0, which bit reversal
    // leaves in place. Sums of 0.25 and division by 2048 are exact in binary, so equality can be
    // demanded.
    fft_nr(big.data(), 2048);
    ifft_nr(big.data(), 2048);
    bitrev(big.data(), 2048);
    for (double v : big) ASSERT_EQ(v, 0.25);
}

TEST(Transform, AvxFftGivesTheSameBits) {
    if (!__builtin_cpu_supports("avx")) GTEST_SKIP() << "no AVX here";
    for (int n : {64, 128, 256}) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            std::vector<double> plain(2 * n);
            // Odd seeds use ordinary amplitudes. Even seeds go down to 1e-300, near the smallest
            // normal double of about 2.2e-308, where different handling of tiny values would show.
            fill_noise(plain, seed % 2 ? 1.0 : 1e-300, seed);
            std::vector<double> wide = plain;
            fft_nr(plain.data(), n);
            fft_nr_avx(wide.data(), n);
            // Comparing bytes also tells -0.0 from 0.0, which == would not. Both outputs are still
            // in the order the transforms leave, so that order must agree too.
            ASSERT_EQ(std::memcmp(plain.data(), wide.data(), plain.size() * sizeof(double)), 0) << n << " " << seed;
        }
    }
}

TEST(Transform, GainRangeFromThePeak) {
    EngineHarness h(2, 0, 0, 192);
    // Each halving of the peak raises the code by one, up to 3. A peak exactly on a limit belongs
    // to the lower code: 0.125 gives 1, while 0.1 gives 2.
    const struct {
        double peak;
        int code;
    } cases[] = {{0.3, 0}, {0.25, 0}, {0.2, 1}, {0.125, 1}, {0.1, 2}, {0.0625, 2}, {0.01, 3}, {0.0, 3}, {0.9, 0}};
    for (const auto& c : cases) {
        h.st.maxpcm[2][1] = c.peak;
        calcgainrng(h.st, 2, 1);
        EXPECT_EQ(h.st.gainrng[2][1], c.code) << c.peak;
    }
}
