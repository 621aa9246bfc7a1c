// engine-encode IN.wav OUT.ac3 [--acmod N] [--lfe 0|1] [--kbps N] [--comp N] [--filters 0|1]
//
// Drives the encoder engine directly, frame by frame, and prints the engine's speed. The input has as many
// channels as the mode codes, in WAVE order (L R C LFE Ls Rs without what the mode lacks; a single surround
// is Ls). The output is the raw AC-3 stream, each 16-bit word most significant byte first.
#include <sndfile.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/common/frame_sizes.h"
#include "engine/common/mode_tables.h"
#include "engine/encoder/encoder_engine.h"
#include "fileio/data_chunk.h"
#include "fileio/output_file.h"

using namespace ossra;
using enc::OSSRA_SIP;

namespace {

constexpr int kFrame = 1536;

struct Options {
    const char* in = nullptr;
    const char* out = nullptr;
    int acmod = -1;
    int lfe = -1;
    int kbps = 0;
    int comp = 0;
    int filters = 1;
};

// Thrown, so that an output's temporary file is removed on the way out; main prints it.
[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

int number(const char* arg, const char* name) {
    char* end = nullptr;
    const long v = std::strtol(arg, &end, 10);
    if (!*arg || *end || v < 0 || v > 100000) fail(std::string("bad value for ") + name + ": " + arg);
    return static_cast<int>(v);
}

Options parse_args(int argc, char** argv) {
    Options o;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) == 0) {
            if (i + 1 >= argc) fail("missing value for " + a);
            const int v = number(argv[++i], a.c_str());
            if (a == "--acmod")
                o.acmod = v;
            else if (a == "--lfe")
                o.lfe = v;
            else if (a == "--kbps")
                o.kbps = v;
            else if (a == "--comp")
                o.comp = v;
            else if (a == "--filters")
                o.filters = v;
            else
                fail("unknown option " + a);
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.size() != 2)
        fail("usage: engine-encode IN.wav OUT.ac3 [--acmod N] [--lfe 0|1] [--kbps N] [--comp N] [--filters 0|1]");
    o.in = files[0];
    o.out = files[1];
    if (o.acmod > 7 || o.lfe > 1 || o.comp > 5 || o.filters > 1) fail("option out of range");
    return o;
}

// Slots of the file's channels: the mode's slots in WAVE order.
std::vector<int> wave_slots(int acmod, int lfe) {
    std::vector<int> slots;
    for (int s : common::wave_order) {
        if (common::codes_slot(acmod, lfe, s)) slots.push_back(s);
    }
    return slots;
}

void choose_mode(Options& o, int channels) {
    static const int default_acmod[7] = {-1, 1, 2, 3, 6, 7, 7};
    if (o.acmod < 0) {
        if (channels < 1 || channels > 6) fail("the input has " + std::to_string(channels) + " channels (1 to 6)");
        o.acmod = default_acmod[channels];
        if (o.lfe < 0) o.lfe = channels == 6;
    }
    if (o.lfe < 0) o.lfe = channels - common::chanary[o.acmod] == 1;
    if (common::chanary[o.acmod] + o.lfe != channels)
        fail("mode " + std::to_string(o.acmod) + (o.lfe ? " with LFE" : "") + " codes " +
             std::to_string(common::chanary[o.acmod] + o.lfe) + " channels; the input has " + std::to_string(channels));
    if (o.kbps == 0) {
        static const int default_kbps[6] = {0, 96, 192, 256, 384, 448};
        o.kbps = default_kbps[common::chanary[o.acmod]];
    }
}

int rate_index(int kbps) {
    for (int i = 0; i < common::kFrameSizeCodes / 2; ++i)
        if (common::bitratetab[i] == kbps) return i;
    fail("no AC-3 data rate of " + std::to_string(kbps) + " kbit/s");
}

int sample_rate_code(int rate) {
    for (int i = 0; i < common::kSampleRateCodes; ++i)
        if (common::sampleratetab[i] == rate) return i;
    fail("sample rate " + std::to_string(rate) + " Hz (AC-3 takes 32000, 44100 or 48000)");
}

const char* status_text(int status) {
    switch (status) {
        case enc::kStatusSampleRate: return "sample rate not supported";
        case enc::kStatusBandwidth: return "data rate not allowed for this mode and sample rate";
        case enc::kStatusFrameSize: return "reserved frame size";
        case enc::kStatusReservedBit: return "reserved bit set";
        case enc::kStatusInternal: return "internal count mismatch";
        default: return "refused";
    }
}

// One frame of interleaved samples as doubles (full scale 1.0); returns the frames read. 16-bit files are read
// as words and scaled here, s / 32768 as the library would scale them, which is cheaper.
sf_count_t read_frame(SNDFILE* in, const SF_INFO& info, std::vector<double>& frame, std::vector<int16_t>& words) {
    if ((info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_16) return sf_readf_double(in, frame.data(), kFrame);
    words.resize(frame.size());
    const sf_count_t got = sf_readf_short(in, words.data(), kFrame);
    for (sf_count_t i = 0; i < got * info.channels; ++i) frame[i] = words[i] / 32768.0;
    return got;
}

}  // namespace

