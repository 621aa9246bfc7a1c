/*
 * Both overloads end in one template that opens the file, sets the channel map, writes the frames
 * and closes; they differ only in the sample type and the matching libsndfile write function.
 */
#include "tests/support/sound_file.h"

#include <gtest/gtest.h>
#include <sndfile.h>

namespace ossra::test {

namespace {

template <class Sample, class Write>
void write(const std::string& path, int format, int rate, int channels, const Sample* samples, size_t frames,
           const std::vector<int>& channel_map, Write writef) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        // No handle exists after a failed open, so the null argument asks libsndfile for its last
        // open error.
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return;
    }
    if (!channel_map.empty()) {
        // sf_command takes a non-const pointer, hence the copy. The map is set before any frames
        // are written, and its size is in bytes: six ids of 4 bytes make 24.
        std::vector<int> map = channel_map;
        EXPECT_TRUE(sf_command(file, SFC_SET_CHANNEL_MAP_INFO, map.data(), int(map.size() * sizeof(int))))
            << path << ": channel map refused";
    }
    // Counts are in frames, not samples: 100 stereo frames take 200 values. A short write is
    // recorded but still goes on to the close.
    EXPECT_EQ(writef(file, samples, sf_count_t(frames)), sf_count_t(frames)) << path;
    sf_close(file);
}

}  // namespace

void write_sound(const std::string& path, int format, int rate, int channels, const int16_t* samples, size_t frames,
                 const std::vector<int>& channel_map) {
    write(path, format, rate, channels, samples, frames, channel_map, sf_writef_short);
}

void write_sound(const std::string& path, int format, int rate, int channels, const double* samples, size_t frames,
                 const std::vector<int>& channel_map) {
    write(path, format, rate, channels, samples, frames, channel_map, sf_writef_double);
}

}  // namespace ossra::test
