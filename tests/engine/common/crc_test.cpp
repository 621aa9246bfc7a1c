#include "engine/common/crc.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace ossra::common;

namespace {

// Plain polynomial division, bit by bit, no table: the remainder of the words read as one polynomial.
uint16_t crc_bitwise(const std::vector<uint16_t>& words, uint16_t start) {
    uint32_t r = start;
    for (uint16_t w : words) {
        for (int bit = 15; bit >= 0; --bit) {
            r = (r << 1) | ((w >> bit) & 1);
            if (r & 0x10000) r ^= 0x18005;
        }
    }
    return static_cast<uint16_t>(r);
}

}  // namespace

TEST(Crc, TableMatchesBitwiseDivision) {
    std::mt19937 rng(7);
    for (int n : {0, 1, 2, 5, 97, 1919}) {
        std::vector<uint16_t> words(n);
        for (auto& w : words) w = static_cast<uint16_t>(rng());
        const uint16_t start = static_cast<uint16_t>(rng());
        EXPECT_EQ(crc_f(words.data(), n, start), crc_bitwise(words, start)) << n;
    }
    EXPECT_EQ(crctab_f[1], 0x8005);
    EXPECT_EQ(crctab_r[0x80], 0xC002);
}

TEST(Crc, BackwardCrcMakesTheRunCheckToZero) {
    std::mt19937 rng(11);
    for (int n : {2, 3, 40, 719, 1199}) {
        std::vector<uint16_t> words(n);
        for (auto& w : words) w = static_cast<uint16_t>(rng());
        words[0] = crc_r(words.data(), n);
        EXPECT_EQ(crc_bitwise(words, 0), 0) << n;
        // A zero remainder carried into a second run leaves that run's result unchanged.
        const uint16_t tail[] = {0x1234, 0xABCD};
        EXPECT_EQ(crc_f(tail, 2, crc_f(words.data(), n)), crc_f(tail, 2));
    }
}
