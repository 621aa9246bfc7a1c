/*
 * Holds the layout lists from both language modes against one fixed list of sizes and offsets.
 */
#include <gtest/gtest.h>

#include <vector>

std::vector<size_t> abiLayoutCxx17();
std::vector<size_t> abiLayoutCxx20();

TEST(Abi, SameLayoutsInCxx17AndCxx20) {
    std::vector<size_t> expected = {192, 8, 56, 64, 96, 112, 120, 128, 8, 8, 40, 32, 112, 88, 76, 0x48797850};
    EXPECT_EQ(abiLayoutCxx17(), expected);
    EXPECT_EQ(abiLayoutCxx20(), expected);
}
