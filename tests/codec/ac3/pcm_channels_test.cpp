// The sample conversions between the host's interleaved 16-bit samples and the plug-ins' float channels:
// every channel count, runs longer than one conversion run and not a multiple of the vector width, and
// the float-to-16-bit rule against the single-sample clip on edges and a sweep of every kind of float.
#include "codec/ac3/pcm_channels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kFrames = 600;

TEST(PcmChannels, SixteenBitSamplesBecomeExactFloats) {
    for (int32_t channels = 1; channels <= 8; ++channels) {
        SCOPED_TRACE(channels);
        std::vector<int16_t> samples(size_t(kFrames * channels));
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i * 2654435761u >> 16);
        samples[0] = -32768;
        samples[1 % samples.size()] = 32767;
        std::vector<std::vector<float>> rows(size_t(channels), std::vector<float>(kFrames, -9.0f));
        std::vector<float*> out;
        for (auto& row : rows) out.push_back(row.data());
        pcm::toChannels(samples.data(), kFrames, channels, out.data());
        for (int32_t t = 0; t < kFrames; ++t)
            for (int32_t c = 0; c < channels; ++c)
                ASSERT_EQ(rows[size_t(c)][size_t(t)], std::ldexp(float(samples[size_t(t * channels + c)]), -15))
                    << t << " " << c;
    }
}

TEST(PcmChannels, FloatsBecomeClippedInterleavedSamples) {
    // Edges of full scale, zeros, NaN and infinities first, then floats of every exponent and sign.
    std::vector<float> values = {1.0f,
                                 -1.0f,
                                 std::nextafter(1.0f, 0.0f),
                                 std::nextafter(-1.0f, 0.0f),
                                 std::nextafter(1.0f, 2.0f),
                                 std::nextafter(-1.0f, -2.0f),
                                 0.0f,
                                 -0.0f,
                                 0.5f / 32767,
                                 -0.5f / 32767,
                                 1.5f / 32767,
                                 -1.5f / 32767,
                                 std::numeric_limits<float>::quiet_NaN(),
                                 -std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 0x10001u)
        values.push_back(std::bit_cast<float>(uint32_t(bits)));
    for (int32_t channels = 1; channels <= 8; ++channels) {
        SCOPED_TRACE(channels);
        const int32_t frames = int32_t(values.size()) / channels;
        std::vector<std::vector<float>> rows(size_t(channels), std::vector<float>(size_t(frames), 0.0f));
        std::vector<const float*> sources;
        for (int32_t c = 0; c < channels; ++c) {
            for (int32_t t = 0; t < frames; ++t) rows[size_t(c)][size_t(t)] = values[size_t(t * channels + c)];
            sources.push_back(rows[size_t(c)].data());
        }
        if (channels > 2) sources[1] = nullptr;  // a position no output feeds
        std::vector<int16_t> samples(size_t(frames * channels), 12345);
        pcm::fromChannels(sources.data(), frames, channels, samples.data());
        for (int32_t t = 0; t < frames; ++t) {
            for (int32_t c = 0; c < channels; ++c) {
                const float x = rows[size_t(c)][size_t(t)];
                const int16_t expected = sources[size_t(c)] ? pcm::clip(x) : int16_t(0);
                ASSERT_EQ(samples[size_t(t * channels + c)], expected) << x << " at " << t << " " << c;
            }
        }
    }
}

}  // namespace
