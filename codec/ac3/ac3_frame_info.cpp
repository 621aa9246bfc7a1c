/*
 * Reads AC-3 frame headers bit by bit into public fields. parseHeader and parse both start in
 * parseSyncInfo, which finds the byte order, copies a swapped header into stored order and derives
 * the frame size. It leaves bitPosition behind the sync information, where parse carries on
 * through parseBitStreamInfo; parseTimeStamp comes last and overrides the time fields. The reads
 * share bitPosition, so their order must follow the bit stream exactly. originTime and infoText
 * only interpret the fields of the last parse.
 */
#include "codec/ac3/ac3_frame_info.h"

#include <algorithm>
#include <cassert>

#include "engine/common/frame_sizes.h"
#include "engine/common/mode_tables.h"

using Korvandel::String;
namespace common = ossra::common;

namespace {

constexpr int kMaxBsid = 8;  // a higher bsid is a stream this reader does not know

// Bit-stream field widths.
constexpr int kSyncBits = 32;  // syncword and crc1, skipped
constexpr int kFscodBits = 2, kFrmsizecodBits = 6;
constexpr int kBsidBits = 5, kBsmodBits = 3, kAcmodBits = 3, kMixlevBits = 2, kDsurmodBits = 2;
constexpr int kDialnormBits = 5, kComprBits = 8, kLangcodBits = 8, kMixlevelBits = 5, kRoomtypBits = 2;
constexpr int kHoursBits = 5, kMinutesBits = 6, kSeconds8Bits = 3, kSecondsBits = 3, kFramesBits = 5;
constexpr int kFractionBits = 6, kAddbsilBits = 6;
constexpr int kMixlevelOffset = 80;  // dB SPL of mixlevel 0

// Two decimal digits, the units in the low four bits: 0x59 with mask 7 gives 9 + 10 * 5 = 59.
int bcd(uint16_t word, uint16_t tensMask) { return (word & 0x0F) + 10 * ((word >> 4) & tensMask); }

uint16_t wordAt(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

}  // namespace

// Lines up to two bytes in a 16-bit window, shifts the field down and masks it. With bit 6 and n 5
// the field reaches the second byte; the shift is 16 - 6 - 5 = 5 and the mask 31. Fields read in
// this file have at most 8 bits, so bit + n stays at 15 or below.
int16_t AC3FrameInfo::readBits(const uint8_t* data, int n) {
    const int byte = bitPosition >> 3, bit = bitPosition & 7;
    assert(n >= 0 && n <= 16 && bit + n <= 16);
    const uint32_t window = uint32_t(data[byte]) << 8 | (bit + n > 8 ? data[byte + 1] : 0u);
    bitPosition += n;
    return int16_t((window >> (16 - bit - n)) & ((1u << n) - 1));
}

int32_t AC3FrameInfo::findSync(const uint8_t* data, int32_t n) {
    if (!data) return -1;
    auto isSync = [](const uint8_t* p) { return (p[0] == 0x0B && p[1] == 0x77) || (p[0] == 0x77 && p[1] == 0x0B); };
    for (int32_t i = 0; i + 1 < n; ++i) {
        if (isSync(data + i)) return i;
        // The sync word behind a time-stamp header lies at i + 16 and i + 17, so both must be
        // inside n. Requiring it keeps a chance 01 10 in the data from passing as a frame start.
        if (data[i] == 0x01 && data[i + 1] == 0x10 && i + kTimeStampBytes + 1 < n && isSync(data + i + kTimeStampBytes))
            return i;
    }
    return -1;
}

// Sets type, and often sampleRate, before the later checks can fail, so after -1 the fields may
// mix two frames.
int32_t AC3FrameInfo::parseSyncInfo(const uint8_t* data, int32_t size, uint8_t* swapped, const uint8_t** frame) {
    if (!data || size < kSyncInfoBytes) return -1;
    const bool timeStamp = data[0] == 0x01 && data[1] == 0x10;
    const int32_t offset = timeStamp ? kTimeStampBytes : 0;
    // Behind a time-stamp header the need grows from 6 to 22 bytes.
    if (size < offset + kSyncInfoBytes) return -1;

    const uint8_t* f = data + offset;
    const bool stored = f[0] == 0x0B && f[1] == 0x77;
    if (!stored && !(f[0] == 0x77 && f[1] == 0x0B)) return -1;
    type = timeStamp ? TypeTimeStamp : stored ? TypeStored : TypeSwapped;  // behind a header: stored order

    // Swapping the bytes of each pair lets the rest of the parse use one bit order. The mask drops
    // an odd last byte: 7 bytes given means 6 copied.
    if (type == TypeSwapped) {
        // Only as many pairs as the header parse reads, never past the bytes given.
        const int32_t n = std::min(size, kHeaderBytes) & ~1;
        for (int32_t i = 0; i < n; i += 2) {
            swapped[i] = f[i + 1];
            swapped[i + 1] = f[i];
        }
        f = swapped;
    }
    *frame = f;

    bitPosition = kSyncBits;
    const int fscod = readBits(f, kFscodBits);
    if (fscod >= common::kSampleRateCodes) return -1;
    sampleRate = float(common::sampleratetab[fscod]);
    const int code = readBits(f, kFrmsizecodBits);
    frmsizecod = int8_t(code);
    if (code >= common::kFrameSizeCodes) return -1;
    // Codes come in pairs with the same bit rate, so codes 0 and 1 both take entry 0.
    kbps = common::bitratetab[code / 2];

    // The table counts 16-bit words: 896 words make 1792 bytes, or 1808 with a time-stamp header.
    frameSize = 2 * common::frame_words(fscod, code) + offset;
    return frameSize;
}

// The swapped copy is dropped on return, and bsid and the fields behind it keep what an earlier
// parse left.
int32_t AC3FrameInfo::parseHeader(const uint8_t* data, int32_t size) {
    uint8_t swapped[kHeaderBytes];
    const uint8_t* frame = nullptr;
    return parseSyncInfo(data, size, swapped, &frame);
}

int32_t AC3FrameInfo::parse(const uint8_t* data, int32_t size) {
    // frame may point into this copy, so it must outlive the reads below. The longest header read
    // here, acmod 0 with all optional fields, takes 153 bits, which fit in 20 of the 32 bytes.
    uint8_t swapped[kHeaderBytes];
    const uint8_t* frame = nullptr;
    if (parseSyncInfo(data, size, swapped, &frame) < 0) return -1;
    // A whole frame is at least 128 bytes, so the bit-stream information lies inside the bytes given.
    if (size < frameSize) return frameSize;

    bsid = int8_t(readBits(frame, kBsidBits));
    if (bsid > kMaxBsid) return -1;
    parseBitStreamInfo(frame);
    // Has to follow parseBitStreamInfo, which writes the same time fields and resets sampleOffset
    // and frameRate.
    if (type == TypeTimeStamp) parseTimeStamp(data);
    return frameSize;
}

void AC3FrameInfo::parseBitStreamInfo(const uint8_t* f) {
    // bitPosition stands behind bsid. Optional fields start from 0, so nothing of an earlier frame shows.
    cmixlev = surmixlev = dsurmod = 0;
    dialnorm2 = 0;
    compr2e = langcod2e = audprodi2e = false;
    compr = langcod = compr2 = langcod2 = 0;
    mixlevel = roomtyp = mixlevel2 = roomtyp2 = 0;
    hours = minutes = frames = fraction = 0;
    addbsil = 0;

    bsmod = int8_t(readBits(f, kBsmodBits));
    acmod = int8_t(readBits(f, kAcmodBits));
    // Each optional field must be read exactly when the stream holds it, or all later fields
    // shift. acmod 7 (3/2) reads both mix levels and no dsurmod; acmod 2 reads dsurmod alone.
    if (common::has_centre(acmod)) cmixlev = int8_t(readBits(f, kMixlevBits));
    if (common::has_surround(acmod)) surmixlev = int8_t(readBits(f, kMixlevBits));
    if (acmod == 2) dsurmod = int8_t(readBits(f, kDsurmodBits));
    lfeon = readBits(f, 1);

    dialnorm = int8_t(readBits(f, kDialnormBits));
    // The assignment is meant: the flag is stored and tested in one step, and the value is read
    // only when it is set.
    if ((compre = readBits(f, 1))) compr = uint8_t(readBits(f, kComprBits));
    if ((langcode = readBits(f, 1))) langcod = uint8_t(readBits(f, kLangcodBits));
    if ((audprodie = readBits(f, 1))) {
        // The 5-bit field reaches 31, so the sum is at most 111 and fits int8_t.
        mixlevel = int8_t(readBits(f, kMixlevelBits) + kMixlevelOffset);
        roomtyp = int8_t(readBits(f, kRoomtypBits));
    }
    if (acmod == 0) {
        dialnorm2 = int8_t(readBits(f, kDialnormBits));
        if ((compr2e = readBits(f, 1))) compr2 = uint8_t(readBits(f, kComprBits));
        if ((langcod2e = readBits(f, 1))) langcod2 = uint8_t(readBits(f, kLangcodBits));
        if ((audprodi2e = readBits(f, 1))) {
            mixlevel2 = int8_t(readBits(f, kMixlevelBits) + kMixlevelOffset);
            roomtyp2 = int8_t(readBits(f, kRoomtypBits));
        }
    }
    copyrightb = readBits(f, 1);
    origbs = readBits(f, 1);

    seconds = 0;
    if ((timecod1e = readBits(f, 1))) {
        hours = int8_t(readBits(f, kHoursBits));
        minutes = int8_t(readBits(f, kMinutesBits));
        // The first time code counts in steps of 8 seconds and the second adds 0 to 7: 5 and 3
        // give 43. seconds starts from 0 because either part may be missing.
        seconds = int8_t(8 * readBits(f, kSeconds8Bits));
    }
    if ((timecod2e = readBits(f, 1))) {
        seconds = int8_t(seconds + readBits(f, kSecondsBits));
        frames = int8_t(readBits(f, kFramesBits));
        fraction = int8_t(readBits(f, kFractionBits));
    }
    if ((addbsie = readBits(f, 1))) addbsil = int8_t(readBits(f, kAddbsilBits) + 1);
    sampleOffset = 0;
    frameRate = 30.0f;
}

void AC3FrameInfo::parseTimeStamp(const uint8_t* header) {
    // Makes infoText print the time even when the bit stream carries no time code.
    timecod1e = true;
    hours = int8_t(bcd(wordAt(header + 2) & 0x3F, 0x3));
    minutes = int8_t(bcd(wordAt(header + 4) & 0x7F, 0x7));
    seconds = int8_t(bcd(wordAt(header + 6) & 0x7F, 0x7));
    frames = int8_t(bcd(wordAt(header + 8) & 0x3F, 0x3));
    // The word is taken as signed, so 0xFFFF becomes -1; originTime and infoText use the offset
    // only when it is positive.
    sampleOffset = int16_t(wordAt(header + 10));
    switch (wordAt(header + 12) & 0x3C) {
        case 8: frameRate = 24.0f; break;
        case 12: frameRate = 25.0f; break;
        case 16: frameRate = 29.97f; break;
        default: frameRate = 30.0f; break;
    }
}

// acmod 7 with the LFE gives 5 + 1 = 6.
int32_t AC3FrameInfo::channelCount() const { return common::chanary[acmod & 7] + (lfeon ? 1 : 0); }

// With 10 seconds, 15 frames at 30 per second and an offset of 480 samples at 48000 Hz, the result
// is 10 + 0.5 - 0.01 = 10.49. Without an offset, fraction adds 64ths of a frame, so 32 is half a
// frame. The rate checks avoid a division by zero before the first parse.
double AC3FrameInfo::originTime() const {
    const double base = hours * 3600.0 + minutes * 60.0 + seconds;
    const double framesTime = frameRate > 0 ? frames / double(frameRate) : 0.0;
    // A positive offset counts the samples from this frame's start to the time-code frame the header names.
    if (sampleOffset > 0 && sampleRate > 0) return base + framesTime - sampleOffset / double(sampleRate);
    return base + (frameRate > 0 ? (frames + fraction / 64.0) / frameRate : 0.0);
}

String& AC3FrameInfo::infoText(String& text) const {
    static const char* const kTypes[3] = {"SMPTE (0x01)", "Non-Intel (0x0B)", "Intel (0x77)"};
    static const char* const kRooms[4] = {"not indicated", "Large Room, X curve Monitor", "Small Room, flat Monitor",
                                          "reserved"};
    static const char* const kSurroundModes[4] = {"not indicated", "NOT Ossra Surround Encoded",
                                                  "Ossra Surround Encoded", "reserved"};
    static const char* const kModes[8] = {
        "Ch1, Ch2",      "1/0 (C)",          "2/0 (L, R)",         "3/0 (L, C, R)",
        "2/1 (L, R, S)", "3/1 (L, C, R, S)", "2/2 (L, R, SL, SR)", "3/2 (L, C, R, SL, SR)"};
    static const char* const kServices[8] = {
        "Main Audio Service: Complete Main",     "Main Audio Service: Music and Effects",
        "Associated Service: Visually Impaired", "Associated Service: Hearing Impaired",
        "Associated Service: Dialogue",          "Associated Service: Commentary",
        "Associated Service: Emergency",         "Associated Service: Voice Over"};
    static const char* const kCenterMix[4] = {"0.707 (-3dB)", "0.596 (-4.5dB)", "0.500 (-6dB)", "reserved"};
    static const char* const kSurroundMix[4] = {"0.707 (-3dB)", "0.500 (-6dB)", "0.0 (-oodB)", "reserved"};

    String line;
    auto add = [&text](const char* piece) { text.append(piece); };
    // line is a scratch string shared by the calls; its text is appended at once, so the next call
    // may overwrite it.
    auto addf = [&text, &line](const char* pattern, auto... values) {
        line.format(pattern, values...);
        text.append(line);
    };

    text.assign("Frame Size: ");
    addf(" %d bytes", frameSize);
    add("    Type: ");
    add(" ");
    // The fields are public, so indices are clamped or masked to stay inside their tables whatever
    // was stored.
    add(kTypes[std::clamp(type, 0, 2)]);
    if (audprodie) {
        add("\nRoom Type: ");
        add(kRooms[roomtyp & 3]);
        add("\nMix Level:");
        addf(" %d dB SPL", int(mixlevel));
    }
    if (acmod == 2) {
        add("\nOssra Surround Mode: ");
        add(kSurroundModes[dsurmod & 3]);
    }
    add("\nAudio Coding Mode: ");
    add(kModes[acmod & 7]);
    if (lfeon) add(" LFE");
    add("\nStream Mode: ");
    // bsmod 7 has two meanings: voice over for acmod 0 and 1 here, karaoke from acmod 2 on.
    add((bsmod & 7) == 7 && acmod >= 2 ? "Main Audio Service: Karaoke" : kServices[bsmod & 7]);
    add("\nDialog Normalization: ");
    // The field holds the level without its sign: 27 prints as "-27 dB".
    addf("-%d dB", int(dialnorm));
    add("\nData Rate: ");
    addf("%d kbps", kbps);
    if (common::has_centre(acmod)) {
        add("\nCenter Mix:");
        add(" ");
        add(kCenterMix[cmixlev & 3]);
    }
    if (common::has_surround(acmod)) {
        add("    Surround Mix:");
        add(" ");
        add(kSurroundMix[surmixlev & 3]);
    }
    add("\nCopyright:");
    add(" ");
    add(copyrightb ? "On" : "Off");
    add("         Original:");
    add(" ");
    add(origbs ? "On" : "Off");
    if (timecod1e || timecod2e) {
        add("\nStart of Frame:");
        // Follows the same condition as originTime: with a positive offset the samples are shown
        // in place of frames and fraction.
        if (sampleOffset > 0)
            addf(" %02d:%02d:%02d (-%d samples)", int(hours), int(minutes), int(seconds), sampleOffset);
        else
            addf(" %02d:%02d:%02d:%02d:%02d", int(hours), int(minutes), int(seconds), int(frames), int(fraction));
    }
    return text;
}
