// engine-decode IN.ac3 OUT.wav: decodes an AC-3 stream with the decoder engine into a 32-bit float WAVE file in
// the stream's own channel layout. A test driver and benchmark of the engine, not a product feature.
#include <sndfile.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "plugins/decoder/engine/tools/ac3_file_reader.h"

namespace {

int fail(const char* what, const char* detail)
{
    std::fprintf(stderr, "engine-decode: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace ossra::dec::tools;
    if (argc != 3) return fail("usage: engine-decode IN.ac3 OUT.wav", nullptr);

    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return fail("cannot open", argv[1]);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    DecodedStream stream;
    std::string error;
    if (!decode_stream(bytes, stream, error)) return fail(error.c_str(), argv[1]);

    static const int channel_ids[6] = {SF_CHANNEL_MAP_LEFT,          SF_CHANNEL_MAP_CENTER,
                                       SF_CHANNEL_MAP_RIGHT,         SF_CHANNEL_MAP_REAR_LEFT,
                                       SF_CHANNEL_MAP_REAR_RIGHT,    SF_CHANNEL_MAP_LFE};
    std::vector<int> slots = wave_slots(stream.acmod, stream.lfeon);
    std::vector<int> map;
    for (int s : slots) map.push_back(channel_ids[s]);
    // The single surround of 2/1 and 3/1 is the rear centre.
    if ((stream.acmod == 4 || stream.acmod == 5) && !map.empty()) map.back() = SF_CHANNEL_MAP_REAR_CENTER;

    SF_INFO info{};
    info.samplerate = stream.sample_rate;
    info.channels = static_cast<int>(slots.size());
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* out = sf_open(argv[2], SFM_WRITE, &info);
    if (!out) return fail("cannot write", argv[2]);
    sf_command(out, SFC_SET_CHANNEL_MAP_INFO, map.data(), static_cast<int>(map.size() * sizeof(int)));

    const size_t samples = stream.slots[slots[0]].size();
    std::vector<float> frames(samples * slots.size());
    for (size_t n = 0; n < samples; ++n)
        for (size_t c = 0; c < slots.size(); ++c) frames[n * slots.size() + c] = static_cast<float>(stream.slots[slots[c]][n]);
    const sf_count_t written = sf_writef_float(out, frames.data(), static_cast<sf_count_t>(samples));
    sf_close(out);
    if (written != static_cast<sf_count_t>(samples)) {
        std::remove(argv[2]);
        return fail("write failed", argv[2]);
    }
    if (stream.bad_frames) std::fprintf(stderr, "engine-decode: %d damaged frames muted\n", stream.bad_frames);
    return 0;
}
