// PcmInput: the audio file an export reads (WAVE, AIFF, FLAC, ... through libsndfile), delivered as
// interleaved 16-bit sample frames of six channels in the order the codec module types its inputs by:
// L R C LFE Ls Rs. Each channel of the file goes to the position its layout names (the WAVE channel mask;
// files without one take the usual order for their channel count), the positions the file lacks stay silent.
//
// Use: open (checks the file) -> read ... until it answers 0.
#pragma once

#include "hyx/AEffect.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace host {

class PcmInput {
public:
    // The positions are the speakers' places in the effect interface's arrangement, which runs in WAVE order.
    enum Position {
        L = hyxSpeakerIndexOf(kHyxSpeakerL),
        R = hyxSpeakerIndexOf(kHyxSpeakerR),
        C = hyxSpeakerIndexOf(kHyxSpeakerC),
        LFE = hyxSpeakerIndexOf(kHyxSpeakerLfe),
        Ls = hyxSpeakerIndexOf(kHyxSpeakerLs),
        Rs = hyxSpeakerIndexOf(kHyxSpeakerRs),
    };
    static constexpr int kPositions = 6;  // L R C LFE Ls Rs

    // Throws HostError with one line for a file that is not audio, or has a sample rate other than 32, 44.1
    // or 48 kHz, more than six channels or a layout with no place in L R C LFE Ls Rs.
    explicit PcmInput(const std::string& path);
    PcmInput(const PcmInput&) = delete;
    PcmInput& operator=(const PcmInput&) = delete;
    ~PcmInput();

    int sampleRate() const { return sampleRate_; }
    int channels() const { return int(positions_.size()); }  // of the file
    int64_t frames() const { return frames_; }               // of the file, as it says
    const std::vector<int>& positions() const { return positions_; }

    // Up to `frames` sample frames of kPositions samples each into `out`; the count read, 0 at the end.
    int32_t read(int16_t* out, int32_t frames);

    // The positions of a file's channels by libsndfile's channel map (empty when the file has none); throws
    // HostError for a layout that does not fit.
    static std::vector<int> placeChannels(const std::vector<int>& channelMap, int channels);

private:
    // Up to `frames` sample frames into out, each channel in its position; the count read.
    int64_t readSixteenBit(int16_t* out, int64_t frames);  // the file's own 16-bit samples
    int64_t readConverted(int16_t* out, int64_t frames);   // any other sample type, through float
    // `frames` frames of the file's channels, each converted to 16 bits, into their positions in out.
    template <class Sample, class Convert>
    void place(const Sample* samples, int64_t frames, int16_t* out, Convert convert) const;

    SNDFILE* file_ = nullptr;
    int sampleRate_ = 0;
    int64_t frames_ = 0;
    int64_t position_ = 0;  // sample frames read
    std::vector<int> positions_;
    bool sixteenBit_ = false;
    bool inOrder_ = false;  // six channels, each already in its position
    std::vector<int16_t> samples_;
    std::vector<float> buffer_;
};

}  // namespace host
