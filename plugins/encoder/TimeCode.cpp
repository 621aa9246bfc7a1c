/*
 * Converts between seconds, frame counts and time-code labels, and follows the time code from one
 * AC-3 frame to the next. The free functions take their counting rules from a row of kRates. The
 * class keeps the origin as a count; setOrigin and advance both end in locate, which works out the
 * position afresh from the frame number, and label() adds the two counts.
 */
#include "plugins/encoder/TimeCode.h"

#include <algorithm>
#include <cmath>

namespace ossra_encoder {

namespace {

constexpr int64_t kFrameSamples = 1536;

// Drop-frame counting: 107892 labels per hour, 17982 per ten minutes, 1798 per minute after the first.
constexpr int64_t kDropHour = 107892, kDropTenMinutes = 17982, kDropMinute = 1798, kFullMinute = 1800;
// The last count of a drop-frame day: 24 x 107892 - 1.
constexpr int32_t kLastDropLabel = 2589407;  // 23:59:59;29

// The index is the host's time-code code, so the order of the rows must stay; row 3 is also the
// default rate.
constexpr TimeCodeRate kRates[] = {
    {24, 1, 24, LabelCounting::Nominal, false, 8},       {25, 1, 25, LabelCounting::Nominal, false, 12},
    {2997, 100, 30, LabelCounting::Nominal, true, 0},    {30, 1, 30, LabelCounting::Nominal, false, 20},
    {2997, 100, 30, LabelCounting::DropFrame, true, 16}, {30, 1, 30, LabelCounting::DropFrame, true, 0},
};

double fps(const TimeCodeRate& rate) { return static_cast<double>(rate.fpsNum) / rate.fpsDen; }

}  // namespace

const TimeCodeRate* timeCodeRateOf(int32_t hostCode) {
    return hostCode >= 0 && hostCode < 6 ? &kRates[hostCode] : nullptr;
}

const TimeCodeRate& defaultTimeCodeRate() { return kRates[3]; }

int64_t countsPerDay(const TimeCodeRate& rate) {
    return rate.counting == LabelCounting::DropFrame ? 24 * kDropHour : int64_t{86400} * rate.labelsPerSecond;
}

TimeCodeLabel labelOfCount(const TimeCodeRate& rate, int64_t count) {
    const int64_t day = countsPerDay(rate);
    // The second remainder brings negative counts into the day too: -1 becomes the day's last
    // count.
    int64_t n = ((count % day) + day) % day;
    TimeCodeLabel label{};
    if (rate.counting == LabelCounting::DropFrame) {
        label.hours = static_cast<int32_t>(n / kDropHour);
        n %= kDropHour;
        label.minutes = static_cast<int32_t>(10 * (n / kDropTenMinutes));
        n %= kDropTenMinutes;
        if (n >= kFullMinute) {  // minutes 1 to 9 of ten: their labels start at frame 02
            // Count 1799 is still 00:00:59;29. Count 1800 gives q = 1798 / 1798 = 1 and leaves n =
            // 2, so the label is 00:01:00;02. The 2 taken off n makes each later minute start at
            // its frame 02.
            const int64_t q = (n - 2) / kDropMinute;
            label.minutes += static_cast<int32_t>(q);
            n -= kDropMinute * q;
        }
        label.seconds = static_cast<int32_t>(n / 30);
        label.frames = static_cast<int32_t>(n % 30);
        return label;
    }
    const int64_t perSecond = rate.labelsPerSecond;
    label.hours = static_cast<int32_t>(n / (3600 * perSecond));
    label.minutes = static_cast<int32_t>(n / (60 * perSecond) % 60);
    label.seconds = static_cast<int32_t>(n / perSecond % 60);
    label.frames = static_cast<int32_t>(n % perSecond);
    return label;
}

int64_t countOfSeconds(const TimeCodeRate& rate, float seconds) {
    const double s = seconds;
    int64_t count;
    if (rate.roundedOrigin) {
        count = static_cast<int64_t>(s * fps(rate) + 0.5);
    } else {
        // Whole seconds, then the fraction rounded to a frame (which may carry into the next second).
        const int64_t whole = static_cast<int64_t>(s);
        // At 25 frames per second 1.99 s gives 25 + int(24.75 + 0.5) = 50, which is 00:00:02:00.
        count = whole * rate.labelsPerSecond + static_cast<int64_t>((s - static_cast<double>(whole)) * fps(rate) + 0.5);
    }
    return count % countsPerDay(rate);
}

float originOfSeconds(const TimeCodeRate& rate, float seconds) {
    // The negated comparison also catches a value that is not a number. The limit is one fixed
    // count, so in seconds it depends on the rate: at 25 frames per second it is about 103576,
    // past a day, and countOfSeconds wraps such times.
    const float limit = static_cast<float>(kLastDropLabel / fps(rate));
    return !(seconds >= 0) || seconds > limit ? 0.0f : seconds;
}

TimeCodeLabel labelOfSeconds(const TimeCodeRate& rate, float seconds) {
    return labelOfCount(rate, countOfSeconds(rate, originOfSeconds(rate, seconds)));
}

float secondsOfLabel(const TimeCodeRate& rate, TimeCodeLabel& label) {
    label.hours = std::clamp(label.hours, 0, 23);
    label.minutes = std::clamp(label.minutes, 0, 59);
    label.seconds = std::clamp(label.seconds, 0, 59);
    label.frames = std::clamp(label.frames, 0, rate.labelsPerSecond - 1);
    const int64_t h = label.hours, m = label.minutes, s = label.seconds, f = label.frames;
    int64_t count;
    if (rate.counting == LabelCounting::DropFrame) {
        // Only label.frames is corrected, not f, so the count below must read label.frames.
        // 00:01:00;00 becomes 00:01:00;02 and counts 1798 + 2 = 1800, the reverse of labelOfCount.
        if (m % 10 != 0 && s == 0 && f < 2) label.frames = 2;
        count = h * kDropHour + m / 10 * kDropTenMinutes + m % 10 * kDropMinute + s * 30 + label.frames;
    } else if (rate.roundedOrigin) {
        count = ((h * 60 + m) * 60 + s) * 30 + f;
    } else {
        return static_cast<float>((h * 60 + m) * 60 + s + static_cast<double>(f) / fps(rate));
    }
    return static_cast<float>(static_cast<double>(count) / fps(rate));
}

// The origin count and position still belong to the earlier rate until setOrigin is called.
void TimeCode::setRate(int32_t hostCode) {
    if (const TimeCodeRate* rate = timeCodeRateOf(hostCode)) m_pRate = rate;
}

void TimeCode::setOrigin(float seconds) {
    m_nOriginCount = countOfSeconds(*m_pRate, originOfSeconds(*m_pRate, seconds));
    m_nFrame = 0;
    locate();
}

void TimeCode::advance() {
    ++m_nFrame;
    locate();
}

void TimeCode::locate() {
    // Time-code frame k starts at k den / num seconds, AC-3 frame i at i x 1536 / rate: k is the smallest
    // with k den rate >= i 1536 num, and the offset (k den rate - i 1536 num) / num samples, rounded.
    const int64_t frameScaled = m_nFrame * kFrameSamples * m_pRate->fpsNum;
    const int64_t tcScale = int64_t{m_pRate->fpsDen} * m_nSampleRate;
    if (tcScale <= 0) return;
    // Rounds up. At 48000 Hz and 30 frames per second, AC-3 frame 1 has frameScaled 46080 and
    // tcScale 48000, so k = 1 and the distance is 1920, or 64 samples (1600 - 1536).
    m_nTcFrame = (frameScaled + tcScale - 1) / tcScale;
    const int64_t distance = m_nTcFrame * tcScale - frameScaled;
    // Adding half the divisor rounds to the nearest sample. The distance is below tcScale, so the
    // offset is at most one time-code frame, 2000 samples at 48000 Hz and 24 frames per second,
    // and fits 16 bits.
    m_nSampleOffset = static_cast<int16_t>((2 * distance + m_pRate->fpsNum) / (2 * m_pRate->fpsNum));
}

}  // namespace ossra_encoder
