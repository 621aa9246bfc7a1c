#include "audio_files.h"

#include <sndfile.h>

#include <filesystem>

namespace ossra::dec::test {

Sound read_sound(const std::string& path)
{
    Sound s;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return s;
    s.rate = info.samplerate;
    s.channels = info.channels;
    s.samples.resize(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_double(f, s.samples.data(), info.frames);
    sf_close(f);
    return s;
}

void write_wave(const std::string& path, const Sound& sound, const std::vector<int>& channel_map)
{
    SF_INFO info{};
    info.samplerate = sound.rate;
    info.channels = sound.channels;
    info.format = (channel_map.empty() ? SF_FORMAT_WAV : SF_FORMAT_WAVEX) | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return;
    if (!channel_map.empty())
        sf_command(f, SFC_SET_CHANNEL_MAP_INFO, const_cast<int*>(channel_map.data()),
                   static_cast<int>(channel_map.size() * sizeof(int)));
    sf_writef_double(f, sound.samples.data(), static_cast<sf_count_t>(sound.frames()));
    sf_close(f);
}

std::string work_dir()
{
    std::filesystem::create_directories(DECODER_TEST_WORK);
    return DECODER_TEST_WORK;
}

}  // namespace ossra::dec::test
