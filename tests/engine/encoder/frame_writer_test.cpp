// The frame as written: lengths, sync, CRCs and every field, read back by the independent stream checker
// and, for the headers and the complete side information, by an independent decoder.
#include "engine/encoder/frame_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/encoder/bit_budget.h"
#include "engine/encoder/frame_driver.h"
#include "engine/encoder/param_parse.h"
#include "tests/engine/encoder/engine_harness.h"
#include "tests/support/oracle.h"
#include "tests/support/stream_checker.h"

using namespace ossra::enc;
using namespace ossra::enc::test;
using namespace ossra::test;

namespace {

// Default for check_last and passed by hand in the tests that build or rewrite frames themselves.
// The complete-side-information test leaves it out and so runs under the checker's own default
// options.
const CheckOptions kSyntax{.require_block_state = false};

// Each slot gets a sine at its own multiple of 0.013 radians per sample. Its level is 0.3 for the
// first 3000 samples of every 9000 and 0.03 for the rest, so the streams contain level steps as
// well as steady tone.
void fill_music(EngineHarness& h, int frame) {
    for (int s = 0; s < kSlots; ++s)
        for (int k = 0; k < kFrameSamples; ++k) {
            // Time counts from the start of the stream, not of the frame, so the sines and the
            // level steps run across frame borders without a jump.
            const double t = frame * kFrameSamples + k;
            h.pcm[s][k] = 0.3 * std::sin(0.013 * (s + 1) * t) * (std::fmod(t, 9000) < 3000 ? 1.0 : 0.1);
        }
}

Frame check_last(const EngineHarness& h, const CheckOptions& options = kSyntax) {
    const auto bytes = h.frame_bytes();
    return check_frame(bytes.data(), bytes.size(), options);
}

// Writes the frame of the current (already analysed) state with the writer's own steps, the whole spare
// budget as waste bits (no mantissas) unless the test placed filler itself.
void write_frame(EncoderState& st, bool keep_skip_fields = false) {
    // The header and the side-information count come first because the budget below starts from
    // st.nallocbits. Side-information fields must have their final values before this call: a
    // later change would make the count and the written bits differ.
    bsi_e(st);
    xbitcnt(st);
    for (auto& block : *st.bap)
        for (auto& row : block) std::fill(std::begin(row), std::end(row), int16_t{0});
    for (auto& row : st.lfebap) std::fill(std::begin(row), std::end(row), int16_t{0});
    for (int blk = 0; blk < kBlocks; ++blk) {  // all-zero offsets: a decoder derives no mantissas either
        st.csnroffst[blk] = st.cplfsnroffst[blk] = st.lfefsnroffst[blk] = 0;
        std::fill(std::begin(st.fsnroffst[blk]), std::end(st.fsnroffst[blk]), int16_t{0});
    }
    // Every bit not taken by skip fields has to end up in wastebits, or the blocks would not add
    // up to the frame length.
    int spare = st.nallocbits;
    for (int blk = 0; blk < kBlocks; ++blk) {
        st.mantbits[blk] = 0;
        // Clearing has to come before the two lines below, which work out skipbits from the fields
        // a test asked to keep.
        if (!keep_skip_fields) st.skiple[blk] = st.skipl[blk] = st.skipbits[blk] = 0;
        // Plain filler costs the 9-bit length field plus its bytes: skipl 3 gives 9 + 24 = 33
        // bits.
        if (st.skiple[blk] && !st.phscore[blk]) st.skipbits[blk] = static_cast<int16_t>(9 + 8 * st.skipl[blk]);
        // With phase-correction data, just the bytes beyond skipdatal are charged here. Skipl 4
        // with skipdatal 2 gives 16 bits, and skipl 2 with skipdatal 2 gives 0.
        if (st.phscore[blk]) st.skipbits[blk] = static_cast<int16_t>(8 * (st.skipl[blk] - st.skipdatal[blk]));
        spare -= st.skipbits[blk];
    }
    st.wastebits = static_cast<int16_t>(spare);
    // Cleared so that a test reading pkerror afterwards sees the outcome of this write and not of
    // an earlier encode.
    st.pkerror = 0;
    clear_mantissa_widths(st);
    // Blocks go out in stream order, and each block's side information precedes its mantissa step,
    // since both append to the same bit stream.
    for (int blk = 0; blk < kBlocks; ++blk) {
        xcall(st, blk);
        mcall(st, blk);
    }
    // The CRCs come last because they are computed over the finished contents of the frame,
    // auxiliary data included.
    auxdat_e(st);
    crc_e(st);
}

// Reads st.pkbuf, since write_frame runs the packing steps itself and does not go through
// encode_frame as the harness does.
std::vector<uint8_t> packed_frame(const EncoderState& st) { return words_to_bytes(st.pkbuf, st.noutwords); }

}  // namespace

