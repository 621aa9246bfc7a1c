// The frame parser against the A/52 tables, against frames written here field by field, and against frames
// that an independent encoder (ffmpeg, run as a black box) wrote with chosen bit-stream information.
#include "codec/ac3/ac3_frame_info.h"
#include "tests/support/oracle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Korvandel::String;

namespace {

// A/52 table 5.18: nominal kbit/s and 16-bit words per frame at 48, 44.1 and 32 kHz, by frmsizecod.
const struct {
    // Lengths count 16-bit words. At 48 and 32 kHz both codes of a pair have the same length. At
    // 44.1 kHz the odd code is one word longer, because the exact length is not whole: 448 kbit/s
    // needs about 975.2 words, so frames of 975 and 976 are mixed.
    int kbps, words48, words44, words32;
} kStandardFrameSizes[38] = {
    {32, 64, 69, 96},        {32, 64, 70, 96},        {40, 80, 87, 120},       {40, 80, 88, 120},
    {48, 96, 104, 144},      {48, 96, 105, 144},      {56, 112, 121, 168},     {56, 112, 122, 168},
    {64, 128, 139, 192},     {64, 128, 140, 192},     {80, 160, 174, 240},     {80, 160, 175, 240},
    {96, 192, 208, 288},     {96, 192, 209, 288},     {112, 224, 243, 336},    {112, 224, 244, 336},
    {128, 256, 278, 384},    {128, 256, 279, 384},    {160, 320, 348, 480},    {160, 320, 349, 480},
    {192, 384, 417, 576},    {192, 384, 418, 576},    {224, 448, 487, 672},    {224, 448, 488, 672},
    {256, 512, 557, 768},    {256, 512, 558, 768},    {320, 640, 696, 960},    {320, 640, 697, 960},
    {384, 768, 835, 1152},   {384, 768, 836, 1152},   {448, 896, 975, 1344},   {448, 896, 976, 1344},
    {512, 1024, 1114, 1536}, {512, 1024, 1115, 1536}, {576, 1152, 1253, 1728}, {576, 1152, 1254, 1728},
    {640, 1280, 1393, 1920}, {640, 1280, 1394, 1920},
};

// Turns the table's words into bytes: fscod 0 with code 30 gives 2 * 896 = 1792. Any fscod other
// than 0 and 1 reads the 32 kHz column, and codes above 37 lie outside the table, so callers keep
// reserved codes away.
int standardBytes(int fscod, int frmsizecod) {
    const auto& row = kStandardFrameSizes[frmsizecod];
    return 2 * (fscod == 0 ? row.words48 : fscod == 1 ? row.words44 : row.words32);
}

// Packs fields one behind the other with the highest bit first, as the AC-3 syntax orders them.
// Unused bits of the last byte stay zero.
class BitWriter {
public:
    void put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            // A new zero byte starts at every eighth bit, so the next line just has to set the
            // ones. Writing the value 2 in 2 bits first gives 0x80.
            if (bit_ % 8 == 0) bytes.push_back(0);
            if ((value >> i) & 1) bytes.back() |= uint8_t(0x80 >> (bit_ % 8));
            ++bit_;
        }
    }
    std::vector<uint8_t> bytes;

private:
    // Bits written so far; its remainder by 8 is the next free position in the last byte.
    int bit_ = 0;
};

// The fields of one frame's sync and bit-stream information; -1 leaves an optional field out. By default a
// 48 kHz 448 kbit/s 3/2 frame with LFE (frmsizecod 30: 1792 bytes).
struct Bsi {
    // The members hold the raw codes as they stand in the stream, not the decoded values the
    // parser reports.
    int fscod = 0, frmsizecod = 30, bsid = 8, bsmod = 0, acmod = 7;
    int cmixlev = 1, surmixlev = 1, dsurmod = 0, lfeon = 1, dialnorm = 27;
    // A mixlevel is stored 80 below the level in dB: 25 is read back as 105. roomtyp is written
    // only together with a mixlevel.
    int compr = -1, langcod = -1, mixlevel = -1, roomtyp = 0;
    // This second set is written only for acmod 0, where two independent mono channels each carry
    // their own data.
    int dialnorm2 = 31, compr2 = -1, langcod2 = -1, mixlevel2 = -1, roomtyp2 = 0;
    int copyrightb = 0, origbs = 1;
    int timecod1 = -1, timecod2 = -1;  // 14 bits each
    // The code is one less than the number of additional bytes, so 10 is read back as 11.
    int addbsil = -1;
};

