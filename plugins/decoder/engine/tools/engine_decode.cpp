// engine-decode IN.ac3 OUT.wav: decodes an AC-3 stream with the decoder engine into a 32-bit float WAVE file in
// the stream's own channel layout. A test driver and benchmark of the engine, not a product feature.
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "plugins/decoder/engine/tools/ac3_file_reader.h"

namespace {

int fail(const char* what, const char* detail) {
    std::fprintf(stderr, "engine-decode: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ossra::dec::tools;
    if (argc != 3) return fail("usage: engine-decode IN.ac3 OUT.wav", nullptr);

    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return fail("cannot open", argv[1]);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    static const int channel_ids[6] = {SF_CHANNEL_MAP_LEFT,      SF_CHANNEL_MAP_CENTER,     SF_CHANNEL_MAP_RIGHT,
                                       SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT, SF_CHANNEL_MAP_LFE};
    StreamInfo stream;
    std::vector<int> slots;
    std::vector<float> interleaved;
    SNDFILE* out = nullptr;
    bool write_failed = false;
    // Frames are written in batches: fewer, larger writes.
    constexpr size_t kFramesPerWrite = 32;
    const auto flush = [&] {
        const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / std::max<size_t>(slots.size(), 1));
        if (out && frames && sf_writef_float(out, interleaved.data(), frames) != frames) write_failed = true;
        interleaved.clear();
    };
    // The file opens with the first frame, which fixes the layout.
    const auto write_frame = [&](const FrameSamples& frame) {
        if (!out && !write_failed) {
            slots = wave_slots(stream.acmod, stream.lfeon);
            std::vector<int> map;
            for (int s : slots) map.push_back(channel_ids[s]);
            // The single surround of 2/1 and 3/1 is the rear centre.
            if (stream.acmod == 4 || stream.acmod == 5) map.back() = SF_CHANNEL_MAP_REAR_CENTER;
            SF_INFO info{};
            info.samplerate = stream.sample_rate;
            info.channels = static_cast<int>(slots.size());
            info.format = SF_FORMAT_WAVEX | SF_FORMAT_FLOAT;
            out = sf_open(argv[2], SFM_WRITE, &info);
            if (!out) {
                write_failed = true;
                return;
            }
            sf_command(out, SFC_SET_CHANNEL_MAP_INFO, map.data(), static_cast<int>(map.size() * sizeof(int)));
            sf_command(out, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);  // no peak search over every sample
        }
        if (write_failed) return;
        const size_t nch = slots.size();
        const size_t at = interleaved.size();
        interleaved.resize(at + 1536 * nch);
        for (size_t c = 0; c < nch; ++c) {
            const double* x = frame[slots[c]].data();
            for (size_t n = 0; n < 1536; ++n) interleaved[at + n * nch + c] = static_cast<float>(x[n]);
        }
        if (interleaved.size() >= kFramesPerWrite * 1536 * nch) flush();
    };
    std::string error;
    const bool decoded = decode_frames(bytes, stream, write_frame, error);
    flush();
    if (out) sf_close(out);
    if (!decoded || write_failed || !out) {
        if (out) std::remove(argv[2]);
        if (!decoded) return fail(error.c_str(), argv[1]);
        return fail(out ? "write failed" : "no decodable frame", out ? argv[2] : argv[1]);
    }
    if (stream.bad_frames) std::fprintf(stderr, "engine-decode: %d damaged frames muted\n", stream.bad_frames);
    return 0;
}