// One encode per sample rate sets up the state. After that just the size code changes and
// encode_frame is called directly, which gives 3 x 38 = 114 frames, each measured against the
// length a52_frame_words gives.
TEST(FrameWriter, EveryRateAndFrameSizeHasItsLength) {
    for (int fscod = 0; fscod < 3; ++fscod) {
        EngineHarness h(1, 0, fscod, 96);
        ASSERT_EQ(h.encode().status, kStatusOk);
        for (int code = 0; code < 38; ++code) {
            SCOPED_TRACE("fscod " + std::to_string(fscod) + " frmsizecod " + std::to_string(code));
            h.st.frmsizecod = static_cast<int16_t>(code);
            // Has to follow the change of frmsizecod and precede encode_frame, so that the new
            // code takes effect in the frame about to be written.
            set_frame_size(h.st);
            // Refilled before every frame, because a longer frame from an earlier round would
            // otherwise leave its words behind and hide the overrun check below.
            std::fill(h.output.begin(), h.output.end(), kUntouched);
            encode_frame(h.st);
            ASSERT_EQ(h.st.out_stat, kStatusOk);
            const int words = a52_frame_words(fscod, code);
            ASSERT_EQ(h.st.noutwords, words);
            // The first word after the frame must keep its marker: the writer may not store past
            // the length it reports.
            EXPECT_EQ(h.output[words], kUntouched);
            const auto bytes = words_to_bytes(h.output.data(), words);
            // The sync word 0x0B77 must come out high byte first once the words are turned into
            // bytes.
            EXPECT_EQ(bytes[0], 0x0B);
            EXPECT_EQ(bytes[1], 0x77);
            const Frame f = check_frame(bytes.data(), bytes.size(), kSyntax);
            // The streamed operand is evaluated just when the expectation fails, so front() is not
            // called on an empty error list.
            EXPECT_TRUE(f.ok()) << f.errors.front();
            EXPECT_EQ(f.bsi.fscod, fscod);
            EXPECT_EQ(f.bsi.frmsizecod, code);
            EXPECT_TRUE(f.waste_zero);
        }
    }
}

TEST(FrameWriter, HeadersReadByAnIndependentDecoder) {
    // A missing tool fails the test instead of skipping it, so a run without the independent
    // decoder cannot pass unnoticed.
    ASSERT_TRUE(on_path("ffprobe")) << "ffprobe must be on PATH (scripts/setup installs it)";
    // The layout strings are the ones ffprobe prints and must match to the letter. Mode 0 (1+1) is
    // expected as plain stereo, and mono with LFE has no layout name, so ffprobe spells out its
    // channels.
    struct Mode {
        int acmod, lfeon, channels;
        const char* layout;
    } modes[] = {
        {0, 0, 2, "stereo"},     {1, 0, 1, "mono"},      {1, 1, 2, "2 channels (FC+LFE)"},
        {2, 0, 2, "stereo"},     {2, 1, 3, "2.1"},       {3, 0, 3, "3.0"},
        {3, 1, 4, "3.1"},        {4, 0, 3, "3.0(back)"}, {5, 1, 5, "4.1"},
        {6, 0, 4, "quad(side)"}, {7, 0, 5, "5.0(side)"}, {7, 1, 6, "5.1(side)"},
    };
    const int rates[] = {48000, 44100, 32000};
    // Indexed by fscod like rates, so each sample rate is tried with one bit rate: 640 kbit/s at
    // 48 kHz, 448 at 44.1 kHz and 384 at 32 kHz.
    const int kbps[] = {640, 448, 384};
    TempDir dir;
    for (int fscod = 0; fscod < 3; ++fscod) {
        for (const auto& m : modes) {
            SCOPED_TRACE("fscod " + std::to_string(fscod) + " acmod " + std::to_string(m.acmod) + " lfe " +
                         std::to_string(m.lfeon));
            EngineHarness h(m.acmod, m.lfeon, fscod, kbps[fscod]);
            const auto stream = h.encode_frames(20, [&](int f) { fill_music(h, f); });
            // The stream checker runs first, so that a syntax error is reported as such and not as
            // an odd ffprobe answer.
            ASSERT_TRUE(check_stream(stream, kSyntax).ok());
            const std::string path = dir.path("probe.ac3");
            write_file(path, stream);
            auto info = ffprobe_stream(path);
            EXPECT_EQ(info["codec_name"], "ac3");
            EXPECT_EQ(info["sample_rate"], std::to_string(rates[fscod]));
            EXPECT_EQ(info["channels"], std::to_string(m.channels));
            EXPECT_EQ(info["channel_layout"], m.layout);
            EXPECT_EQ(info["bit_rate"], std::to_string(kbps[fscod] * 1000));
        }
    }
}

