/*
 * Runs the stream checker over AC-3 streams that ffmpeg encodes on the spot and compares the
 * reports with what was asked of the encoder. source builds the generated input, foreign_stream
 * encodes it in a temporary directory and returns the bytes, and check_stream walks them. The
 * tests cover intact streams in several layouts and rates, header fields set through encoder
 * options, and copies with a flipped bit, a cut end or a broken sync word. They fail if ffmpeg is
 * not on PATH.
 */
#include "tests/support/stream_checker.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/oracle.h"

using namespace ossra::test;

namespace {

// A few seconds' worth of varied programme per channel: tones, sweeps, bursts and noise, so that blocks switch,
// exponents change strategy and coupling comes and goes.
const char* kChannelSignals[] = {
    "0.4*sin(2*PI*440*t)*lt(mod(t\\,0.5)\\,0.25)+0.2*(random(0)-0.5)",
    "0.3*sin(2*PI*1000*t*t)",
    "0.3*(random(1)-0.5)*lt(mod(t\\,0.3)\\,0.05)",
    "0.2*sin(2*PI*60*t)",
    "0.25*(random(2)-0.5)",
    "0.1*sin(2*PI*7000*t)+0.05*(random(3)-0.5)",
};

// Builds the ffmpeg input arguments for a 1.5 second signal. The channel expressions are joined by
// a bar, and channels must not exceed the six signals above.
std::string source(int channels, const char* layout, int rate) {
    std::string expr;
    for (int c = 0; c < channels; ++c) expr += std::string(c ? "|" : "") + kChannelSignals[c];
    return "-f lavfi -i \"aevalsrc='" + expr + "':c=" + layout + ":s=" + std::to_string(rate) + ":d=1.5\"";
}

// Encodes with ffmpeg's own AC-3 encoder (an independent coder, used as a black box).
std::vector<uint8_t> foreign_stream(const TempDir& dir, const std::string& input, const std::string& options) {
    // Repeated calls with one dir overwrite the same file, which -y allows without asking; the
    // bytes are read back before returning, so earlier results are not affected.
    const std::string out = dir.path("foreign.ac3");
    int status = 0;
    run_command("ffmpeg -nostdin -v error -y " + input + " -c:a ac3 " + options + " -f ac3 " + quoted(out), &status);
    // Not an ASSERT, since a fatal assertion cannot be used in a function that returns a value.
    EXPECT_EQ(status, 0) << input << " " << options;
    return read_file(out);
}

}  // namespace

TEST(StreamChecker, WalksForeignStreamsExactly) {
    ASSERT_TRUE(on_path("ffmpeg")) << "ffmpeg must be on PATH (scripts/setup installs it)";
    // channels includes the LFE while acmod does not: 2.1 has three signals but acmod 2 with lfeon
    // 1.
    struct Case {
        int channels;
        const char* layout;
        int rate;
        const char* options;
        int acmod, lfeon;
    } cases[] = {
        {1, "mono", 48000, "-b:a 96k", 1, 0},
        {2, "stereo", 44100, "-b:a 96k", 2, 0},  // low rate: coupling
        {2, "stereo", 32000, "-b:a 192k -stereo_rematrixing 1", 2, 0},
        {3, "3.0", 48000, "-b:a 256k", 3, 0},
        {4, "quad", 44100, "-b:a 384k", 6, 0},
        {3, "2.1", 32000, "-b:a 224k", 2, 1},
        {6, "5.1", 48000, "-b:a 448k", 7, 1},
        {6, "5.1", 32000, "-b:a 640k", 7, 1},
        {6, "5.1", 44100, "-b:a 384k", 7, 1},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.rate) + " " + c.options);
        const auto stream = foreign_stream(dir, source(c.channels, c.layout, c.rate), c.options);
        // Its last frame, half silence, may put blocks 0 and 1 beyond the first five-eighths.
        const StreamReport report = check_stream(stream, {.require_five_eighths = false});
        // An empty report counts as ok, so the frame count is checked first. At 32 kHz, the lowest
        // rate here, 1.5 seconds are 48000 samples, or just over 31 frames of 1536.
        ASSERT_GT(report.frames.size(), 20u);
        EXPECT_TRUE(report.ok()) << report.errors.front();
        for (const auto& f : report.frames) {
            EXPECT_EQ(f.bsi.acmod, c.acmod);
            EXPECT_EQ(f.bsi.lfeon, c.lfeon);
        }
    }
}

