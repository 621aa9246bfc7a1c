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
// Damage: a frame the decoder refuses becomes one frame of silence, and after a frame header that does not
// parse the reader searches one frame length for the next, putting silence in place of the frames it skipped,
// so the length stays true; a longer damaged region ends the stream there.
#pragma once

#include "codec/ac3/ac3_decoder_process.h"
#include "codec/ac3/ac3_frame_info.h"
#include "codec/base/audio_decoder.h"
#include "codec/base/ref.h"
#include "codec/base/ring_buffer.h"

#include <vector>

class AC3FileDecoder : public Korvandel::AudioDecoder {
public:
    static constexpr int32_t kFrameSamples = 1536;      // per channel
    static constexpr int32_t kDecoderBlock = 4096;      // the block size the decoder is prepared with
    static constexpr int32_t kHeadBytes = 4096;         // read by openInput to recognise the stream
    static constexpr int32_t kFrameBufferBytes = 9216;  // more than a frame with its time-stamp header
    static constexpr int32_t kPcmSamples = 32768;       // one decoded frame, interleaved
    static constexpr int32_t kRingSamples = 262144;
    static constexpr int32_t kRingSpare = 16384;     // beyond a request larger than the ring
    static constexpr int32_t kResyncSkipBytes = 18;  // past the point where a header failed

    // Takes over the caller's reference to the process.
    explicit AC3FileDecoder(AC3DecoderProcess* process);

    // ResultFalse when the file does not begin with a whole AC-3 frame (or a time-stamp header and one);
    // nothing is published then. The stream is left at its start.
    Korvandel::tresult openInput(Korvandel::IHostByteStream* stream,
                                 Korvandel::IHostAttributeList* attributes) override;
    // ResultOk when the bytes begin with an AC-3 frame header, else ResultFalse.
    Korvandel::tresult probeInput(const void* bytes, int32_t count) override;
    // Up to `frames` sample frames; fewer only at the end of the data (0 then). -1 when the stream fails, the
    // decoder cannot be prepared, or before openInput and after closeInput.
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
    enum class Read { Frame, End, Failed };

    bool start(int32_t want);
    // Decodes the next frame into the ring, or silence for it and for frames the damage swallowed.
    void decodeNext();
    // The next frame into `buffer`: its start `pos`, its length `size` (in: the last frame's) and `header`.
    // `reach` bytes behind a header that fails are searched for the next one.
    Read readFrame(uint8_t* buffer, int32_t& size, int32_t reach, int64_t& pos, AC3FrameInfo& header);
    // The first frame header within `reach` bytes from kResyncSkipBytes past `pos`; `pos` is moved to it.
    Read resync(uint8_t* buffer, int32_t reach, int64_t& pos);
    void queue(const int16_t* samples, int32_t n);
    void queueSilence();
    int32_t readBytes(uint8_t* buffer, int32_t n);  // bytes read, -1 when the stream fails
    bool seekTo(int64_t position);
    void resetReading(int64_t position, int32_t frameSize);

    Korvandel::Ref<AC3DecoderProcess> process_;
    AC3FrameInfo info_;  // of the stream's first frame
    bool notStarted_ = true;
    Korvandel::CmTRingBuffer<int16_t> ring_;
    int32_t map_[AC3DecoderProcess::kMaxChannels];
    std::vector<uint8_t> frame_;
    std::vector<int16_t> pcm_;

    // Reading.
    enum class State { Reading, Ended, Failed } state_ = State::Reading;
    int32_t frameBytes_ = 0;       // length of the last frame read
    int64_t goodEnd_ = 0;          // stream position behind the last frame decoded
    int32_t goodSize_ = 0;         // its length: frames skipped by damage are counted in it
    int64_t silentSinceGood_ = 0;  // frames of silence queued since then
    int64_t discard_ = 0;          // samples still to drop after a seek
};