// A whole frame of the standard's size: the header written field by field, the rest filler.
std::vector<uint8_t> makeFrame(const Bsi& b) {
    BitWriter w;
    w.put(0x0B77, 16);
    w.put(0x1234, 16);  // crc1, not checked by the parser
    w.put(b.fscod, 2);
    w.put(b.frmsizecod, 6);
    w.put(b.bsid, 5);
    w.put(b.bsmod, 3);
    w.put(b.acmod, 3);
    // A centre mix level exists only where there are three front channels: acmod 3, 5 and 7. Acmod
    // 1 is odd too, but its single channel is the centre itself.
    if ((b.acmod & 1) && b.acmod != 1) w.put(b.cmixlev, 2);
    // Bit 2 of acmod is set for the modes with surround channels, 4 to 7.
    if (b.acmod & 4) w.put(b.surmixlev, 2);
    if (b.acmod == 2) w.put(b.dsurmod, 2);
    w.put(b.lfeon, 1);
    // Writes the group of fields that acmod 0 repeats for its second channel. Each optional value
    // follows a flag bit, so a value left out still costs one bit and moves everything behind it.
    auto channel = [&w](int dialnorm, int compr, int langcod, int mixlevel, int roomtyp) {
        w.put(dialnorm, 5);
        w.put(compr >= 0, 1);
        if (compr >= 0) w.put(compr, 8);
        w.put(langcod >= 0, 1);
        if (langcod >= 0) w.put(langcod, 8);
        w.put(mixlevel >= 0, 1);
        if (mixlevel >= 0) {
            w.put(mixlevel, 5);
            w.put(roomtyp, 2);
        }
    };
    channel(b.dialnorm, b.compr, b.langcod, b.mixlevel, b.roomtyp);
    if (b.acmod == 0) channel(b.dialnorm2, b.compr2, b.langcod2, b.mixlevel2, b.roomtyp2);
    w.put(b.copyrightb, 1);
    w.put(b.origbs, 1);
    // Both time codes have their own flag, so either can be present without the other.
    for (int tc : {b.timecod1, b.timecod2}) {
        w.put(tc >= 0, 1);
        if (tc >= 0) w.put(tc, 14);
    }
    w.put(b.addbsil >= 0, 1);
    // Only the length code is written; the additional bytes it announces are taken from the
    // filler.
    if (b.addbsil >= 0) w.put(b.addbsil, 6);
    std::vector<uint8_t> frame = w.bytes;
    // Reserved codes have no row in the table, so those frames get a fixed 128 bytes, enough for
    // the header. All others are filled up to the standard's length with a non-zero byte.
    frame.resize(b.fscod == 3 || b.frmsizecod > 37 ? 128 : size_t(standardBytes(b.fscod, b.frmsizecod)), 0x5A);
    return frame;
}

// Takes its argument by value, so the caller's frame stays as it was. A last odd byte keeps its
// place, and comparing i + 1 with the size keeps an empty vector from underflowing.
std::vector<uint8_t> swapped(std::vector<uint8_t> bytes) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

// The 16-byte time-stamp header: BCD time code, sample offset, rate code, engine word.
std::vector<uint8_t> withTimeStamp(const std::vector<uint8_t>& frame, int h, int m, int s, int f, int offset,
                                   int rate) {
    // Two decimal digits become two hex digits: 59 gives 0x59. It holds for 0 to 99.
    auto bcd = [](int v) { return uint16_t((v / 10) << 4 | (v % 10)); };
    const uint16_t words[8] = {0x0110, bcd(h), bcd(m), bcd(s), bcd(f), uint16_t(offset), uint16_t(rate), 0x0007};
    std::vector<uint8_t> out;
    for (uint16_t word : words) {
        // Words are stored high byte first, so the header starts with 0x01 0x10 and stands before
        // a frame that is not swapped.
        out.push_back(uint8_t(word >> 8));
        out.push_back(uint8_t(word));
    }
    out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

}  // namespace

