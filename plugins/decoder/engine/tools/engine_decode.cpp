// engine-decode IN.ac3 OUT.wav: decodes an AC-3 stream with the decoder engine into a 32-bit float WAVE file (RF64
// past 4 GiB) in the stream's own channel layout, reading the stream a few frames at a time. A test driver and
// benchmark of the engine, not a product feature. The output is written whole or not at all.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fileio/output_file.h"
#include "fileio/wave_writer.h"
#include "plugins/decoder/engine/tools/ac3_file_reader.h"

namespace {

using namespace ossra::dec::tools;

// WAVE speakers of the engine's slots: L, C, R, Ls, Rs, LFE (the surrounds at the back; the single surround of
// 2/1 and 3/1 at the back centre).
constexpr uint32_t kSlotSpeaker[6] = {fileio::kSpeakerFrontLeft,  fileio::kSpeakerFrontCentre,
                                      fileio::kSpeakerFrontRight, fileio::kSpeakerBackLeft,
                                      fileio::kSpeakerBackRight,  fileio::kSpeakerLfe};
// Frames are written in batches: fewer, larger writes.
constexpr size_t kFramesPerWrite = 32;

int run(int argc, char** argv) {
    if (argc != 3) throw std::runtime_error("usage: engine-decode IN.ac3 OUT.wav");
    const std::string in = argv[1];
    fileio::requireRegularInput(in);
    const int fd = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot read " + in + ": " + std::strerror(errno));
    const std::unique_ptr<int, void (*)(int*)> closer(new int(fd), [](int* f) {
        ::close(*f);
        delete f;
    });
    fileio::OutputFile::Options where;
    where.replace = true;
    where.inputs = {in};
    fileio::OutputFile out(argv[2], where);

    int read_error = 0;
    const ByteReader read = [&](uint8_t* into, size_t n) -> long {
        for (;;) {
            const ssize_t got = ::read(fd, into, n);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) read_error = errno;
            return long(got);
        }
    };
    StreamInfo stream;
    std::vector<int> slots;
    std::vector<float> interleaved;
    std::optional<fileio::WaveWriter> wave;
    const auto flush = [&] {
        if (wave && !interleaved.empty()) wave->write(interleaved.data(), interleaved.size() / slots.size());
        interleaved.clear();
    };
    // The file's format comes with the first frame, which fixes the layout.
    const auto write_frame = [&](const FrameSamples& frame) {
        if (!wave) {
            slots = wave_slots(stream.acmod, stream.lfeon);
            fileio::WaveFormat format;
            format.channels = int(slots.size());
            format.sampleRate = uint32_t(stream.sample_rate);
            format.bitsPerSample = 32;
            format.floating = true;
            for (int s : slots) format.channelMask |= kSlotSpeaker[s];
            if (stream.acmod == 4 || stream.acmod == 5)
                format.channelMask = (format.channelMask & ~fileio::kSpeakerBackLeft) | fileio::kSpeakerBackCentre;
            wave.emplace(out, format);
        }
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
    if (!decode_frames(read, stream, write_frame, error)) {
        if (read_error) throw std::runtime_error("reading " + in + " failed: " + std::strerror(read_error));
        throw std::runtime_error(error + ": " + in);
    }
    flush();
    wave->finish();
    out.commit();
    if (stream.bad_frames) std::fprintf(stderr, "engine-decode: %d damaged frames muted\n", stream.bad_frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "engine-decode: %s\n", e.what());
        return 1;
    }
}
