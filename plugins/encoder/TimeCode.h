// SMPTE time code of the time-stamp headers, counted in whole time-code frames.
//
// Time-code frame k starts k frame durations after the origin; AC-3 frame i starts i x 1536 samples after it.
// Each header names the first time-code frame that starts at or after its AC-3 frame's first sample, with the
// distance in samples. Counting frames as integers (never summing durations) keeps every label exact over
// any length of stream, at 29.97 frames per second and in drop-frame counting too; labels wrap at 24 hours.
//
// Sequence: setRate (host time-code code) -> setOrigin (seconds) -> per header: label(), sampleOffset(),
// then advance(). Processing thread only.
#pragma once

#include <cstdint>

namespace ossra_encoder {

struct TimeCodeLabel {
    int32_t hours, minutes, seconds, frames;
};

// How labels count: frames of the nominal rate, or drop-frame (frames 00 and 01 of every minute not
// divisible by ten are skipped, at 30 labels per second).
enum class LabelCounting { Nominal, DropFrame };

struct TimeCodeRate {
    int32_t fpsNum, fpsDen;   // real frames per second, num / den
    int32_t labelsPerSecond;  // nominal: 24, 25 or 30
    LabelCounting counting;
    bool roundedOrigin;  // the origin's frame count is rounded from seconds x fps (29.97 and drop frame)
    int16_t rateCode;    // word 6 of the header
};

// Rate of a host time-code code (0 24, 1 25, 2 29.97, 3 30, 4 29.97 drop, 5 30 drop); null for any other.
const TimeCodeRate* timeCodeRateOf(int32_t hostCode);

// The rate in force until a host gives one: 30 frames per second, non-drop.
const TimeCodeRate& defaultTimeCodeRate();

// Label of a frame count (wrapped to one day) and the frames of one day, in the rate's counting.
TimeCodeLabel labelOfCount(const TimeCodeRate& rate, int64_t count);
int64_t countsPerDay(const TimeCodeRate& rate);

// The frame count the label of `seconds` names (origin rule of the header's time code), wrapped to one day.
int64_t countOfSeconds(const TimeCodeRate& rate, float seconds);

// The origin a time in seconds gives: itself, or 0 beyond 23:59:59;29 in drop-frame counting at the rate (and
// for a time that is negative or not a number).
float originOfSeconds(const TimeCodeRate& rate, float seconds);

// The label the headers start from for an origin in seconds (what the editor's time-code page shows).
TimeCodeLabel labelOfSeconds(const TimeCodeRate& rate, float seconds);

// The origin in seconds of a label the person typed: each part is first clamped to its range (hours 0-23,
// minutes and seconds 0-59, frames 0 to the labels per second - 1), and in drop-frame counting frames 00 and
// 01 of a minute not divisible by ten become 02, since those labels do not exist; the label is corrected in
// place. labelOfSeconds of the result gives the label back.
float secondsOfLabel(const TimeCodeRate& rate, TimeCodeLabel& label);

class TimeCode {
public:
    explicit TimeCode(int32_t sampleRate) : m_nSampleRate(sampleRate) {}

    void setRate(int32_t hostCode);  // an unknown code leaves the rate in force
    void setOrigin(float seconds);   // beyond 23:59:59:29 in drop-frame counting, or not a number: 0

    TimeCodeLabel label() const { return labelOfCount(*m_pRate, m_nOriginCount + m_nTcFrame); }
    int16_t sampleOffset() const { return m_nSampleOffset; }
    int16_t rateCode() const { return m_pRate->rateCode; }

    void advance();  // one AC-3 frame of 1536 samples

private:
    void locate();  // the time-code frame and offset of AC-3 frame m_nFrame

    const TimeCodeRate* m_pRate = &defaultTimeCodeRate();
    int32_t m_nSampleRate;
    int64_t m_nOriginCount = 0;  // label count of the origin
    int64_t m_nFrame = 0;        // AC-3 frames since the origin
    int64_t m_nTcFrame = 0;      // time-code frames since the origin named by the next header
    int16_t m_nSampleOffset = 0;
};

}  // namespace ossra_encoder