// Runs 3 rates * 38 codes through three forms of the same frame: as written, with its bytes
// swapped, and behind a time-stamp header. The size returned includes the 16 header bytes, so a
// reader can step by it from one frame to the next.
TEST(AC3FrameInfo, FrameSizesFollowTheStandardForEveryRateAndCode) {
    const float kRates[3] = {48000, 44100, 32000};
    for (int fscod = 0; fscod < 3; ++fscod)
        for (int code = 0; code < 38; ++code) {
            Bsi b;
            b.fscod = fscod;
            b.frmsizecod = code;
            const std::vector<uint8_t> frame = makeFrame(b);
            const int bytes = standardBytes(fscod, code);
            const struct {
                std::vector<uint8_t> data;
                int type, size;
            } forms[] = {
                {frame, AC3FrameInfo::TypeStored, bytes},
                {swapped(frame), AC3FrameInfo::TypeSwapped, bytes},
                {withTimeStamp(frame, 0, 0, 0, 0, 0, 0), AC3FrameInfo::TypeTimeStamp, bytes + 16},
            };
            for (const auto& form : forms) {
                SCOPED_TRACE(testing::Message() << "fscod " << fscod << " code " << code << " type " << form.type);
                // Separate records, so that fields filled by parseHeader cannot hide something
                // parse fails to set.
                AC3FrameInfo header, full;
                EXPECT_EQ(header.parseHeader(form.data.data(), int32_t(form.data.size())), form.size);
                EXPECT_EQ(header.type, form.type);
                EXPECT_EQ(header.kbps, kStandardFrameSizes[code].kbps);
                EXPECT_EQ(header.sampleRate, kRates[fscod]);
                EXPECT_EQ(header.frmsizecod, code);
                EXPECT_EQ(full.parse(form.data.data(), int32_t(form.data.size())), form.size);
                EXPECT_EQ(full.bitRate(), 1000 * kStandardFrameSizes[code].kbps);
                // The default frame is 3/2 with LFE: five full channels and the LFE make 6.
                EXPECT_EQ(full.acmod, 7);
                EXPECT_EQ(full.channelCount(), 6);
            }
        }
}

// parseHeader looks at the sync information alone, so it still gives a size for a bsid the full
// parser refuses. A bsid of 6 passes both, while 9 and 10 pass only the first; reserved rate or
// size codes fail both, since no length follows from them.
TEST(AC3FrameInfo, RejectsReservedCodesAndUnknownStreams) {
    const struct {
        int fscod, frmsizecod, bsid;
        int header, full;  // what parseHeader and parse answer
    } cases[] = {
        {3, 10, 8, -1, -1},                           // reserved sample rate
        {0, 38, 8, -1, -1},                           // reserved size code
        {0, 63, 8, -1, -1},    {0, 30, 9, 1792, -1},  // a newer bsid: the sync information alone is fine
        {0, 30, 10, 1792, -1}, {0, 30, 6, 1792, 1792},
    };
    for (const auto& c : cases) {
        Bsi b;
        b.fscod = c.fscod;
        b.frmsizecod = c.frmsizecod;
        b.bsid = c.bsid;
        const std::vector<uint8_t> frame = makeFrame(b);
        AC3FrameInfo info;
        EXPECT_EQ(info.parseHeader(frame.data(), int32_t(frame.size())), c.header) << c.fscod << " " << c.frmsizecod;
        EXPECT_EQ(info.parse(frame.data(), int32_t(frame.size())), c.full) << c.bsid;
    }
    AC3FrameInfo info;
    // The second byte is one off the sync word 0x0B77, which is enough for the whole block to be
    // refused.
    const uint8_t noSync[8] = {0x0B, 0x78, 0, 0, 0x1C, 0x40, 0, 0};
    EXPECT_EQ(info.parse(noSync, 8), -1);
    // A null pointer gives -1 even when the count claims 100 bytes.
    EXPECT_EQ(info.parse(nullptr, 100), -1);
    EXPECT_EQ(info.parseHeader(nullptr, 100), -1);
}

