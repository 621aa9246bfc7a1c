/*
 * Checks how version records compare and how a mismatch is reported, by collecting the alerts that
 * checkConsistency raises.
 */
#include "pluginlib/Version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/alert.h"

namespace {

TEST(Version, RecordsCompareAllFourNumbers) {
    EXPECT_TRUE(standardLib::checkVersions(versionInfo::Version(2003, 1, 14, 0)));
    // This version differs from the accepted one in its last number alone, the next in its first
    // alone; either is enough for a refusal.
    EXPECT_FALSE(standardLib::checkVersions(versionInfo::Version(2003, 1, 14, 1)));
    EXPECT_FALSE(standardLib::checkVersions(versionInfo::Version(2002, 1, 14, 0)));
    EXPECT_TRUE(standardLib::libVersion == standardLib::version);
    EXPECT_TRUE(PluginLib::currentVersion == versionInfo::Version(2003, 2, 28, 0));
}

TEST(Version, ConsistencyCheckAlertsTheMismatchingVersion) {
    std::vector<std::string> alerts;
    plat::setAlertHandler([&](int16_t, std::string_view a, std::string_view b) {
        alerts.push_back(std::string(a) + "|" + std::string(b));
    });
    // The library's own version must pass silently, so the single alert expected below comes from
    // the second call.
    PluginLib::checkConsistency(standardLib::version);
    PluginLib::checkConsistency(versionInfo::Version(2003, 1, 14, 1));
    plat::setAlertHandler(nullptr);
    EXPECT_EQ(alerts, std::vector<std::string>{"Please check version: 2003. 1. 14. 1|StandardLib"});
}

}  // namespace
