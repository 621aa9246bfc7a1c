// The engine's entry point, frame information (sync information and BSI of every mode and of the alternate
// syntax) and CRC.
#include <gtest/gtest.h>

#include "audio_files.h"
#include "engine/common/frame_sizes.h"
#include "frame_builder.h"
#include "plugins/decoder/engine/decoder_engine.h"

namespace ossra::dec::test {
namespace {

struct Info {
    int16_t status;
    std::vector<uint16_t> out;
};

// The reported words are copied out, so an Info stays as it was when the same state answers
// another call.
Info frame_info(DecState& st, const std::vector<uint16_t>& frame) {
    DEC_INFO_LIST list;
    list.frame = frame.data();
    const OSSRA_SIP answer = ossra_sub(st, {kDecInfo, 0, &list});
    EXPECT_EQ(answer.func, kDecAnswer);
    const auto* out = static_cast<const uint16_t*>(answer.list);
    return {answer.status, std::vector<uint16_t>(out, out + kInfoEntries)};
}

// A frame with a header, zeros after it and both CRC words set. Reserved rate or size codes have
// no length of their own, so 64 words give finish room for the header and the CRCs.
std::vector<uint16_t> bsi_frame(const Bsi& b) {
    BitWriter w;
    put_bsi(w, b);
    const int words = common::frame_words(b.fscod, b.frmsizecod);
    return w.finish(words > 0 ? words : 64);
}

TEST(EntryPoint, AnswersResetAndRefusesUnknownFunctions) {
    auto st = make_dec_state();
    const OSSRA_SIP reset = ossra_sub(*st, {kDecReset, 5, nullptr});
    EXPECT_EQ(reset.func, kDecAnswer);
    EXPECT_EQ(reset.status, 0);
    EXPECT_EQ(reset.list, nullptr);
    for (int16_t f : {int16_t{4}, int16_t{16}, int16_t{-1}, int16_t{0x7FFF}}) {
        const OSSRA_SIP r = ossra_sub(*st, {f, 0, nullptr});
        EXPECT_EQ(r.func, -1);
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.list, nullptr);
    }
}

// Each mode carries only its own mix-level fields; the rest report 0.
TEST(FrameInfo, ReportsTheFieldsOfEveryCodingMode) {
    // One state serves all 16 combinations, so a value left over from the mode before would show:
    // going from acmod 3 to 4, the centre mix level must drop from 2 back to 0.
    auto st = make_dec_state();
    for (int acmod = 0; acmod < 8; ++acmod) {
        for (int lfeon = 0; lfeon < 2; ++lfeon) {
            Bsi b;
            b.acmod = acmod;
            b.lfeon = lfeon;
            b.bsmod = 5;
            b.cmixlev = 2;
            b.surmixlev = 1;
            b.dsurmod = 3;
            b.dialnorm = 27;
            b.langcode = 1;
            b.langcod = 0x42;
            b.audprodie = 1;
            b.mixlevel = 17;
            b.roomtyp = 2;
            b.dialnorm2 = 12;
            b.langcod2e = 1;
            b.langcod2 = 0x24;
            b.audprodi2e = 1;
            b.mixlevel2 = 9;
            b.roomtyp2 = 1;
            b.copyrightb = 1;
            b.timecod2e = 1;
            b.timecod2 = 0x2ABC;
            const Info info = frame_info(*st, bsi_frame(b));
            SCOPED_TRACE("acmod " + std::to_string(acmod) + " lfeon " + std::to_string(lfeon));
            EXPECT_EQ(info.status, kFrameOk);
            EXPECT_EQ(info.out[0], 10);
            // acmod sits in bits 0-2, lfeon in bit 3 and frmsizecod from bit 8 up: acmod 7 with
            // LFE gives 0x100F.
            EXPECT_EQ(info.out[1], acmod | lfeon << 3 | 16 << 8);
            const bool three_front = acmod == 3 || acmod == 5 || acmod == 7;
            EXPECT_EQ(info.out[4], 0 | 1 << 1 | (acmod == 2 ? 3 : 0) << 2 | (acmod >= 4 ? 1 : 0) << 4 |
                                       (three_front ? 2 : 0) << 6 | 5 << 8 | 8 << 11);
            EXPECT_EQ(info.out[5], 27 | (acmod == 0 ? 12 : 0) << 8);
            EXPECT_EQ(info.out[6], 0x42 | (acmod == 0 ? 0x24 : 0) << 8);
            // Each byte packs mixlevel in 5 bits, roomtyp in 2 and the presence flag on top; the
            // high byte belongs to the second channel. Dual mono gives 0xA9D1, every other mode
            // 0x00D1.
            EXPECT_EQ(info.out[7], 17 | 2 << 5 | 1 << 7 | (acmod == 0 ? (9 << 8 | 1 << 13 | 1 << 15) : 0));
            EXPECT_EQ(info.out[8], 0);
            // Bit 14 marks the code as present, above its 14 bits of value: 0x6ABC here, while the
            // absent first code reads 0.
            EXPECT_EQ(info.out[9], 1 << 14 | 0x2ABC);
        }
    }
}

TEST(FrameInfo, ReportsTheAlternateSyntaxFieldsAsTimeCodes) {
    auto st = make_dec_state();
    Bsi b;
    b.bsid = 6;
    // xbsi1e, dmixmod 2, ltrtcmixlev 3, ltrtsurmixlev 4, lorocmixlev 5, lorosurmixlev 6 and xbsi2e, dsurexmod 1,
    // dheadphonmod 2, adconvtyp 1, xbsi2 0xA5, encinfo 1: the same widths as the two time codes.
    b.timecod1e = 1;
    // Widths 2 + 3 + 3 + 3 + 3 fill the 14 bits of a time code: 0x272E, reported as 0x672E with
    // the presence flag.
    b.timecod1 = 2 << 12 | 3 << 9 | 4 << 6 | 5 << 3 | 6;
    b.timecod2e = 1;
    b.timecod2 = 1 << 12 | 2 << 10 | 1 << 9 | 0xA5 << 1 | 1;
    const Info info = frame_info(*st, bsi_frame(b));
    EXPECT_EQ(info.status, kFrameOk);
    EXPECT_EQ(info.out[4] >> 11, 6);
    EXPECT_EQ(info.out[8], 1 << 14 | b.timecod1);
    EXPECT_EQ(info.out[9], 1 << 14 | b.timecod2);
}

TEST(FrameInfo, StatusesAndLengths) {
    struct Row {
        int fscod, frmsizecod, bsid;
        int16_t status;
        int halfratecod;
    };
    // bsid 9 and 10 are accepted and report halfratecod 1 and 2; bsid 11 is refused and reports 0.
    // Row {3, 40} has both a reserved rate and a size code out of range and expects the rate
    // status, so the rate takes precedence. Size code 38 is one past the last valid one.
    const Row rows[] = {
        {0, 28, 8, kFrameOk, 0},       {0, 16, 9, kFrameOk, 1},      {0, 16, 10, kFrameOk, 2},
        {0, 16, 11, kFrameBadBsid, 0}, {3, 40, 8, kFrameBadRate, 0}, {3, 16, 8, kFrameBadRate, 0},
        {1, 38, 8, kFrameBadSize, 0},
    };
    auto st = make_dec_state();
    for (const Row& r : rows) {
        Bsi b;
        b.fscod = r.fscod;
        b.frmsizecod = r.frmsizecod;
        b.bsid = r.bsid;
        const Info info = frame_info(*st, bsi_frame(b));
        SCOPED_TRACE("fscod " + std::to_string(r.fscod) + " frmsizecod " + std::to_string(r.frmsizecod));
        EXPECT_EQ(info.status, r.status);
        EXPECT_EQ((info.out[1] >> 4) & 3, r.halfratecod);
    }
    // 48 kHz, 384 kbit/s: 768 words, CRC1 covers 96 + 384 - 1 words after the sync word.
    Bsi b;
    b.frmsizecod = 28;
    const Info info = frame_info(*st, bsi_frame(b));
    EXPECT_EQ(info.out[2], 768);
    EXPECT_EQ(info.out[3], 479);

    // A byte-swapped frame is not recognised: the caller swaps it first.
    std::vector<uint16_t> swapped = bsi_frame(Bsi{});
    // The sync word 0x0B77 turns into 0x770B.
    for (uint16_t& v : swapped) v = static_cast<uint16_t>(v << 8 | v >> 8);
    EXPECT_EQ(frame_info(*st, swapped).status, kFrameNoSync);
}

// Returns the whole file as words, not just one frame; the caller takes the first frame's length
// from the frame information. An odd last byte is dropped.
std::vector<uint16_t> first_frame(const std::string& file) {
    const std::vector<uint8_t> bytes = ossra::test::read_file(std::string(DECODER_TEST_DATA) + "/" + file);
    std::vector<uint16_t> words(bytes.size() / 2);
    for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    return words;
}

// The start value travels in the request argument and the CRC comes back as the status, so one
// run's result can seed the next.
int16_t crc(DecState& st, const uint16_t* words, int n, int16_t start) {
    DEC_CRC_LIST list;
    list.words = words;
    list.nwords = static_cast<int16_t>(n);
    return ossra_sub(st, {kDecCrc, start, &list}).status;
}

// Both CRCs of frames from an independent encoder check to zero the way the decoder plug-in runs them.
TEST(Crc, ChecksFramesOfAnIndependentEncoder) {
    auto st = make_dec_state();
    for (const char* file : {"ffmpeg_5_1_448k.ac3", "ffmpeg_stereo_96k.ac3", "ffmpeg_mono_32k_64k.ac3"}) {
        SCOPED_TRACE(file);
        std::vector<uint16_t> frame = first_frame(file);
        const Info info = frame_info(*st, frame);
        ASSERT_EQ(info.status, kFrameOk);
        // out[3] counts from the word after the sync word, so it is one less than the 5/8 point: a
        // 768-word frame gives 479 here and leaves 768 - 479 - 1 = 288 words for the second run,
        // which starts at word 480.
        const int n5_8 = info.out[3];
        const int rest = info.out[2] - n5_8 - 1;
        const int16_t crc1 = crc(*st, frame.data() + 1, n5_8, 0);
        EXPECT_EQ(crc1, 0);
        EXPECT_EQ(crc(*st, frame.data() + n5_8 + 1, rest, crc1), 0);
        // A run over no words must hand back its start value unchanged.
        EXPECT_EQ(crc(*st, frame.data() + 1, 0, 0x1234), 0x1234);
        // Flips one bit inside the first range. The same XOR below restores it before a bit of the
        // second range is flipped, so each failure comes from its own part of the frame.
        frame[n5_8 - 3] ^= 0x0100;
        EXPECT_NE(crc(*st, frame.data() + 1, n5_8, 0), 0);
        frame[n5_8 - 3] ^= 0x0100;
        frame[n5_8 + 3] ^= 0x0001;
        EXPECT_NE(crc(*st, frame.data() + n5_8 + 1, rest, 0), 0);
    }
}

}  // namespace
}  // namespace ossra::dec::test