TEST(AC3FrameInfo, NeverReadsPastTheBytesGiven) {
    // Every prefix of a frame in each form, each in a heap block of exactly its length.
    Bsi b;
    // A time code makes the bit-stream information longer, which gives the parser more fields to
    // run past the end on.
    b.timecod1 = 0x1234;
    const std::vector<uint8_t> frame = makeFrame(b);
    for (const std::vector<uint8_t>& form : {frame, swapped(frame), withTimeStamp(frame, 1, 2, 3, 4, 0, 12)}) {
        const int32_t whole = int32_t(form.size());
        // The size can be told once the sync information is there; in the time-stamp form,
        // recognised here by its first byte, 16 bytes come before it.
        const int32_t headerNeeds = (form[0] == 0x01 ? 16 : 0) + AC3FrameInfo::kSyncInfoBytes;
        for (int32_t n = 0; n <= whole; ++n) {
            // The copy ends exactly at n, so a read beyond it leaves the block and a memory
            // checker can catch it. For n = 0 the pointer may be null.
            std::vector<uint8_t> prefix(form.begin(), form.begin() + n);
            AC3FrameInfo info;
            // Both calls return the full frame size as soon as the header is readable, even if
            // most of the frame is still to come, so a positive answer does not mean that the
            // whole frame is in the buffer.
            const int32_t expected = n < headerNeeds ? -1 : whole;
            ASSERT_EQ(info.parseHeader(prefix.data(), n), expected) << n;
            ASSERT_EQ(info.parse(prefix.data(), n), expected) << n;
            ASSERT_EQ(info.acmod, n < whole ? 0 : 7) << n;  // a part of a frame leaves the bit-stream fields alone
            // The result is not looked at; the call is here for the bytes it reads.
            AC3FrameInfo::findSync(prefix.data(), n);
        }
    }
}

// findSync gives the offset at which a frame begins, counting a time-stamp header as part of the
// frame, or -1 if there is none.
TEST(AC3FrameInfo, FindSync) {
    std::vector<uint8_t> bytes(40, 0);
    // The header mark sits at offset 1 and the sync word 16 bytes later at 17, so the header
    // counts as complete only if the sync follows at that distance.
    bytes[1] = 0x01, bytes[2] = 0x10, bytes[17] = 0x0B, bytes[18] = 0x77;
    EXPECT_EQ(AC3FrameInfo::findSync(bytes.data(), 40), 1);   // the header's offset
    // With 18 bytes the last readable offset is 17, so just the first half of the sync word can be
    // seen.
    EXPECT_EQ(AC3FrameInfo::findSync(bytes.data(), 18), -1);  // the sync behind the header lies outside
    // The sync word behind the header may also have its bytes swapped.
    bytes[17] = 0x77, bytes[18] = 0x0B;
    EXPECT_EQ(AC3FrameInfo::findSync(bytes.data(), 40), 1);
    // Once the mark is gone, the swapped sync word at 17 counts on its own.
    bytes[1] = bytes[2] = 0;
    EXPECT_EQ(AC3FrameInfo::findSync(bytes.data(), 40), 17);
    EXPECT_EQ(AC3FrameInfo::findSync(bytes.data(), 19), 17);  // a sync word in the last two bytes
    EXPECT_EQ(AC3FrameInfo::findSync(bytes.data(), 18), -1);
    EXPECT_EQ(AC3FrameInfo::findSync(nullptr, 40), -1);
}

