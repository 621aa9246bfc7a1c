/*
 * Reads sound files into interleaved doubles and writes them back as float WAVE through
 * libsndfile, and supplies the folder for such output.
 */
#include "audio_files.h"

#include "tests/support/sound_file.h"

#include <sndfile.h>

#include <filesystem>

namespace ossra::dec::test {

Sound read_sound(const std::string& path) {
    Sound s;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    // A file that cannot be opened yields an empty Sound, with rate and channels 0.
    if (!f) return s;
    s.rate = info.samplerate;
    s.channels = info.channels;
    s.samples.resize(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_double(f, s.samples.data(), info.frames);
    sf_close(f);
    return s;
}

void write_wave(const std::string& path, const Sound& sound, const std::vector<int>& channel_map) {
    // The plain WAVE header has no channel layout, so a map selects the extensible form.
    ossra::test::write_sound(path, (channel_map.empty() ? SF_FORMAT_WAV : SF_FORMAT_WAVEX) | SF_FORMAT_FLOAT,
                             sound.rate, sound.channels, sound.samples.data(), sound.frames(), channel_map);
}

std::string work_dir() {
    std::filesystem::create_directories(DECODER_TEST_WORK);
    return DECODER_TEST_WORK;
}

}  // namespace ossra::dec::test
