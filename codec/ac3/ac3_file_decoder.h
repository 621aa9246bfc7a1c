// AC3FileDecoder: the host's decoder of AC-3 files. It recognises the stream by its first frame header,
// publishes the stream's attributes, then reads the file frame by frame, passes each frame to its decoder
// process and serves the host's requests for interleaved 16-bit samples from a ring of decoded samples.
//
// Sequence (the host's): openInput (stream and attributes) -> readSamples / seekInput ... -> closeInput ->
// released. The host owns the stream; it is not closed here. Attributes set by openInput: "AudioInfo" (text),
// "AudioOriginTime", "AudioBitRate", "AudioSampleRate" (doubles), "AudioChannels", "AudioSampleFormat" (1),
// "AudioFrameFormat" (0), "AudioFrameSize" (bytes of one sample frame), "AudioSampleSize" (16),
// "AudioByteOrder" (1), "MediaFrameCount" (integers). Samples are interleaved L R C LFE then the surrounds,
// leaving out the channels the stream lacks.
//
// Damage: a frame the decoder refuses becomes one frame of silence. Where no frame header stands where the
// next frame should begin, the reader searches on, as far as it takes, for a frame whose header is confirmed by
// the one behind it (or by the end of the data), and puts silence in place of the frames the damage took,
// counted from the frames' own sizes, so the length stays true. A file from which no frame decodes fails.
//
// A change of sample rate ends the stream (one sample rate is all the host's output can carry): the reads
// deliver the audio before it, then answer 0, and the stream is left at the first frame of the new rate.
#pragma once

#include "codec/ac3/ac3_decoder_process.h"
#include "codec/ac3/ac3_frame_info.h"
#include "codec/base/audio_decoder.h"
#include "codec/base/ref.h"
#include "codec/base/ring_buffer.h"

#include <vector>

class AC3FileDecoder : public Korvandel::AudioDecoder {
public:
    static constexpr int32_t kFrameSamples = 1536;  // per channel
    static constexpr int32_t kDecoderBlock = 4096;  // the block size the decoder is prepared with
    static constexpr int32_t kHeadBytes = 4096;     // read by openInput to recognise the stream
    static constexpr int32_t kPcmSamples = 32768;   // one decoded frame, interleaved
    static constexpr int32_t kRingSamples = 262144;
    static constexpr int32_t kRingSpare = 16384;    // beyond a request larger than the ring
    static constexpr int32_t kWindowBytes = 65536;  // read ahead at a time
    // Enough for a frame header behind a time-stamp header.
    static constexpr int32_t kPeekBytes = AC3FrameInfo::kTimeStampBytes + AC3FrameInfo::kHeaderBytes;

    // Takes over the caller's reference to the process.
    explicit AC3FileDecoder(AC3DecoderProcess* process);

    // ResultFalse when the file does not begin with a whole AC-3 frame (or a time-stamp header and one);
    // nothing is published then. The stream is left at its start.
    Korvandel::tresult openInput(Korvandel::IHostByteStream* stream,
                                 Korvandel::IHostAttributeList* attributes) override;
    // ResultOk when the bytes begin with an AC-3 frame header, else ResultFalse.
    Korvandel::tresult probeInput(const void* bytes, int32_t count) override;
    // Up to `frames` sample frames; fewer only at the end of the data (0 then). -1 when the stream fails, the
    // decoder cannot be prepared, no frame of the stream decodes, or before openInput and after closeInput.
    int32_t readSamples(int16_t* samples, int32_t frames) override;
    // Moves to sample frame `frame`, counted in the frames the file holds; the position reached, or -1
    // (nothing changed) when the stream has no such frame or cannot be read there.
    int64_t seekInput(int64_t frame) override;
    Korvandel::tresult closeInput() override;

    // Interleaved position of decoder output `output` of a stream with this coding mode and LFE; -1 when the
    // stream has no such output.
    static int32_t channelPosition(int32_t acmod, bool lfeon, int32_t output);

protected:
    ~AC3FileDecoder() override;

private:
    // A frame found in the stream: where it begins, its length (with a time-stamp header) and its header.
    struct Found {
        int64_t pos = 0;
        int32_t size = 0;
        AC3FrameInfo header;
    };
    enum class Next { Frame, End, RateChange, Failed };
    struct Reading {
        int64_t pos = 0;         // where the next frame should begin
        int32_t lastSize = 0;    // length of the last frame taken, good or refused
        int64_t lostFrames = 0;  // frames the last search skipped
    };

    bool start(int32_t want);
    // Queues what comes next until the ring holds `want` samples or the stream has ended.
    void fill(int64_t want);
    // Reads the next frame and decodes it: held for the ring, or counted as silence with what damage took.
    void decodeNext();
    // The next frame from `at.pos` on: there, or after the damage as far as it reaches.
    Next nextFrame(Reading& at, Found& found);
    bool frameAt(int64_t pos, Found& found);
    // Whether a frame's start is confirmed: the next frame's header follows it, or the data ends with it.
    bool confirmed(const Found& found);
    int64_t framesIn(int64_t bytes, int32_t before, int32_t after) const;
    // Bytes [pos, pos + n) of the stream, through a read-ahead window; fewer at the end of the data, null when
    // the stream fails.
    const uint8_t* bytesAt(int64_t pos, int32_t n, int32_t& got);
    void queue(const int16_t* samples, int32_t n);
    void queueSilence();
    void resetReading(int64_t position, int32_t frameSize);

    Korvandel::Ref<AC3DecoderProcess> process_;
    AC3FrameInfo info_;  // of the stream's first frame
    bool notStarted_ = true;
    Korvandel::CmTRingBuffer<int16_t> ring_;
    int32_t map_[AC3DecoderProcess::kMaxChannels];
    std::vector<int16_t> pcm_;
    int64_t size_ = 0;  // of the stream

    // Read-ahead window.
    std::vector<uint8_t> window_;
    int64_t windowStart_ = 0;
    int32_t windowBytes_ = 0;

    enum class State { Reading, Ended, Failed } state_ = State::Reading;
    Reading reading_;
    int64_t silence_ = 0;      // frames of silence due before what comes next
    int32_t held_ = 0;         // samples of a decoded frame in pcm_, due after the silence
    bool decodedAny_ = false;  // since openInput: until a frame decodes, the silence waits
    int64_t discard_ = 0;      // samples still to drop after a seek
};