TEST(AC3FrameInfo, BitStreamInformationOfEveryMode) {
    // Full channels for each acmod, without the LFE. Acmod 0 has two independent channels and so
    // counts 2, like plain stereo.
    const int kFullChannels[8] = {2, 1, 2, 3, 3, 4, 4, 5};
    AC3FrameInfo f;  // one record for every frame, as a reader of a stream keeps it: nothing of one frame stays
    for (int acmod = 0; acmod < 8; ++acmod)
        for (int lfeon = 0; lfeon < 2; ++lfeon) {
            // Every optional field gets a value except langcod2, whatever the mode; makeFrame
            // writes just those that the mode has. The checks below then expect 0 or false for the
            // rest.
            Bsi b;
            b.acmod = acmod;
            b.lfeon = lfeon;
            b.bsmod = 5;
            b.cmixlev = 2;
            b.surmixlev = 1;
            b.dsurmod = 2;
            b.dialnorm = 17;
            b.compr = 0xC3;
            b.langcod = 0x09;
            b.mixlevel = 25;
            b.roomtyp = 1;
            b.dialnorm2 = 3;
            b.compr2 = 0x81;
            b.mixlevel2 = 1;
            b.roomtyp2 = 2;
            b.copyrightb = 1;
            b.origbs = 0;
            b.addbsil = 10;
            for (const std::vector<uint8_t>& form : {makeFrame(b), swapped(makeFrame(b))}) {
                ASSERT_EQ(f.parse(form.data(), int32_t(form.size())), 1792);
                SCOPED_TRACE(testing::Message() << "acmod " << acmod << " lfe " << lfeon << " type " << f.type);
                EXPECT_EQ(f.bsid, 8);
                EXPECT_EQ(f.bsmod, 5);
                EXPECT_EQ(f.acmod, acmod);
                // In the modes without this field the record must read 0, even if the frame before
                // had set it.
                EXPECT_EQ(f.cmixlev, (acmod & 1) && acmod != 1 ? 2 : 0);
                EXPECT_EQ(f.surmixlev, acmod & 4 ? 1 : 0);
                EXPECT_EQ(f.dsurmod, acmod == 2 ? 2 : 0);
                EXPECT_EQ(f.lfeon, bool(lfeon));
                EXPECT_EQ(f.dialnorm, 17);
                EXPECT_TRUE(f.compre);
                EXPECT_EQ(f.compr, 0xC3);
                EXPECT_TRUE(f.langcode);
                EXPECT_EQ(f.langcod, 0x09);
                EXPECT_TRUE(f.audprodie);
                // The stream holds the level above 80 dB, so the code 25 becomes 105; the second
                // channel's code 1 becomes 81 below.
                EXPECT_EQ(f.mixlevel, 105);
                EXPECT_EQ(f.roomtyp, 1);
                EXPECT_EQ(f.dialnorm2, acmod == 0 ? 3 : 0);
                EXPECT_EQ(f.compr2e, acmod == 0);
                EXPECT_EQ(f.compr2, acmod == 0 ? 0x81 : 0);
                // Left out on purpose in every mode, so that the second channel also has an absent
                // field between present ones.
                EXPECT_EQ(f.langcod2e, false);
                EXPECT_EQ(f.audprodi2e, acmod == 0);
                EXPECT_EQ(f.mixlevel2, acmod == 0 ? 81 : 0);
                EXPECT_EQ(f.roomtyp2, acmod == 0 ? 2 : 0);
                EXPECT_TRUE(f.copyrightb);
                EXPECT_FALSE(f.origbs);
                EXPECT_TRUE(f.addbsie);
                EXPECT_EQ(f.addbsil, 11);
                EXPECT_EQ(f.channelCount(), kFullChannels[acmod] + lfeon);
                // Without a time-stamp header the stream names no frame rate, and the record shows
                // 30.
                EXPECT_EQ(f.frameRate, 30.0f);
            }
        }
}

TEST(AC3FrameInfo, TimeCodes) {
    Bsi b;
    // The first time code has 5 bits of hours, 6 of minutes and 3 that count steps of eight
    // seconds, so 5 means 40 s.
    b.timecod1 = 13 << 9 | 42 << 3 | 5;   // 13 h, 42 min, 40 s
    // The second code refines the first: 3 bits of seconds from 0 to 7, 5 bits of frames and 6
    // bits of 64ths of a frame. The seconds add up to 40 + 3 = 43.
    b.timecod2 = 3 << 11 | 17 << 6 | 32;  // + 3 s, frame 17, 32/64
    std::vector<uint8_t> frame = makeFrame(b);
    AC3FrameInfo f;
    ASSERT_EQ(f.parse(frame.data(), int32_t(frame.size())), 1792);
    EXPECT_EQ(f.hours, 13);
    EXPECT_EQ(f.minutes, 42);
    EXPECT_EQ(f.seconds, 43);
    EXPECT_EQ(f.frames, 17);
    EXPECT_EQ(f.fraction, 32);
    // The fraction 32/64 is half a frame, so 17.5 frames at 30 per second are added to the whole
    // seconds.
    EXPECT_DOUBLE_EQ(f.originTime(), 13 * 3600 + 42 * 60 + 43 + 17.5 / 30);

    // The next frame carries no time code: nothing of the last one shows.
    b.timecod1 = b.timecod2 = -1;
    frame = makeFrame(b);
    // The same record is used again, so this shows that parse clears the time fields when a frame
    // has none.
    ASSERT_EQ(f.parse(frame.data(), int32_t(frame.size())), 1792);
    EXPECT_FALSE(f.timecod1e);
    EXPECT_EQ(f.hours + f.minutes + f.seconds + f.frames + f.fraction, 0);
    EXPECT_EQ(f.originTime(), 0.0);
}

