// Time code of the time-stamp headers against a plainly correct oracle: labels stepped one by one with the
// SMPTE rules (drop frame skips frames 00 and 01 of each minute not divisible by ten) and, for each AC-3
// frame, the first time-code frame at or after it found by search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plugins/encoder/TimeCode.h"

using namespace ossra_encoder;

namespace {

struct Label {
    int h = 0, m = 0, s = 0, f = 0;
    bool operator==(const Label&) const = default;
};

Label step(Label l, int perSecond, bool drop) {
    if (++l.f < perSecond) return l;
    l.f = 0;
    if (++l.s < 60) return l;
    l.s = 0;
    if (++l.m == 60) {
        l.m = 0;
        if (++l.h == 24) l.h = 0;
    }
    if (drop && l.m % 10 != 0) l.f = 2;
    return l;
}

Label of(const TimeCodeLabel& t) { return {t.hours, t.minutes, t.seconds, t.frames}; }

std::ostream& operator<<(std::ostream& o, const Label& l) { return o << l.h << ":" << l.m << ":" << l.s << ":" << l.f; }

struct Rate {
    int hostCode;
    long double fps;
    int perSecond;
    bool drop, rounded;
};
const Rate kRates[] = {{0, 24, 24, false, false}, {1, 25, 25, false, false},   {2, 29.97L, 30, false, true},
                       {3, 30, 30, false, false}, {4, 29.97L, 30, true, true}, {5, 30, 30, true, true}};

// Label of an origin in seconds, stepped from midnight.
Label originLabel(const Rate& r, float seconds) {
    const double s = seconds;
    long count;
    if (r.rounded) {
        count = static_cast<long>(s * static_cast<double>(r.fps) + 0.5);
    } else {
        const long whole = static_cast<long>(s);
        count = whole * r.perSecond + static_cast<long>((s - whole) * static_cast<double>(r.fps) + 0.5);
    }
    Label l;
    for (long i = 0; i < count; ++i) l = step(l, r.perSecond, r.drop);
    return l;
}

}  // namespace

TEST(TimeCode, EveryHeaderNamesTheNextTimeCodeFrame) {
    for (const Rate& r : kRates) {
        // From midnight, from just before a minute that drops frames, and across the end of the day (origins
        // are accepted up to 23:59:59;29 in drop-frame counting at the rate).
        const float lateOrigin = static_cast<float>(std::min(86395.0, 2589300 / static_cast<double>(r.fps)));
        for (float origin : {0.0f, 59.5f, lateOrigin}) {
            for (int rate : {48000, 44100, 32000}) {
                TimeCode tc(rate);
                tc.setRate(r.hostCode);
                tc.setOrigin(origin);
                Label label = originLabel(r, origin);
                long k = 0;
                for (long i = 0; i < 3000; ++i) {
                    const long double frameTime = static_cast<long double>(i) * 1536 / rate;
                    while (k / r.fps < frameTime - 1e-12L) {
                        ++k;
                        label = step(label, r.perSecond, r.drop);
                    }
                    ASSERT_EQ(of(tc.label()), label) << "code " << r.hostCode << " origin " << origin << " frame " << i;
                    const long offset = static_cast<long>(std::floor((k / r.fps - frameTime) * rate + 0.5L + 1e-9L));
                    ASSERT_EQ(tc.sampleOffset(), offset) << "code " << r.hostCode << " frame " << i;
                    tc.advance();
                }
            }
        }
    }
}

TEST(TimeCode, OriginLabels) {
    const struct {
        int hostCode;
        float seconds;
        Label label;
        int16_t rateCode;
    } cases[] = {
        {1, 3661.5f, {1, 1, 1, 13}, 12},
        {4, 60.06f, {0, 1, 0, 2}, 16},                             // frame count 1800: first label of minute 1
        {2, static_cast<float>(108000 / 29.97), {1, 0, 0, 0}, 0},  // 29.97 non-drop: count 108000 is one hour
        {0, 1.99f, {0, 0, 2, 0}, 8},                               // the fraction rounds up into the next second
        {3, 90000.0f, {0, 0, 0, 0}, 20},                           // beyond the last label of the day: 0
        {4, std::nanf(""), {0, 0, 0, 0}, 16},
        {7, 10.0f, {0, 0, 10, 0}, 20},  // unknown host code: 30 frames per second
    };
    for (const auto& c : cases) {
        TimeCode tc(48000);
        tc.setRate(c.hostCode);
        tc.setOrigin(c.seconds);
        EXPECT_EQ(of(tc.label()), c.label) << c.hostCode << " " << c.seconds;
        EXPECT_EQ(tc.sampleOffset(), 0);
        EXPECT_EQ(tc.rateCode(), c.rateCode);
    }
}

// The time-code page's twins: a label typed by a person, corrected to one that exists, becomes the origin in
// seconds, and that origin reads back as the corrected label at every rate.
TEST(TimeCode, TypedLabelsBecomeOriginsThatReadBackAsThemselves) {
    const struct {
        int hostCode;
        Label typed, stored;
    } cases[] = {
        {1, {25, 70, 70, 30}, {23, 59, 59, 24}},  // every part clamped to its range
        {1, {-1, -5, -1, -3}, {0, 0, 0, 0}},
        {4, {0, 5, 0, 0}, {0, 5, 0, 2}},  // labels 00 and 01 do not exist after minute 5
        {4, {0, 5, 0, 1}, {0, 5, 0, 2}},
        {5, {0, 10, 0, 0}, {0, 10, 0, 0}},  // minute 10 keeps them
        {4, {0, 5, 1, 0}, {0, 5, 1, 0}},    // only second 0 drops them
        {2, {0, 5, 0, 0}, {0, 5, 0, 0}},    // 29.97 without drop counts every label
        {0, {23, 59, 59, 23}, {23, 59, 59, 23}},
        {3, {12, 34, 56, 29}, {12, 34, 56, 29}},
    };
    for (const auto& c : cases) {
        const TimeCodeRate& rate = *timeCodeRateOf(c.hostCode);
        TimeCodeLabel label{c.typed.h, c.typed.m, c.typed.s, c.typed.f};
        const float seconds = secondsOfLabel(rate, label);
        EXPECT_EQ(of(label), c.stored) << "code " << c.hostCode << " " << c.typed;
        EXPECT_EQ(of(labelOfSeconds(rate, seconds)), c.stored) << "code " << c.hostCode << " " << c.typed;
    }
    TimeCodeLabel at25{1, 1, 1, 13};
    EXPECT_FLOAT_EQ(secondsOfLabel(*timeCodeRateOf(1), at25), 3661.52f);

    // Every label of a day at every rate, in steps that meet every part of the label. An origin is taken up to
    // the last label of a drop-frame day (frame 2589407) at the rate; past it a label reads back as midnight
    // (a drop-frame day itself ends there).
    for (const Rate& r : kRates) {
        const TimeCodeRate& rate = *timeCodeRateOf(r.hostCode);
        Label label;
        for (long count = 97; count < 86400L * r.perSecond; count += 97) {
            for (int i = 0; i < 97; ++i) label = step(label, r.perSecond, r.drop);
            TimeCodeLabel typed{label.h, label.m, label.s, label.f};
            const float seconds = secondsOfLabel(rate, typed);
            ASSERT_EQ(of(typed), label) << "code " << r.hostCode;
            const Label back = !r.drop && count > 2589407 ? Label{} : label;
            ASSERT_EQ(of(labelOfSeconds(rate, seconds)), back) << "code " << r.hostCode << " " << label;
        }
    }
}
