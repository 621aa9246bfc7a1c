/*
 * Opens an audio file with libsndfile and spreads its channels over six fixed positions of 16-bit
 * samples. The constructor settles the layout once, in positions_, and picks the path that read
 * takes: straight into the caller's buffer, through 16-bit staging, or through float. Both staged
 * paths end in place, which silences the positions the file lacks. The file is read forward only,
 * with position_ counting the frames delivered.
 */
#include "host/pcm_input.h"

#include "host/host_error.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// The usual order of a file without a channel layout, by channel count.
const std::vector<int> kDefaultPositions[] = {
    {},
    {PcmInput::C},
    {PcmInput::L, PcmInput::R},
    {PcmInput::L, PcmInput::R, PcmInput::C},
    {PcmInput::L, PcmInput::R, PcmInput::Ls, PcmInput::Rs},
    {PcmInput::L, PcmInput::R, PcmInput::C, PcmInput::Ls, PcmInput::Rs},
    {PcmInput::L, PcmInput::R, PcmInput::C, PcmInput::LFE, PcmInput::Ls, PcmInput::Rs},
};

// Gives -1 for a speaker with no place among the six. Rear and side surrounds share a position, so
// a layout that has both pairs is turned down by the duplicate check in placeChannels.
int positionOf(int channel, int channels) {
    switch (channel) {
        case SF_CHANNEL_MAP_MONO: return channels == 1 ? PcmInput::C : -1;
        case SF_CHANNEL_MAP_LEFT:
        case SF_CHANNEL_MAP_FRONT_LEFT: return PcmInput::L;
        case SF_CHANNEL_MAP_RIGHT:
        case SF_CHANNEL_MAP_FRONT_RIGHT: return PcmInput::R;
        case SF_CHANNEL_MAP_CENTER:
        case SF_CHANNEL_MAP_FRONT_CENTER: return PcmInput::C;
        case SF_CHANNEL_MAP_LFE: return PcmInput::LFE;
        case SF_CHANNEL_MAP_REAR_LEFT:
        case SF_CHANNEL_MAP_SIDE_LEFT: return PcmInput::Ls;
        case SF_CHANNEL_MAP_REAR_RIGHT:
        case SF_CHANNEL_MAP_SIDE_RIGHT: return PcmInput::Rs;
        case SF_CHANNEL_MAP_REAR_CENTER: return PcmInput::Ls;  // the single surround of 2/1 and 3/1
        default: return -1;
    }
}

// The most frames one pass of read asks for; samples_ and buffer_ are sized to it, so a larger
// request would overrun them.
constexpr int kBlockFrames = 4096;

}  // namespace

std::vector<int> PcmInput::placeChannels(const std::vector<int>& channelMap, int channels) {
    // Has to come first, since the count is the index into kDefaultPositions, whose last entry is
    // for six channels.
    if (channels < 1 || channels > kPositions)
        throw HostError("unsupported channel count " + std::to_string(channels) + " (1 to 6)");
    if (channelMap.empty()) return kDefaultPositions[channels];
    std::vector<int> positions;
    for (int i = 0; i < channels; ++i) {
        const int position = i < int(channelMap.size()) ? positionOf(channelMap[size_t(i)], channels) : -1;
        // Two channels in one position would overwrite each other in place, so a repeat is
        // refused, as is a map shorter than the channel count. Left, right and rear centre give L,
        // R, Ls.
        if (position < 0 || std::count(positions.begin(), positions.end(), position))
            throw HostError("unsupported channel layout (its channels have no places among L R C LFE Ls Rs)");
        positions.push_back(position);
    }
    return positions;
}