TEST(AC3FrameInfo, TimeStampHeader) {
    const struct {
        int rate;
        // Frame rate expected for the code. 0x4C gives 25 just as 12 does, so its higher bit has
        // no influence, and codes without a rate of their own, 0 and 0x43, give 30.
        float fps;
    } rates[] = {{8, 24.0f}, {12, 25.0f}, {16, 29.97f}, {20, 30.0f}, {0, 30.0f}, {0x43, 30.0f}, {0x4C, 25.0f}};
    const std::vector<uint8_t> frame = makeFrame(Bsi{});
    for (const auto& r : rates) {
        const std::vector<uint8_t> data = withTimeStamp(frame, 23, 59, 58, 29, 0, r.rate);
        AC3FrameInfo f;
        // 1792 bytes of frame and 16 of header.
        ASSERT_EQ(f.parse(data.data(), int32_t(data.size())), 1808);
        EXPECT_EQ(f.type, AC3FrameInfo::TypeTimeStamp);
        EXPECT_TRUE(f.timecod1e);
        EXPECT_EQ(f.hours, 23);
        EXPECT_EQ(f.minutes, 59);
        EXPECT_EQ(f.seconds, 58);
        // Frame number 29 is kept as it stands even at 24 or 25 fps; the parser does not check it
        // against the rate.
        EXPECT_EQ(f.frames, 29);
        EXPECT_EQ(f.frameRate, r.fps) << r.rate;
    }

    // 25 fps, 01:01:01:13 behind a positive offset: the time code lies 384 samples after the frame's start.
    std::vector<uint8_t> data = withTimeStamp(frame, 1, 1, 1, 13, 384, 12);
    AC3FrameInfo f;
    ASSERT_EQ(f.parse(data.data(), int32_t(data.size())), 1808);
    EXPECT_EQ(f.sampleOffset, 384);
    // The offset is taken off to get back to the frame's start: 3661 s + 0.52 s - 0.008 s =
    // 3661.512 s.
    EXPECT_DOUBLE_EQ(f.originTime(), 3661 + 13 / 25.0 - 384 / 48000.0);
    String text;
    // With a positive offset the line names the samples in place of the frame number.
    EXPECT_NE(std::string(f.infoText(text).text()).find("\nStart of Frame: 01:01:01 (-384 samples)"),
              std::string::npos);

    // Read as a signed 16-bit word, 0xFF80 is -128. The field keeps that value, but the origin
    // time and the text ignore it.
    data = withTimeStamp(frame, 1, 1, 1, 13, 0xFF80, 12);  // a negative offset counts as none
    ASSERT_EQ(f.parse(data.data(), int32_t(data.size())), 1808);
    EXPECT_EQ(f.sampleOffset, -128);
    EXPECT_DOUBLE_EQ(f.originTime(), 3661 + 13 / 25.0);
    EXPECT_NE(std::string(f.infoText(text).text()).find("\nStart of Frame: 01:01:01:13:00"), std::string::npos);
}

TEST(AC3FrameInfo, DescriptionOfAFiveOneStream) {
    Bsi b;  // 3/2 with LFE, bsmod 0, no production information
    // Codes 0 and 1 appear in the text as a centre level of 0.707 and a surround level of 0.500;
    // the two fields number their levels differently.
    b.cmixlev = 0;
    b.surmixlev = 1;
    const std::vector<uint8_t> frame = makeFrame(b);
    AC3FrameInfo f;
    ASSERT_EQ(f.parse(frame.data(), int32_t(frame.size())), 1792);
    String text;
    // The whole text is compared, so this also fixes what is missing: no room type or mix level
    // without production information, no start time without a time code, and no line break at the
    // end.
    EXPECT_STREQ(f.infoText(text).text(), "Frame Size:  1792 bytes    Type:  Non-Intel (0x0B)\n"
                                          "Audio Coding Mode: 3/2 (L, C, R, SL, SR) LFE\n"
                                          "Stream Mode: Main Audio Service: Complete Main\n"
                                          "Dialog Normalization: -27 dB\n"
                                          "Data Rate: 448 kbps\n"
                                          "Center Mix: 0.707 (-3dB)    Surround Mix: 0.500 (-6dB)\n"
                                          "Copyright: Off         Original: On");
}

