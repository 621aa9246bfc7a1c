// Colours and font sizes as descriptions write them, and numbers as text without the locale.
#include "pluginlib/PluginLibGui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(PluginLibGui, ColourTexts) {
    // Four distinct non-zero bytes tell a returned fallback from a colour that was parsed as
    // zeros: an empty or null text gives the fallback, while "red" gives 0, 0, 0, 0.
    const CColor fallback{1, 2, 3, 4};
    struct Case {
        const char* text;
        CColor expected;
    };
    const Case cases[] = {
        {"", fallback},
        {nullptr, fallback},
        {"255,0,0,0", {255, 0, 0, 0}},
        {"300,0,0,0", {44, 0, 0, 0}},  // cut to a byte
        {"-1,256,511,128", {255, 0, 255, 128}},
        {"10, 20, 30,40", {10, 20, 30, 40}},  // blanks before a number, as "%d" skips them
        {"1,2,3", {1, 2, 3, 0}},              // the missing numbers are 0
        {"7", {7, 0, 0, 0}},
        {"10 ,20,30,40", {10, 0, 0, 0}},  // the comma must follow the number
        {"red", {0, 0, 0, 0}},
        {"1,2,x,4", {1, 2, 0, 0}},
        {"99999999999999999999999,5,5,5", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        const CColor got = PluginLib::chooseColor(c.text, fallback);
        EXPECT_EQ(got.red, c.expected.red);
        EXPECT_EQ(got.green, c.expected.green);
        EXPECT_EQ(got.blue, c.expected.blue);
        EXPECT_EQ(got.alpha, c.expected.alpha);
    }
}

TEST(PluginLibGui, FontOfSize) {
    // Each pair is a size and its font. Only 12, 18, 14 and 10 have one of their own here; the
    // other sizes, zero and negative included, share 5.
    const int sizes[][2] = {{12, 0}, {18, 1}, {14, 2}, {10, 4}, {9, 5}, {11, 5}, {0, 5}, {-12, 5}};
    for (auto& s : sizes) EXPECT_EQ(PluginLib::getFontOfSize(s[0]), s[1]) << s[0];
}

TEST(PluginLibGui, NumbersReadAsTheCLocaleReadsThemWithACommaForThePoint) {
    struct Case {
        const char* text;
        bool read;
        float number;
    };
    const Case cases[] = {
        {"3,5", true, 3.5f}, {"3.5", true, 3.5f},   {"  -2,25 dB", true, -2.25f},
        {"+4", true, 4.0f},  {"1e2", true, 100.0f}, {",5", true, 0.5f},
        {"abc", false, 0},   {"", false, 0},        {"-", false, 0},
        {"+-1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The odd starting value shows whether a failed read leaves the output alone, as the check
        // two lines below demands.
        float number = -99;
        EXPECT_EQ(PluginLib::readNumber(c.text, number), c.read);
        EXPECT_FLOAT_EQ(number, c.read ? c.number : -99);
        // The C library in the C locale agrees on every number it reads.
        std::string dotted(c.text);
        // In the C locale sscanf stops at a comma and would read "3,5" as 3, so the point is put
        // back before the library is asked.
        for (char& ch : dotted)
            if (ch == ',') ch = '.';
        float library = -99;
        if (std::sscanf(dotted.c_str(), "%f", &library) == 1 && c.read) {
            EXPECT_FLOAT_EQ(number, library);
        }
    }
    float untouched = 7;
    EXPECT_FALSE(PluginLib::readNumber(nullptr, untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(PluginLibGui, NumbersWrittenAsTheCLocaleWritesThem) {
    struct Case {
        float value;
        int width, decimals;
    };
    // The width is a minimum that pads on the left and doesn't cut: 5 with width 6 and 2 decimals
    // gives two blanks and "5.00", while -3.14159 with width 2 still gives "-3.14".
    const Case cases[] = {{0.5f, 2, 2}, {70, 0, 1}, {-3.14159f, 2, 2}, {5, 6, 2}, {1234567.0f, 2, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        char ours[64], library[64];
        PluginLib::writeNumber(c.value, c.width, c.decimals, ours, sizeof ours);
        std::snprintf(library, sizeof library, "%*.*f", c.width, c.decimals, double(c.value));
        EXPECT_STREQ(ours, library);
    }
    // Five bytes leave room for four characters and the terminator, so "123.46" ends after the
    // point.
    char small[5];
    PluginLib::writeNumber(123.456f, 0, 2, small, sizeof small);
    EXPECT_STREQ(small, "123.");  // cut to the buffer
}

}  // namespace
