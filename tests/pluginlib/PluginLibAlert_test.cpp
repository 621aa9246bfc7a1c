/*
 * Checks PluginLib's case-blind string comparisons and its assertion alert. The comparisons run
 * from one table of rows; the alert test records what messageIfNot hands to the platform's alert
 * handler and compares the recorded lines afterwards.
 */
#include "pluginlib/PluginLibAlert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/alert.h"

namespace {

TEST(PluginLibAlert, CaseInsensitiveComparisons) {
    struct Row {
        const char* a;
        const char* b;
        int n;  // -1: _stricmp
        int answer;
    } rows[] = {
        {"Knob", "kNOB", -1, 0},
        {"dial", "dials", -1, -1},
        {"dials", "dial", -1, 1},
        {"abc", "abd", -1, -1},
        {"", "", -1, 0},
        {"Hostname one", "HOSTNAME two", 8, 0},
        {"Hostname one", "HOSTNAME two", 10, -1},
        {"Lum", "Lumvane", 7, -1},
        {"ab", "ab", 7, 0},
        {"x", "y", 0, 0},
        {"\xB0", "a", -1, -1},  // 0xB0 is negative as a signed byte
    };
    for (const Row& row : rows) {
        int answer = row.n < 0 ? PluginLib::_stricmp(row.a, row.b) : PluginLib::_strnicmp(row.a, row.b, row.n);
        // The answers are compared as exactly -1, 0 or 1, so a result that merely has the right
        // sign, such as a difference of characters, would fail.
        EXPECT_EQ(answer, row.answer) << row.a << " / " << row.b << " / " << row.n;
    }
}

TEST(PluginLibAlert, MessageIfNotShowsAlertOneThousandAndOneOnlyWhenFalse) {
    std::vector<std::string> alerts;
    plat::setAlertHandler([&](int16_t id, std::string_view a, std::string_view b) {
        alerts.push_back(std::to_string(id) + "|" + std::string(a) + "|" + std::string(b));
    });
    PluginLib::messageIfNot(true, "never", "shown");
    PluginLib::messageIfNot(false, "Error 21", nullptr);
    PluginLib::messageIfNot(false, "Warning!", "detail");
    // Both texts exceed 255 characters and each is cut separately: 300 becomes 255, and 260
    // becomes 255.
    PluginLib::messageIfNot(false, std::string(300, 'm').c_str(), std::string(260, 'd').c_str());
    // The handler holds a reference to the local vector, so it must be removed before the vector
    // goes away.
    plat::setAlertHandler(nullptr);
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[0], "1001|Error 21|Assertion");
    EXPECT_EQ(alerts[1], "1001|Warning!|detail");
    EXPECT_EQ(alerts[2], "1001|" + std::string(255, 'm') + "|" + std::string(255, 'd'));
}

}  // namespace