int run(int argc, char** argv) {
    Options o = parse_args(argc, argv);
    fileio::requireRegularInput(o.in);
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(o.in, SFM_READ, &info), &sf_close);
    SNDFILE* in = file.get();
    if (!in) fail(std::string(o.in) + ": " + sf_strerror(nullptr));
    if (info.frames <= 0) fail(std::string(o.in) + " has no samples");
    choose_mode(o, info.channels);
    const int fscod = sample_rate_code(info.samplerate);
    const int rate = rate_index(o.kbps);

    // Written aside and renamed at the end: a failure or an interruption leaves no half-written output.
    fileio::OutputFile::Options where;
    where.replace = true;
    where.inputs = {o.in};
    fileio::OutputFile out(o.out, where);

    auto state = enc::new_encoder_state();
    enc::ossra_sub(*state, {enc::kFnReset, 0, nullptr, 0});

    const std::vector<int> slots = wave_slots(o.acmod, o.lfe);
    // The engine reads each slot straight from the interleaved frame, every `channels`-th value.
    std::vector<double> interleaved(static_cast<size_t>(kFrame) * info.channels);
    std::vector<int16_t> shorts;
    const double* slot_ptr[enc::kSlots] = {};
    int16_t strides[enc::kSlots] = {1, 1, 1, 1, 1, 1};
    for (size_t c = 0; c < slots.size(); ++c) {
        slot_ptr[slots[c]] = &interleaved[c];
        strides[slots[c]] = static_cast<int16_t>(info.channels);
    }
    const int16_t modifiers[enc::kSlots] = {};
    const int16_t bsi[6] = {1, 31, 0, 0, 0, 0};  // original stream; dialnorm 31
    uint16_t words[1920];                        // the largest frame: 640 kbit/s at 32 kHz
    uint8_t bytes[2 * 1920];

    enc::ENC_PARAM_LIST list{};
    list.count = 18;
    list.pcmbufptr = slot_ptr;
    list.pcmbufoff = strides;
    list.pcmbufmod = modifiers;
    list.codingword = enc::CodingWord{.acmod = o.acmod, .lfeon = o.lfe, .comp_type = o.comp, .fscod = fscod}.pack();
    list.pkbufptr = words;
    list.filterword = enc::FilterWord{.hpfon = o.filters, .lfelpfon = o.filters, .bwlpfon = o.filters}.pack();
    list.bsiwords = bsi;

    // At 44.1 kHz a frame carries one padding word whenever the words written fall behind the nominal rate.
    int64_t ideal_words = 0, actual_words = 0;
    long frames = 0;
    double engine_seconds = 0;
    for (;;) {
        const sf_count_t got = read_frame(in, info, interleaved, shorts);
        // A damaged input ends in an error, not in a shorter stream.
        if (sf_error(in) != SF_ERR_NO_ERROR) fail(std::string(o.in) + ": reading failed: " + sf_strerror(in));
        if (got <= 0) break;
        std::fill(interleaved.begin() + got * info.channels, interleaved.end(), 0.0);  // a short last frame
        const int pad = fscod == 1 && actual_words * 44100 < ideal_words;
        list.frmsizeword = enc::FrameSizeWord{.frmsizecod = 2 * rate + pad}.pack();

        const auto t0 = std::chrono::steady_clock::now();
        const OSSRA_SIP r = enc::ossra_sub(*state, {enc::kFnEncode, 0, &list, 0});
        engine_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (r.status != 0)
            fail(std::string("frame ") + std::to_string(frames) + " refused (status " + std::to_string(r.status) +
                 ": " + status_text(r.status) + ")");
        const auto* result = static_cast<const enc::ENC_OUT_LIST*>(r.list);
        ideal_words += int64_t{common::bitratetab[rate]} * 96000;
        actual_words += result->noutwords;
        for (int i = 0; i < result->noutwords; ++i) {
            bytes[2 * i] = static_cast<uint8_t>(words[i] >> 8);
            bytes[2 * i + 1] = static_cast<uint8_t>(words[i] & 0xFF);
        }
        out.write(bytes, 2 * static_cast<size_t>(result->noutwords));
        ++frames;
    }
    out.commit();
    if (const auto chunk = fileio::dataChunk(o.in); chunk && chunk->heldBytes < chunk->claimedBytes)
        std::fprintf(stderr,
                     "engine-encode: warning: %s: its data chunk claims %llu bytes, the file holds %llu; "
                     "encoded as far as the data goes\n",
                     o.in, static_cast<unsigned long long>(chunk->claimedBytes),
                     static_cast<unsigned long long>(chunk->heldBytes));
    const double audio_seconds = frames * double(kFrame) / info.samplerate;
    std::printf("%ld frames, %d Hz, mode %d%s, %d kbit/s: %.0f frames/s (%.0f x real time)\n", frames, info.samplerate,
                o.acmod, o.lfe ? "+LFE" : "", o.kbps, engine_seconds > 0 ? frames / engine_seconds : 0.0,
                engine_seconds > 0 ? audio_seconds / engine_seconds : 0.0);
    return 0;
}

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "engine-encode: %s\n", e.what());
        return 1;
    }
}