// Each row looks for one part of the text, most with the line breaks around it, so that a match
// covers a whole line. bsmod 7 depends on acmod: voice over for 0 and 1, karaoke for 2. Mode 6 has
// surround but no centre, so its data rate line carries a single mix level.
TEST(AC3FrameInfo, DescriptionLines) {
    const struct {
        int acmod, bsmod, dsurmod, mixlevel, roomtyp;
        bool swap;
        const char* expected;  // a part the description must hold
    } cases[] = {
        {2, 0, 2, -1, 0, false, "\nOssra Surround Mode: Ossra Surround Encoded\n"},
        {2, 0, 1, -1, 0, false, "\nOssra Surround Mode: NOT Ossra Surround Encoded\n"},
        {2, 7, 0, -1, 0, false, "\nStream Mode: Main Audio Service: Karaoke\n"},
        {1, 7, 0, -1, 0, false, "\nStream Mode: Associated Service: Voice Over\n"},
        {0, 7, 0, -1, 0, false, "\nStream Mode: Associated Service: Voice Over\n"},
        {0, 3, 0, -1, 0, false,
         "\nAudio Coding Mode: Ch1, Ch2 LFE\nStream Mode: Associated Service: Hearing Impaired\n"},
        {6, 0, 0, -1, 0, false, "Data Rate: 448 kbps    Surround Mix: 0.500 (-6dB)\n"},
        {1, 0, 0, 10, 2, true, "    Type:  Intel (0x77)\nRoom Type: Small Room, flat Monitor\nMix Level: 90 dB SPL\n"},
    };
    for (const auto& c : cases) {
        Bsi b;
        b.acmod = c.acmod;
        b.bsmod = c.bsmod;
        b.dsurmod = c.dsurmod;
        b.mixlevel = c.mixlevel;
        b.roomtyp = c.roomtyp;
        // A swapped frame has to give the same description apart from the type, which then says
        // Intel.
        const std::vector<uint8_t> frame = c.swap ? swapped(makeFrame(b)) : makeFrame(b);
        AC3FrameInfo f;
        ASSERT_EQ(f.parse(frame.data(), int32_t(frame.size())), 1792);
        String text;
        const std::string description = f.infoText(text).text();
        EXPECT_NE(description.find(c.expected), std::string::npos) << description;
    }
}

