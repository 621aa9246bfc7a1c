/*
 * Checks the text an alert writes to stderr under the default handler, and that an installed
 * handler takes both texts in its place. Each test ends with the default handler in force, which
 * the second test also expects at its start.
 */
#include "platform/alert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Alert, DefaultHandlerWritesOneLineToStderr) {
    testing::internal::CaptureStderr();
    // The line break turns into a space, and with the spaces on either side of it the expected
    // line has three.
    plat::stopAlert(1001, "m_nHyxParameters not set. \n Please set it", "Warning!");
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "alert 1001: m_nHyxParameters not set.   Please set it [Warning!]\n");
}

TEST(Alert, InstalledHandlerReceivesBothTextsUntilReplaced) {
    std::vector<std::string> seen;
    plat::AlertHandler previous = plat::setAlertHandler([&](int16_t id, std::string_view a, std::string_view b) {
        seen.push_back(std::to_string(id) + "|" + std::string(a) + "|" + std::string(b));
    });
    EXPECT_FALSE(previous);  // the default was installed
    plat::stopAlert(1001, "Please check version: 1", "StandardLib");
    plat::AlertHandler mine = plat::setAlertHandler(nullptr);
    EXPECT_TRUE(mine);

    testing::internal::CaptureStderr();
    // An empty second text leaves out the bracketed part altogether.
    plat::stopAlert(7, "after", "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "alert 7: after\n");
    EXPECT_EQ(seen, std::vector<std::string>{"1001|Please check version: 1|StandardLib"});
}

}  // namespace
