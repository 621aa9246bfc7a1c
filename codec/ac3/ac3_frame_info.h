// AC3FrameInfo: the codec module's reader of AC-3 frame headers (A/52 sync information and bit-stream
// information), optionally behind the 16-byte time-stamp header, in stored or byte-swapped word order.
//
// The file decoder recognises a stream, publishes its attributes and description, finds frame boundaries and
// resynchronises with it; the file encoder learns the bit-stream mode for the IEC 61937 burst information.
// Nothing beyond the bit-stream information is read: no CRC, no audio block, no skip field, no auxiliary data.
// Every read stays inside the bytes the caller passes.
#pragma once

#include "codec/base/kstring.h"

#include <cstdint>

class AC3FrameInfo {
public:
    enum Type : int32_t {
        TypeTimeStamp = 0,  // a time-stamp header precedes the frame
        TypeStored = 1,     // sync word in stored order: bytes 0B 77
        TypeSwapped = 2,    // byte-swapped 16-bit words: bytes 77 0B
    };

    static constexpr int32_t kTimeStampBytes = 16;
    // The sync information in whole 16-bit words (syncword, crc1, fscod and frmsizecod with the first bsi byte),
    // so that a byte-swapped header can be read as well.
    static constexpr int32_t kSyncInfoBytes = 6;
    // Enough for the sync information and the longest bit-stream information (159 bits).
    static constexpr int32_t kHeaderBytes = 32;

    // Filled by parseHeader and parse; all 0 after construction.
    int32_t type = 0;
    int32_t frameSize = 0;  // bytes, with the time-stamp header when one precedes
    float sampleRate = 0;
    int8_t frmsizecod = 0;
    int32_t kbps = 0;
    int8_t bsid = 0, bsmod = 0, acmod = 0;
    int8_t cmixlev = 0, surmixlev = 0, dsurmod = 0;  // only when present
    bool lfeon = false;
    int8_t dialnorm = 0;
    bool compre = false;
    uint8_t compr = 0;
    bool langcode = false;
    uint8_t langcod = 0;
    bool audprodie = false;
    int8_t mixlevel = 0;  // dB SPL: the 5-bit field + 80
    int8_t roomtyp = 0;
    // The second channel of mode 1+1 (acmod 0).
    int8_t dialnorm2 = 0;
    bool compr2e = false;
    uint8_t compr2 = 0;
    bool langcod2e = false;
    uint8_t langcod2 = 0;
    bool audprodi2e = false;
    int8_t mixlevel2 = 0;
    int8_t roomtyp2 = 0;
    bool copyrightb = false, origbs = false;
    bool timecod1e = false, timecod2e = false;
    int8_t hours = 0, minutes = 0, seconds = 0, frames = 0, fraction = 0;  // from the bit stream or the header
    int32_t sampleOffset = 0;  // samples word of the time-stamp header (0 without one)
    bool addbsie = false;
    int8_t addbsil = 0;       // bytes of additional information: the 6-bit field + 1
    float frameRate = 0;      // time-code frames per second: 30 unless a time-stamp header says otherwise
    int32_t bitPosition = 0;  // read position of readBits, in bits

    // n <= 16 bits, most significant first, from bitPosition on; advances bitPosition. A read touches at most
    // two bytes (bitPosition % 8 + n <= 16), and the second only when the bits reach into it.
    int16_t readBits(const uint8_t* data, int n);

    // The offset of the first frame start among the n bytes (a sync word in either order, or a time-stamp
    // header followed by one), or -1.
    static int32_t findSync(const uint8_t* data, int32_t n);

    // The sync information only: type, sampleRate, frmsizecod, kbps, frameSize. The frame size in bytes, or -1
    // for no sync, a reserved sample rate or size code, or fewer than the sync information's bytes.
    int32_t parseHeader(const uint8_t* data, int32_t size);

    // The sync and bit-stream information. The frame size, or -1 as parseHeader and for a bsid above 8. When
    // fewer than frameSize bytes are given, the frame size alone: the fields behind kbps keep their values.
    int32_t parse(const uint8_t* data, int32_t size);

    int32_t bitRate() const { return kbps * 1000; }
    int32_t channelCount() const;  // full-bandwidth channels plus the LFE
    double originTime() const;     // start of the frame in seconds
    // Replaces the text with the stream's multi-line description.
    Korvandel::String& infoText(Korvandel::String& text) const;

private:
    // The sync information. `frame` is set to the frame's first byte, or to `swapped` (which receives a
    // byte-swapped copy of the first kHeaderBytes at most) for type 2.
    int32_t parseSyncInfo(const uint8_t* data, int32_t size, uint8_t* swapped, const uint8_t** frame);
    void parseBitStreamInfo(const uint8_t* frame);
    void parseTimeStamp(const uint8_t* header);
};