// Streams written by an independent encoder with chosen settings: every frame of the file parses, the frames
// tile the file exactly, and the bit-stream fields and the description carry what was asked for.
TEST(AC3FrameInfo, FramesOfAnIndependentEncoder) {
    // The test fails rather than being skipped when the tool is missing, so a setup without it
    // does not pass unnoticed.
    ASSERT_TRUE(ossra::test::on_path("ffmpeg")) << "ffmpeg must be on PATH (scripts/setup installs it)";
    const struct {
        const char* source;  // lavfi input
        const char* options;
        float sampleRate;
        // Expected codes as the parser reports them, not the option values: a centre level of
        // 0.707 is code 0 and 0.5 is code 2, while a surround level of 0.5 is code 1 and 0 is code
        // 2. A mixlevel of 0 stands for no production information.
        int kbps, acmod, lfeon, bsmod, dialnorm, cmixlev, surmixlev, dsurmod, copyrightb, origbs, mixlevel, roomtyp;
        const char* description;
    } cases[] = {
        {"aevalsrc=exprs=sin(440*2*PI*t)|sin(550*2*PI*t)|sin(660*2*PI*t)|0.1*sin(50*2*PI*t)|sin(770*2*PI*t)|"
         "sin(880*2*PI*t):channel_layout=5.1:sample_rate=48000:duration=0.2",
         "-b:a 448k -center_mixlev 0.707 -surround_mixlev 0.5 -dialnorm -27 -audio_service_type ef -mixing_level 105 "
         "-room_type small -copyright 1 -original 0",
         48000, 448, 7, 1, 1, 27, 0, 1, 0, 1, 0, 105, 2,
         "Frame Size:  1792 bytes    Type:  Non-Intel (0x0B)\n"
         "Room Type: Small Room, flat Monitor\n"
         "Mix Level: 105 dB SPL\n"
         "Audio Coding Mode: 3/2 (L, C, R, SL, SR) LFE\n"
         "Stream Mode: Main Audio Service: Music and Effects\n"
         "Dialog Normalization: -27 dB\n"
         "Data Rate: 448 kbps\n"
         "Center Mix: 0.707 (-3dB)    Surround Mix: 0.500 (-6dB)\n"
         "Copyright: On         Original: Off"},
        {"sine=frequency=440:sample_rate=44100:duration=0.2", "-ac 2 -b:a 192k -dsur_mode on -audio_service_type ka",
         44100, 192, 2, 0, 7, 31, 0, 0, 2, 0, 1, 0, 0, nullptr},
        {"sine=frequency=440:sample_rate=32000:duration=0.2", "-ac 1 -b:a 96k -dialnorm -12 -audio_service_type co",
         32000, 96, 1, 0, 5, 12, 0, 0, 0, 0, 1, 0, 0, nullptr},
        {"aevalsrc=exprs=sin(440*2*PI*t)|sin(550*2*PI*t)|sin(660*2*PI*t)|sin(770*2*PI*t):channel_layout=quad:"
         "sample_rate=48000:duration=0.2",
         "-b:a 256k -surround_mixlev 0", 48000, 256, 6, 0, 0, 31, 0, 2, 0, 0, 1, 0, 0, nullptr},
        {"aevalsrc=exprs=sin(440*2*PI*t)|sin(550*2*PI*t)|sin(660*2*PI*t)|0.1*sin(50*2*PI*t)|sin(770*2*PI*t):"
         "channel_layout=4.1:sample_rate=44100:duration=0.2",
         "-b:a 320k -center_mixlev 0.5", 44100, 320, 5, 1, 0, 31, 2, 1, 0, 0, 1, 0, 0, nullptr},
    };
    ossra::test::TempDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // Each case writes to the same path; the -y in the command lets ffmpeg overwrite the
        // stream before it.
        const std::string path = folder.path("stream.ac3");
        const std::string command = std::string("ffmpeg -v error -y -f lavfi -i \"") + c.source + "\" -c:a ac3 " +
                                    c.options + " " + ossra::test::quoted(path);
        int status = 0;
        ossra::test::run_command(command, &status);
        ASSERT_EQ(status, 0) << command;
        const std::vector<uint8_t> file = ossra::test::read_file(path);
        ASSERT_FALSE(file.empty());

        size_t at = 0;
        int frames = 0;
        while (at < file.size()) {
            AC3FrameInfo f;
            // The copy runs from the current frame to the end of the file, so the parser gets the
            // true number of bytes left and a frame cut off at the end would show.
            const std::vector<uint8_t> rest(file.begin() + long(at), file.end());
            const int32_t size = f.parse(rest.data(), int32_t(rest.size()));
            // This has to stop the test, because a size of 0 or -1 would keep the loop from ever
            // reaching the end of the file.
            ASSERT_GT(size, 0) << "frame " << frames << " at " << at;
            // The size is checked against the frame's own code, since at 44.1 kHz one stream may
            // mix both codes of a pair: at 192 kbit/s these are 834 and 836 bytes.
            ASSERT_EQ(size, standardBytes(c.sampleRate == 48000 ? 0 : c.sampleRate == 44100 ? 1 : 2, f.frmsizecod));
            EXPECT_EQ(f.sampleRate, c.sampleRate);
            EXPECT_EQ(f.kbps, c.kbps);
            EXPECT_EQ(f.bsid, 8);
            EXPECT_EQ(f.acmod, c.acmod);
            EXPECT_EQ(f.lfeon, bool(c.lfeon));
            EXPECT_EQ(f.bsmod, c.bsmod);
            EXPECT_EQ(f.dialnorm, c.dialnorm);
            EXPECT_EQ(f.cmixlev, c.cmixlev);
            EXPECT_EQ(f.surmixlev, c.surmixlev);
            EXPECT_EQ(f.dsurmod, c.dsurmod);
            EXPECT_EQ(f.copyrightb, bool(c.copyrightb));
            EXPECT_EQ(f.origbs, bool(c.origbs));
            EXPECT_EQ(f.audprodie, c.mixlevel != 0);
            EXPECT_EQ(f.mixlevel, c.mixlevel);
            EXPECT_EQ(f.roomtyp, c.roomtyp);
            // One description is enough, as the fields it is built from are compared for every
            // frame.
            if (frames == 0 && c.description) {
                String text;
                EXPECT_STREQ(f.infoText(text).text(), c.description);
            }
            at += size_t(size);
            ++frames;
        }
        // The sizes must add up to the file's length exactly, with no gap and nothing left over.
        EXPECT_EQ(at, file.size());
        // The shortest case is 0.2 s at 32 kHz: 6400 samples fill a little over four frames of
        // 1536, so a fifth is needed to hold the rest.
        EXPECT_GE(frames, 5);
    }
}