PcmInput::PcmInput(const std::string& path) {
    SF_INFO info{};
    file_ = sf_open(path.c_str(), SFM_READ, &info);
    if (!file_) throw HostError(path + ": not an audio file this program reads (" + sf_strerror(nullptr) + ")");
    // The destructor does not run for an object whose constructor throws, so the file is closed by
    // hand on the way out.
    try {
        if (info.samplerate != 32000 && info.samplerate != 44100 && info.samplerate != 48000)
            throw HostError(path + ": unsupported sample rate " + std::to_string(info.samplerate) +
                            " Hz (32000, 44100 or 48000)");
        std::vector<int> map(size_t(std::max(info.channels, 0)));
        // The command takes the map's size in bytes. When it reports no map, the cleared vector
        // makes placeChannels use the usual order.
        if (map.empty() || !sf_command(file_, SFC_GET_CHANNEL_MAP_INFO, map.data(), int(map.size() * sizeof(int))))
            map.clear();
        try {
            positions_ = placeChannels(map, info.channels);
        } catch (const HostError& e) {
            throw HostError(path + ": " + e.what());
        }
    } catch (...) {
        sf_close(file_);
        throw;
    }
    sampleRate_ = info.samplerate;
    frames_ = info.frames;
    // 16-bit samples are what the codec module takes: read as they are, with no conversion on the way.
    sixteenBit_ = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
    // Holds just for a six-channel file laid out L R C LFE Ls Rs, where a file frame and an output
    // frame have the same shape.
    inOrder_ = positions_ == kDefaultPositions[kPositions];
}

PcmInput::~PcmInput() { sf_close(file_); }

// Works in blocks: 10000 frames are fetched as 4096, 4096 and 1808. In a file of 5000 frames the
// second block is cut to 904 and the third comes out as 0, which ends the loop with 5000 returned.
int32_t PcmInput::read(int16_t* out, int32_t frames) {
    int32_t done = 0;
    while (done < frames) {
        // A read past the end clears the rest of its buffer: the caller's is not asked for more than is left.
        sf_count_t want = std::min<sf_count_t>(kBlockFrames, frames - done);
        if (frames_ > 0) want = std::min<sf_count_t>(want, frames_ - position_);  // 0: a length it does not know
        if (want <= 0) break;
        int16_t* first = out + size_t(done) * kPositions;
        // A file of six channels in the positions' own order reads straight into place.
        const sf_count_t got = sixteenBit_ && inOrder_ ? sf_readf_short(file_, first, want)
                               : sixteenBit_           ? readSixteenBit(first, want)
                                                       : readConverted(first, want);
        // Nothing read is either an error, which throws, or an end earlier than the stated length,
        // which returns what was gathered.
        if (got <= 0) {
            if (sf_error(file_) != SF_ERR_NO_ERROR)
                throw HostError(std::string("reading failed: ") + sf_strerror(file_));
            break;
        }
        done += int32_t(got);
        position_ += got;
    }
    return done;
}

int64_t PcmInput::readSixteenBit(int16_t* out, int64_t frames) {
    // The staging block holds the file's own channel count per frame, not six. Its size is the
    // same on each call, so it is allocated once.
    samples_.resize(size_t(kBlockFrames) * positions_.size());
    const sf_count_t got = sf_readf_short(file_, samples_.data(), frames);
    place(samples_.data(), got, out, [](int16_t x) { return x; });
    return got;
}

int64_t PcmInput::readConverted(int16_t* out, int64_t frames) {
    buffer_.resize(size_t(kBlockFrames) * positions_.size());
    const sf_count_t got = sf_readf_float(file_, buffer_.data(), frames);
    place(buffer_.data(), got, out, [](float sample) {
        // libsndfile scales integer samples to the range -1 to 1 for float reads, so 0.5 becomes
        // 16384. Full scale 1.0 gives 32768, one too many for 16 bits, and is clamped to 32767
        // before the cast could wrap it. NaN passes through a clamp, so it is made silence first.
        const float x = sample * 32768.0f;
        return std::isnan(x) ? int16_t(0) : int16_t(std::lrint(std::clamp(x, -32768.0f, 32767.0f)));
    });
    return got;
}

template <class Sample, class Convert>
void PcmInput::place(const Sample* samples, int64_t frames, int16_t* out, Convert convert) const {
    const size_t channels = positions_.size();
    for (int64_t t = 0; t < frames; ++t) {
        int16_t* frame = out + size_t(t) * kPositions;
        // Silence goes in before the channels, for the positions none of them fills: a 2/1 frame l
        // r s comes out as l r 0 0 s 0.
        std::fill(frame, frame + kPositions, int16_t(0));
        for (size_t c = 0; c < channels; ++c) frame[positions_[c]] = convert(samples[size_t(t) * channels + c]);
    }
}

}  // namespace host