TEST(StreamChecker, ReportsTheBitStreamInformation) {
    ASSERT_TRUE(on_path("ffmpeg"));
    TempDir dir;
    // Plain syntax with production information.
    auto stream = foreign_stream(dir, source(2, "stereo", 48000),
                                 "-b:a 192k -dialnorm -27 -room_type 2 -mixing_level 100 -copyright 1 -original 0 "
                                 "-dsur_mode 2");
    StreamReport report = check_stream(stream, {.require_five_eighths = false});
    ASSERT_FALSE(report.frames.empty());
    ASSERT_TRUE(report.ok()) << report.errors.front();
    // b refers into report, so it must not be used once report is assigned again below.
    const Bsi& b = report.frames[0].bsi;
    EXPECT_EQ(b.bsid, 8);
    // The field holds the level without its minus sign.
    EXPECT_EQ(b.dialnorm, 27);
    EXPECT_EQ(b.audprodie, 1);
    EXPECT_EQ(b.mixlevel, 100 - 80);
    EXPECT_EQ(b.roomtyp, 2);
    EXPECT_EQ(b.copyrightb, 1);
    EXPECT_EQ(b.origbs, 0);
    EXPECT_EQ(b.dsurmod, 2);

    // The alternate syntax (bsid 6) with both extension groups.
    stream = foreign_stream(dir, source(6, "5.1", 48000),
                            "-b:a 448k -dmix_mode 2 -ltrt_cmixlev 0.707 -loro_surmixlev 0.5 -dsurex_mode 2 "
                            "-dheadphone_mode 2 -ad_conv_type 1");
    report = check_stream(stream, {.require_five_eighths = false});
    ASSERT_FALSE(report.frames.empty());
    ASSERT_TRUE(report.ok()) << report.errors.front();
    const Bsi& x = report.frames[0].bsi;
    // The xbsi fields are parsed just for bsid 6, so a failure here explains those that follow.
    EXPECT_EQ(x.bsid, 6);
    EXPECT_EQ(x.xbsi1e, 1);
    EXPECT_EQ(x.dmixmod, 2);
    EXPECT_EQ(x.ltrtcmixlev, 4);    // -3 dB
    EXPECT_EQ(x.lorosurmixlev, 6);  // -6 dB
    EXPECT_EQ(x.xbsi2e, 1);
    EXPECT_EQ(x.dsurexmod, 2);
    EXPECT_EQ(x.adconvtyp, 1);
}

TEST(StreamChecker, FindsDamage) {
    ASSERT_TRUE(on_path("ffmpeg"));
    TempDir dir;
    const auto good = foreign_stream(dir, source(2, "stereo", 48000), "-b:a 192k");
    const CheckOptions options{.require_five_eighths = false};
    ASSERT_TRUE(check_stream(good, options).ok());
    // At 192 kbit/s and 48 kHz the frames are all 384 words, or 768 bytes, so this is also where
    // the second frame starts.
    const size_t frame_bytes = 2 * static_cast<size_t>(check_stream(good, options).frames[0].words);

    auto flipped = good;
    // Byte 100 lies behind the frame size code, so the walk still finds the third frame, and
    // within the first 480 bytes, which both CRCs cover.
    flipped[frame_bytes + 100] ^= 0x10;  // inside the second frame
    const StreamReport damaged = check_stream(flipped, options);
    EXPECT_FALSE(damaged.frames[1].ok());
    EXPECT_TRUE(damaged.frames[0].ok());
    EXPECT_TRUE(damaged.frames[2].ok());

    auto truncated = good;
    // Keeps one and a half frames, so the second is reported as truncated before any of its blocks
    // are parsed.
    truncated.resize(frame_bytes + frame_bytes / 2);
    EXPECT_FALSE(check_stream(truncated, options).ok());

    auto lost = good;
    lost[frame_bytes] = 0;  // sync word of the second frame
    const StreamReport unsynced = check_stream(lost, options);
    EXPECT_FALSE(unsynced.ok());
    // The checker does not search for a later sync word, so the walk ends with the one frame
    // before the break.
    EXPECT_EQ(unsynced.frames.size(), 1u);
}
