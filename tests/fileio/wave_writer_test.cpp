// The WAVE writer read back by an independent reader (libsndfile) and by ffprobe: samples, layout and sizes as
// written; past 4 GiB an RF64 file whose sizes are true, shown on a sparse file without writing 4 GiB.
#include "fileio/wave_writer.h"
#include "tests/support/oracle.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <fcntl.h>
#include <string>
#include <vector>

using namespace ossra::test;

namespace {

struct Read {
    // libsndfile wants the format field zero when opening a file to read, hence the braces.
    SF_INFO info{};
    std::vector<int> map;
    std::vector<float> samples;  // the first frames
};

// The file as libsndfile reads it: its description, channel map and first `frames` sample frames.
Read readBack(const std::string& path, size_t frames) {
    Read r;
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &r.info);
    // EXPECT, since ASSERT cannot be used in a function that returns a value. The early return
    // then hands back an empty result, which fails the caller's comparisons.
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!f) return r;
    r.map.assign(size_t(r.info.channels), 0);
    // The size is in bytes, not entries. When the file gives no channel map the vector is emptied,
    // so it cannot pass for a map of zeros.
    if (!sf_command(f, SFC_GET_CHANNEL_MAP_INFO, r.map.data(), int(r.map.size() * sizeof(int)))) r.map.clear();
    r.samples.resize(frames * size_t(r.info.channels));
    // Counts are in frames, so the buffer needs frames times channels floats. Reading as float
    // scales 16-bit samples to -1..1, which lets one comparison serve both sample formats.
    EXPECT_EQ(sf_readf_float(f, r.samples.data(), sf_count_t(frames)), sf_count_t(frames));
    sf_close(f);
    return r;
}