// The six words are the caller's packed header settings. The expectations unpack them again with
// shifts and masks, so a case is added by writing its words, provided the mode conditions below
// still cover its acmod.
TEST(FrameWriter, BitStreamInformationAsListed) {
    struct Case {
        int acmod;
        int16_t words[6];
    } cases[] = {
        // bsmod 5, dsurmod 2, copyright, not original; dialnorm 20; language 9; mixlevel 17, roomtyp 2;
        // both time codes.
        {2, {0x0500 | 2 << 2 | 2, 20, 9, 17 | 2 << 5 | 1 << 7, 0x4000 | 0x1234, 0x4000 | 0x0abc}},
        // 3/2: cmixlev 2, surmixlev 1, origbs; no production information, no time codes.
        {7, {0x0300 | 2 << 6 | 1 << 4 | 1, 27, 0, 0, 0, 0x0123}},
        // 1+1: second-channel dialnorm, language and production information.
        {0, {0x0100, 3 | 31 << 8, 0x2001, int16_t(5 | 1 << 5 | 1 << 7 | 30 << 8 | 3 << 13 | 1 << 15), 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("acmod " + std::to_string(c.acmod));
        EngineHarness h(c.acmod, 0, 0, 384);
        std::copy(std::begin(c.words), std::end(c.words), h.bsi);
        ASSERT_EQ(h.encode().status, kStatusOk);
        const Frame f = check_last(h);
        ASSERT_TRUE(f.ok()) << f.errors.front();
        const Bsi& b = f.bsi;
        // Taken as unsigned because the 1+1 case sets bit 15 of word 3 (0xFEA5), which is negative
        // as int16_t and would be sign-extended when widened.
        const unsigned w0 = static_cast<uint16_t>(c.words[0]), w3 = static_cast<uint16_t>(c.words[3]);
        EXPECT_EQ(b.bsid, 8);
        EXPECT_EQ(b.acmod, c.acmod);
        EXPECT_EQ(b.bsmod, int(w0 >> 8 & 7));
        EXPECT_EQ(b.copyrightb, int(w0 >> 1 & 1));
        EXPECT_EQ(b.origbs, int(w0 & 1));
        // The checker reports -1 for a field the frame does not carry. The Dolby Surround mode is
        // sent for 2/0 alone.
        EXPECT_EQ(b.dsurmod, c.acmod == 2 ? int(w0 >> 2 & 3) : -1);
        // Comparing with 7 is enough for the three modes listed. The format sends cmixlev for
        // every mode with three front channels and surmixlev for every mode with surrounds, so a
        // new 3/0 or 2/1 case needs wider conditions here.
        EXPECT_EQ(b.cmixlev, c.acmod == 7 ? int(w0 >> 6 & 3) : -1);
        EXPECT_EQ(b.surmixlev, c.acmod == 7 ? int(w0 >> 4 & 3) : -1);
        EXPECT_EQ(b.dialnorm, c.words[1] & 31);
        // The language words have no enable bit: a nonzero low byte is what makes the code
        // present. The value 9 in the first case gives langcode 1, and 0 in the second gives 0.
        EXPECT_EQ(b.langcode, (c.words[2] & 0xFF) != 0);
        EXPECT_EQ(b.langcod, c.words[2] & 0xFF);
        EXPECT_EQ(b.audprodie, int(w3 >> 7 & 1));
        EXPECT_EQ(b.mixlevel, b.audprodie ? int(w3 & 31) : 0);
        EXPECT_EQ(b.roomtyp, b.audprodie ? int(w3 >> 5 & 3) : 0);
        // Bit 14 enables a time code and the low 14 bits hold it. 0x4000 | 0x1234 is sent as
        // 0x1234, while 0x0123 in the second case lacks the bit and must not appear.
        EXPECT_EQ(b.timecod1e, c.words[4] >> 14 & 1);
        EXPECT_EQ(b.timecod1, b.timecod1e ? c.words[4] & 0x3FFF : 0);
        EXPECT_EQ(b.timecod2e, c.words[5] >> 14 & 1);
        EXPECT_EQ(b.timecod2, b.timecod2e ? c.words[5] & 0x3FFF : 0);
        EXPECT_EQ(b.compre, 1);
        if (c.acmod == 0) {
            // The second channel's settings sit in the upper bytes: 31 << 8 in word 1, 0x20 in the
            // high byte of word 2, and in word 3 level 30 from bit 8, room type 3 from bit 13 and
            // the enable in bit 15.
            EXPECT_EQ(b.dialnorm2, 31);
            EXPECT_EQ(b.langcod2e, 1);
            EXPECT_EQ(b.langcod2, 0x20);
            EXPECT_EQ(b.audprodi2e, 1);
            EXPECT_EQ(b.mixlevel2, 30);
            EXPECT_EQ(b.roomtyp2, 3);
            EXPECT_EQ(b.compr2e, 1);
        }
    }
}

TEST(FrameWriter, AlternateSyntaxDerivesItsLevels) {
    // Word 4: xbsi1e, dmixmod 2, ltrtcmixlev 3, ltrtsurmixlev 5, lorocmixlev 6, lorosurmixlev 7.
    const int16_t word4 = 0x4000 | 2 << 12 | 3 << 9 | 5 << 6 | 6 << 3 | 7;
    // Word 5: xbsi2e, dsurexmod 2, dheadphonmod 2, adconvtyp, xbsi2 0x5A.
    const int16_t word5 = 0x4000 | 2 << 12 | 2 << 10 | 1 << 9 | 0x5A << 1;
    // The expected values differ from the words where the mode has no use for a field: those are
    // sent as 0, while cmixlev and surmixlev are -1 when absent.
    struct Case {
        int acmod, kbps;
        int cmixlev, surmixlev, dmixmod, ltrtc, ltrts, loroc, loros, dsurexmod, dheadphonmod;
    } cases[] = {
        {7, 448, 2, 2, 2, 3, 5, 6, 7, 2, 0},    // every level used; cmixlev and surmixlev from the Lo/Ro codes
        {2, 192, -1, -1, 0, 0, 0, 0, 0, 0, 2},  // 2/0: no centre, no surround, headphone mode kept
        {4, 256, -1, 2, 2, 0, 5, 0, 7, 0, 0},   // 2/1: surround levels only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("acmod " + std::to_string(c.acmod));
        EngineHarness h(c.acmod, 0, 0, c.kbps);
        h.set_alternate_syntax(true);
        h.bsi[4] = word4;
        h.bsi[5] = word5;
        ASSERT_EQ(h.encode().status, kStatusOk);
        const Frame f = check_last(h);
        ASSERT_TRUE(f.ok()) << f.errors.front();
        const Bsi& b = f.bsi;
        // Bit stream identification 6 marks the alternate syntax; the ordinary frames above carry
        // 8.
        EXPECT_EQ(b.bsid, 6);
        EXPECT_EQ(b.cmixlev, c.cmixlev);
        EXPECT_EQ(b.surmixlev, c.surmixlev);
        EXPECT_EQ(b.xbsi1e, 1);
        EXPECT_EQ(b.dmixmod, c.dmixmod);
        EXPECT_EQ(b.ltrtcmixlev, c.ltrtc);
        EXPECT_EQ(b.ltrtsurmixlev, c.ltrts);
        EXPECT_EQ(b.lorocmixlev, c.loroc);
        EXPECT_EQ(b.lorosurmixlev, c.loros);
        EXPECT_EQ(b.xbsi2e, 1);
        EXPECT_EQ(b.dsurexmod, c.dsurexmod);
        EXPECT_EQ(b.dheadphonmod, c.dheadphonmod);
        EXPECT_EQ(b.adconvtyp, 1);
        EXPECT_EQ(b.xbsi2, 0x5A);
        // Words 4 and 5 hold time codes in the ordinary syntax, with the same enable bit 14. Here
        // that bit must turn on the extra header fields and not a time code.
        EXPECT_EQ(b.timecod1e, 0);
    }
}

TEST(FrameWriter, FillerAndPhaseCorrectionDataInSkipFields) {
    EngineHarness h(2, 0, 0, 256);  // a rate without coupling: the test sets the band count itself
    ASSERT_EQ(h.encode().status, kStatusOk);
    EncoderState& st = h.st;
    st.randreg = 1;  // as after initialisation, whatever filler the encoded frame took
    for (int blk = 0; blk < kBlocks; ++blk) st.skiple[blk] = st.skipl[blk] = st.skipbits[blk] = 0;
    // Block 0: three filler bytes; block 2: phase-correction data, one value, and two filler bytes;
    // block 4: one value per band for two bands and no filler.
    st.phscore[2] = 1;
    st.phsoutmod[2] = 5;
    st.phscorstr[2] = 0;
    st.phscor[2][0] = 9;
    st.phscore[4] = 1;
    st.phsoutmod[4] = 7;
    st.phscorstr[4] = 1;
    st.ncplfrqshr[4] = 2;
    st.phscor[4][0] = 3;
    st.phscor[4][1] = 12;
    // Run here to get skipdatal, the bytes the phase-correction data needs, before the skip
    // lengths are chosen. write_frame repeats both steps.
    bsi_e(st);
    xbitcnt(st);
    // One enable bit, three mode bits, one structure bit and four bits per value: 1 + 3 + 1 + 4 =
    // 9, rounded up to 2 bytes. Two values make 13 bits, again 2 bytes.
    EXPECT_EQ(st.skipdatal[2], 2);  // 9 used bits
    EXPECT_EQ(st.skipdatal[4], 2);  // 13 used bits
    st.skiple[0] = 1;
    st.skipl[0] = 3;
    st.skiple[2] = st.skiple[4] = 1;
    // Skipl covers data and filler together: 2 data bytes plus 2 of filler here, while block 4 has
    // just its 2 data bytes.
    st.skipl[2] = 4;
    st.skipl[4] = 2;
    write_frame(st, true);
    ASSERT_EQ(st.pkerror, 0);
    const auto bytes = packed_frame(st);
    const Frame f = check_frame(bytes.data(), bytes.size(), kSyntax);
    ASSERT_TRUE(f.ok()) << f.errors.front();

    // The filler generator: x -17547 per byte, modulo 2^16, the top byte taken; 1 after initialisation.
    uint16_t reg = 1;
    const auto next = [&reg] {
        // From 1 the first step gives -17547, which is 47989 or 0xBB75 modulo 2^16, so the first
        // byte is 0xBB. The product fits in int for every 16-bit value.
        reg = static_cast<uint16_t>(reg * -17547);
        return static_cast<uint8_t>(reg >> 8);
    };
    // Elements of a braced list are evaluated left to right, so the two next() calls give
    // consecutive bytes. The leading zero byte puts a 0 where blocks 2 and 4 carry their phscore
    // bit.
    const std::vector<uint8_t> block0 = {0x00, next(), next()};
    EXPECT_EQ(block0[1], 0xBB);
    EXPECT_EQ(f.blocks[0].skip_bytes, block0);
    // phscore 1, phsoutmod 5, phscorstr 0, phscor 9, seven zero bits; then filler without the zero byte.
    const std::vector<uint8_t> block2 = {0b1'101'0'100, 0b1'0000000, next(), next()};
    EXPECT_EQ(f.blocks[2].skip_bytes, block2);
    // phscore 1, phsoutmod 7, phscorstr 1, phscor 3 and 12, three zero bits.
    const std::vector<uint8_t> block4 = {0b1'111'1'001, 0b1'1100'000};
    EXPECT_EQ(f.blocks[4].skip_bytes, block4);
    for (int blk : {1, 3, 5}) EXPECT_EQ(f.blocks[blk].skiple, 0);

    // The sequence runs on into the next frame.
    std::fill(std::begin(st.phscore), std::end(st.phscore), int16_t{0});
    // With phscore cleared but the lengths kept, blocks 2 and 4 now count as plain filler, 9 + 32
    // = 41 and 9 + 16 = 25 bits.
    write_frame(st, true);
    const auto again = packed_frame(st);
    const Frame g = check_frame(again.data(), again.size(), kSyntax);
    ASSERT_TRUE(g.ok()) << g.errors.front();
    // Block 0 took two bytes of the sequence in the first frame and block 2 took two, so this
    // frame must begin with the fifth and sixth.
    EXPECT_EQ(g.blocks[0].skip_bytes, (std::vector<uint8_t>{0x00, next(), next()}));
}

TEST(FrameWriter, AuxiliaryDataFillsTheEndOfTheFrame) {
    EngineHarness h(2, 0, 1, 192);
    h.list.auxdatal = 100;
    ASSERT_EQ(h.encode().status, kStatusOk);
    const Frame f = check_last(h);
    ASSERT_TRUE(f.ok()) << f.errors.front();
    EXPECT_EQ(f.auxdatae, 1);
    EXPECT_EQ(f.auxdatal, 100);
    EXPECT_TRUE(f.waste_zero);

    // More auxiliary data than the frame or its 14-bit length holds: refused, nothing written.
    for (int16_t auxdatal : {int16_t{7000}, int16_t{20000}}) {
        std::fill(h.output.begin(), h.output.end(), kUntouched);
        // At 192 kbit/s and 44.1 kHz a frame has at most 418 words, or 6688 bits. 7000 fits the
        // 14-bit length but not the frame, and 20000 exceeds the field's limit of 16383 as well.
        h.list.auxdatal = auxdatal;
        EXPECT_EQ(h.encode().status, kStatusInternal) << auxdatal;
        EXPECT_EQ(h.out().noutwords, 0);
        EXPECT_EQ(h.output[0], kUntouched);
    }
}

// A frame with every kind of side information (coupling with phase flags, rematrixing, all exponent
// strategies, new bit-allocation parameters, leaks and delta bit allocation) but all SNR offsets 0, so
// that it carries no mantissas: the checker and an independent decoder must both accept it.
TEST(FrameWriter, CompleteSideInformationPlays) {
    EngineHarness h(2, 0, 0, 192);
    ASSERT_EQ(h.encode().status, kStatusOk);
    EncoderState& st = h.st;
    // A 1 joins a sub-band to the band before it. From sub-band 6 on this gives {6}, {7, 8}, {9,
    // 10, 11} and {12, 13, 14}; the first sub-band has to start a band, hence the forced 0 below.
    static const int16_t defcplbndstrc[18] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1};
    // Has to run before new_exponents and new_coupling, which read chincpl and the mantissa limits
    // set here. Coupling covers coefficients 12 x 6 + 37 = 109 up to, but not including, 12 x 15 +
    // 37 = 217.
    const auto couple = [&](int blk, bool on) {
        st.cplinu[blk] = on;
        for (int ch = 0; ch < 2; ++ch) st.chincpl[blk][ch] = on;
        st.cplchan[blk] = 0;
        st.cplbegf[blk] = 6;
        st.cplendf[blk] = 15;
        st.cplstrtmant[blk] = 12 * 6 + 37;
        st.cplendmant[blk] = 12 * 15 + 37;
        st.ncplbnds[blk] = 9;
        for (int k = 6; k < 15; ++k) st.cplbndstrc[blk][k] = k == 6 ? 0 : defcplbndstrc[k];
        st.ncplfrqshr[blk] = 4;  // bands of 1, 2, 3 and 3 sub-bands
        st.phsflginu[blk] = on;
    };
    const auto new_exponents = [&](int blk, int ch, int strategy, int absexp) {
        static const int groupsize[4] = {0, 1, 2, 4};
        st.chexpstr[blk][ch] = static_cast<int16_t>(strategy);
        const int end = st.chincpl[blk][ch] ? st.cplstrtmant[blk] : 3 * st.chbwcod[blk][ch] + 73;
        // Differences after the first exponent, rounded up to the strategy's group size and then
        // packed in threes. With end 109, strategy 1 gives 108 differences and 36 groups, and
        // strategy 3 gives 27 and 9. With end 181, strategy 2 gives 90 and 30.
        const int diffs = (end - 1 + groupsize[strategy] - 1) / groupsize[strategy];
        st.npkexpgrps[blk][ch] = static_cast<int16_t>((diffs + 2) / 3);
        st.exps[blk][ch][0] = static_cast<int16_t>(absexp);
        for (int g = 1; g <= st.npkexpgrps[blk][ch]; ++g) st.exps[blk][ch][g] = 25 * 2 + 5 * 2 + 2;  // no change
    };
    const auto new_coupling = [&](int blk) {
        st.cplstre[blk] = 1;
        st.cplexpstr[blk] = 1;
        st.cplabsexp[blk] = 5;
        st.ncplpkexpgrps[blk] = (st.cplendmant[blk] - st.cplstrtmant[blk]) / 3;
        // The coupling groups are kept in channel 0's array from index 109 on, clear of that
        // channel's own entries 0 to 36. The value 62 is again three differences of no change.
        for (int g = 0; g < st.ncplpkexpgrps[blk]; ++g) st.exps[blk][0][st.cplstrtmant[blk] + g] = 62;
        for (int ch = 0; ch < 2; ++ch) {
            st.cplcoe[blk][ch] = 1;
            st.mstrcplco[blk][ch] = static_cast<int16_t>(ch);
            for (int band = 0; band < 4; ++band) {
                st.cplcoexp[blk][ch][band] = static_cast<int16_t>(band + ch);
                // The mantissa code sits in the top four bits of the word: bands 0 to 3 get the
                // codes 0, 5, 10 and 15.
                st.cplco[blk][ch][band] = static_cast<int16_t>((band * 5 & 15) << 12);
            }
        }
        // Phase flags are indexed by sub-band, not by band: 6 and 9 are the first sub-bands of the
        // first and third bands.
        for (int k : {6, 9}) st.phsflg[blk][k] = 1;
        st.cplleake[blk] = 1;
        // Leak values are held decoded as 768 + 256 x code, so codes 2 and 7 are stored as 1280
        // and 2560.
        st.cplfleak[blk] = 768 + 2 * 256;
        st.cplsleak[blk] = 768 + 7 * 256;
        st.snroffste[blk] = 1;
    };
    // Baseline for every block: old exponents and parameters are reused, and delta code 2 means no
    // delta allocation. The blocks below then switch on what they send anew, so this loop must
    // come first.
    for (int blk = 0; blk < kBlocks; ++blk) {
        for (int ch = 0; ch < 2; ++ch) {
            st.blksw[blk][ch] = 0;
            st.dithflag[blk][ch] = 1;
            st.chexpstr[blk][ch] = 0;
            st.fgaincod[blk][ch] = 4;
            st.fsnroffst[blk][ch] = 0;
            st.deltbae[blk][ch] = 2;
        }
        st.csnroffst[blk] = st.cplfsnroffst[blk] = 0;
        st.cplfgaincod[blk] = 4;
        couple(blk, blk != 4);
        st.cplstre[blk] = st.cplexpstr[blk] = st.cplleake[blk] = st.snroffste[blk] = st.baie[blk] = 0;
        st.cplcoe[blk][0] = st.cplcoe[blk][1] = 0;
        st.rematstr[blk] = st.deltbaie[blk] = 0;
        st.nrematbnds[blk] = 4;
        st.cpldeltbae[blk] = 2;
    }
    // Block 0: everything new, with delta bit allocation for the coupling channel and the right channel.
    new_coupling(0);
    new_exponents(0, 0, 1, 10);
    new_exponents(0, 1, 1, 12);
    st.baie[0] = 1;
    st.sdcycod[0] = 2, st.fdcycod[0] = 1, st.sgaincod[0] = 1, st.dbpbcod[0] = 0, st.floorcod[0] = 7;
    st.rematstr[0] = 1;
    st.rematflg[0][0] = st.rematflg[0][2] = 1;
    st.deltbaie[0] = 1;
    st.cpldeltbae[0] = 1;
    st.cpldeltnseg[0] = 1;
    st.cpldeltoffst[0][0] = 2, st.cpldeltlen[0][0] = 3, st.cpldeltba[0][0] = 5;
    st.deltbae[0][1] = 1;
    st.deltnseg[0][1] = 2;
    // Offsets after the first count from the end of the previous segment: bands 4 and 5, then one
    // band skipped, then 7 to 11.
    st.deltoffst[0][1][0] = 4, st.deltlen[0][1][0] = 2, st.deltba[0][1][0] = 1;
    st.deltoffst[0][1][1] = 1, st.deltlen[0][1][1] = 5, st.deltba[0][1][1] = 6;
    // Block 3: the right channel switches to short blocks and sends D45 exponents.
    st.blksw[3][1] = 1;
    st.dithflag[3][1] = st.dithflag[4][1] = 0;
    // The channel is still coupled in this block, so its exponents end at the coupling start, 109,
    // and not at its own bandwidth.
    new_exponents(3, 1, 3, 12);
    // Block 4: coupling off; both channels send D25 exponents over their own bandwidth; new dB-per-bit code.
    st.cplstre[4] = 1;
    for (int ch = 0; ch < 2; ++ch) {
        // Must be set before new_exponents, which takes the end of an uncoupled channel from it: 3
        // x 36 + 73 = 181.
        st.chbwcod[4][ch] = 36;
        new_exponents(4, ch, 2, 8);
    }
    st.rematstr[4] = 1;
    st.rematflg[4][3] = 1;
    st.baie[4] = 1;
    st.sdcycod[4] = 2, st.fdcycod[4] = 1, st.sgaincod[4] = 1, st.dbpbcod[4] = 2, st.floorcod[4] = 7;
    // Block 5: coupling again, with new exponents, coordinates, leaks and delta information.
    new_coupling(5);
    new_exponents(5, 0, 1, 10);
    new_exponents(5, 1, 1, 10);
    // The delta codes of this block are still 2, so what is sent is an end to the delta allocation
    // begun in block 0.
    st.deltbaie[5] = 1;
    st.rematstr[5] = 1;

    write_frame(st);
    ASSERT_EQ(st.pkerror, 0) << "side-information count and writer disagree";
    const auto bytes = packed_frame(st);
    const Frame f = check_frame(bytes.data(), bytes.size());
    ASSERT_TRUE(f.ok()) << f.errors.front();
    EXPECT_EQ(f.blocks[0].cplinu, 1);
    EXPECT_EQ(f.blocks[0].cplbegf, 6);
    // The engine stores the end sub-band itself, while the stream carries it less 3, so 15 is read
    // back as 12.
    EXPECT_EQ(f.blocks[0].cplendf, 15 - 3);  // the stream's code
    EXPECT_EQ(f.blocks[0].ncplbnd, 4);
    EXPECT_EQ(f.blocks[0].endmant[0], 109);
    EXPECT_EQ(f.blocks[3].chexpstr[1], 3);
    EXPECT_EQ(f.blocks[4].cplinu, 0);
    EXPECT_EQ(f.blocks[4].endmant[1], 3 * 36 + 73);
    EXPECT_EQ(f.blocks[4].rematflg[3], 1);
    for (const auto& b : f.blocks) EXPECT_EQ(b.mant_bits, 0);

    ASSERT_TRUE(on_path("ffmpeg")) << "ffmpeg must be on PATH (scripts/setup installs it)";
    TempDir dir;
    std::vector<uint8_t> stream;
    // The same frame three times over gives the decoder a run of consecutive sync words and
    // carries its state from block 5 into a new block 0.
    for (int i = 0; i < 3; ++i) stream.insert(stream.end(), bytes.begin(), bytes.end());
    write_file(dir.path("side.ac3"), stream);
    int status = 0;
    // The explode flag turns a detected error into a failure, and 2>&1 brings ffmpeg's messages
    // into the log, so both the exit status and an empty log are needed to pass.
    const std::string log = run_command("ffmpeg -nostdin -v error -err_detect crccheck+bitstream+buffer+explode -i " +
                                            quoted(dir.path("side.ac3")) + " -f null - 2>&1",
                                        &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(log, "");
}