TEST(WaveWriter, SamplesAndLayoutReadBackAsWritten) {
    // Each mask has as many bits set as the row has channels, and the map lists the speakers from
    // the lowest bit up: 0x103 is left, right and back centre.
    const struct {
        const char* name;
        int channels;
        uint32_t rate, mask;
        bool floating;
        std::vector<int> map;  // libsndfile's names for the mask's speakers
    } rows[] = {
        {"mono centre, 16 bits", 1, 48000, 0x4, false, {SF_CHANNEL_MAP_CENTER}},
        {"2/1, 16 bits",
         3,
         44100,
         0x103,
         false,
         {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_REAR_CENTER}},
        {"5.1, float",
         6,
         32000,
         0x3F,
         true,
         {SF_CHANNEL_MAP_LEFT, SF_CHANNEL_MAP_RIGHT, SF_CHANNEL_MAP_CENTER, SF_CHANNEL_MAP_LFE,
          SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string path = dir.path("out.wav");
        const size_t frames = 5000;
        std::vector<int16_t> words(frames * size_t(row.channels));
        std::vector<float> floats(words.size());
        for (size_t i = 0; i < words.size(); ++i) {
            // The values run through the 16-bit range from -32768 (i = 0, then -24849), and
            // neighbours differ, so swapped channels or a lost sample would show.
            words[i] = int16_t(int(i * 7919) % 65536 - 32768);
            // A 16-bit value divided by 32768 fits a float exactly, so the samples can be compared
            // for equality later.
            floats[i] = float(words[i]) / 32768.0f;
        }
        {
            // The inner scope ends the writer and the output file before anything reads the path;
            // finish comes before commit.
            fileio::OutputFile out(path, {});
            fileio::WaveFormat format{row.channels, row.rate, row.floating ? 32 : 16, row.floating, row.mask};
            fileio::WaveWriter wave(out, format);
            // Pieces that don't divide the length test that writes join up: 5000 frames go out as
            // four of 1234 and a last one of 64. Offsets count samples, while the length passed
            // counts frames.
            for (size_t at = 0; at < frames; at += 1234) {
                const size_t n = std::min<size_t>(1234, frames - at);
                if (row.floating)
                    wave.write(floats.data() + at * size_t(row.channels), n);
                else
                    wave.write(words.data() + at * size_t(row.channels), n);
            }
            wave.finish();
            out.commit();
        }
        const Read r = readBack(path, frames);
        // The extensible type is what carries a channel mask; the submask below checks the sample
        // encoding separately.
        EXPECT_EQ(r.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAVEX);
        EXPECT_EQ(r.info.format & SF_FORMAT_SUBMASK, row.floating ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
        EXPECT_EQ(r.info.channels, row.channels);
        EXPECT_EQ(r.info.samplerate, int(row.rate));
        EXPECT_EQ(r.info.frames, sf_count_t(frames));
        EXPECT_EQ(r.map, row.map);
        EXPECT_EQ(r.samples, floats);
        // The exact size shows that nothing follows the data. Every row has an even number of data
        // bytes, so no pad byte is due.
        EXPECT_EQ(read_file(path).size(), fileio::kWaveHeaderBytes + words.size() * (row.floating ? 4 : 2));
        const auto probe = ffprobe_stream(path);
        EXPECT_EQ(probe.at("channels"), std::to_string(row.channels));
        EXPECT_EQ(probe.at("sample_rate"), std::to_string(row.rate));
    }
}

// A file of the header for `dataBytes` and its first samples, the rest a hole: what the writer leaves after
// `dataBytes` of data, without writing them.
void sparseFile(const std::string& path, const fileio::WaveFormat& format, uint64_t dataBytes,
                const std::vector<int16_t>& first) {
    const std::vector<uint8_t> header = fileio::waveHeader(format, dataBytes);
    std::vector<uint8_t> bytes = header;
    for (int16_t s : first) {
        // WAVE data is little-endian, so the low byte goes first. -2000 is 0xF830 and becomes
        // 0x30, 0xF8.
        bytes.push_back(uint8_t(uint16_t(s)));
        bytes.push_back(uint8_t(uint16_t(s) >> 8));
    }
    write_file(path, bytes);
    // Lengthening the file this way makes the rest read as zeros, so its length agrees with the
    // header without the data being written.
    ASSERT_EQ(::truncate(path.c_str(), off_t(header.size() + dataBytes)), 0);
}

TEST(WaveWriter, PastFourGigabytesTheFileIsRf64WithTrueSizes) {
    // 0x60F names the side pair as surrounds, where 0x3F names the back pair. Six channels of two
    // bytes make a frame of 12 bytes.
    const fileio::WaveFormat format{6, 48000, 16, false, 0x60F};
    const uint64_t block = format.blockAlign();
    const std::vector<int16_t> first = {1000, -2000, 3000, -4000, 5000, -6000};
    // The first two rows sit on either side of the limit: the division rounds down to whole
    // frames, so one more frame no longer fits. Three hours are 518,400,000 frames or
    // 6,220,800,000 bytes, well past 32 bits.
    const struct {
        const char* name;
        uint64_t frames;
        int type;  // libsndfile's
        const char* magic;
    } rows[] = {
        {"the most plain WAVE holds", fileio::maxWaveDataBytes({}) / block, SF_FORMAT_WAVEX, "RIFF"},
        {"one frame more", fileio::maxWaveDataBytes({}) / block + 1, SF_FORMAT_RF64, "RF64"},
        {"three hours of 5.1", uint64_t(3) * 3600 * 48000, SF_FORMAT_RF64, "RF64"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string path = dir.path("big.wav");
        sparseFile(path, format, row.frames * block, first);
        const std::vector<uint8_t> header = fileio::waveHeader(format, row.frames * block);
        EXPECT_EQ(std::string(header.begin(), header.begin() + 4), row.magic);
        const Read r = readBack(path, 1);
        EXPECT_EQ(r.info.format & SF_FORMAT_TYPEMASK, row.type);
        // The frame count follows from the sizes in the header. A data size cut to 32 bits would
        // turn the three hours into about 160 million frames.
        EXPECT_EQ(r.info.frames, sf_count_t(row.frames));
        EXPECT_EQ(r.info.channels, 6);
        // Fatal, because the loop below indexes six samples.
        ASSERT_EQ(r.samples.size(), 6u);
        for (size_t c = 0; c < 6; ++c) EXPECT_EQ(r.samples[c], float(first[c]) / 32768.0f);
        // ffprobe's length from the same sizes.
        const std::string duration =
            run_command("ffprobe -v error -show_entries stream=duration -of csv=p=0 " + quoted(path));
        // The tolerance is 480 frames, so this checks the overall length; the one-frame step
        // between the first two rows is caught by the exact frame count above.
        EXPECT_NEAR(std::stod(duration), double(row.frames) / 48000, 0.01) << duration;
    }
}

}  // namespace
