// The engine's call record, the parse of its parameter list, refusals, the out list and the
// encoder-information message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/common/fixed_point.h"
#include "engine/encoder/encoder_info.h"
#include "tests/engine/encoder/engine_harness.h"
#include "tests/support/stream_checker.h"

using namespace ossra::enc;
using namespace ossra::enc::test;
using ossra::test::check_frame;
using ossra::test::CheckOptions;

namespace {

// Frames of the engine as it stands check without the block-state rules (no exponents are sent yet).
const CheckOptions kSyntax{.require_block_state = false};

// The phase counts samples from the start of frame 0, so successive frames join without a jump.
// Each slot has its own frequency, 0.01 * (s + 1) radians per sample, which makes swapped slots
// show up as different output.
void fill_tones(EngineHarness& h, int frame) {
    for (int s = 0; s < kSlots; ++s)
        for (int k = 0; k < kFrameSamples; ++k)
            h.pcm[s][k] = 0.3 * std::sin(0.01 * (s + 1) * (frame * kFrameSamples + k));
}

}  // namespace

// A reset answers with kFnAnswer, status 0 and no list. The function numbers in the loop are
// turned down with -1 in both function and status and a null list, and none of these calls may
// touch the output buffer. Only an encode hands back a pointer, and it points into the engine's
// state, so the next call on that state can change what it shows.
TEST(CallInterface, AnswersEveryFunction) {
    EngineHarness h(2, 0, 0, 192);
    // Functions 7 and 15 read their own list: their answers are tested with them.
    const OSSRA_SIP reset = ossra_sub(h.st, {kFnReset, 3, &h.list, 77});
    EXPECT_EQ(reset.function, kFnAnswer);
    EXPECT_EQ(reset.status, 0);
    EXPECT_EQ(reset.list, nullptr);
    for (int16_t fn : {1, 6, 8, 14, 17, -1}) {
        const OSSRA_SIP r = ossra_sub(h.st, {fn, 0, &h.list, 0});
        EXPECT_EQ(r.function, -1) << fn;
        EXPECT_EQ(r.status, -1) << fn;
        EXPECT_EQ(r.list, nullptr) << fn;
    }
    EXPECT_EQ(h.output[0], kUntouched);
    const OSSRA_SIP r = h.encode();
    EXPECT_EQ(r.function, kFnAnswer);
    EXPECT_EQ(r.status, kStatusOk);
    EXPECT_EQ(r.list, &h.st.ac3_out_list);
}

TEST(CallInterface, CallWordsHaveTheirDocumentedLayout) {
    // The layouts as the callers have always built them by hand.
    EXPECT_EQ(
        CodingWord({.acmod = 7, .lfeon = 1, .phsoutmodinit = 7, .comp_type = 5, .fscod = 2, .adv_drc_flag = 1}).pack(),
        7 | 1 << 3 | 7 << 6 | 5 << 9 | 2 << 12 | 1 << 14);
    EXPECT_EQ(CodingWord({.reserved = 3}).pack(), 0x0030);
    EXPECT_EQ(FrameSizeWord({.frmsizecod = 37, .reserved = 0x80}).pack(), 37 << 8 | 0x80);
    // The bandwidth triple fills the low nine bits: 12 in bits 0 to 3, 10 in bits 4 to 7 and 1 in
    // bit 8, together 0x1AC. The remaining fields set all of bits 9 to 15, which adds 0xFE00.
    EXPECT_EQ(FilterWord({.bandwidth = {12, 10, 1},
                          .hpfon = 1,
                          .lfelpfon = 1,
                          .bwlpfon = 1,
                          .spare = 3,
                          .rfpremphon = 1,
                          .altbsienable = 1})
                  .pack(),
              0xFFAC);
    // Mode 6 with lfeon gives 0x0E, the two flags after them set bits 4 and 5 for 0x3E, and fscod
    // starts at bit 12, adding 0x1000.
    EXPECT_EQ(AuxModeWord({.acmod = 6, .lfeon = 1, .phase90 = 1, .suratten = 1, .fscod = 1}).pack(), 0x103E);
    // Unpacking gives the fields back, and a value too wide stays in its own field.
    const CodingWord cw = CodingWord::unpack(0x6ABD);
    // 0x6ABD is 0110 1010 1011 1101 in binary. Read from the low end it splits into 101, 1, 11,
    // 010, 101, 10 and 1, which are the seven values expected here.
    EXPECT_EQ(cw.acmod, 5);
    EXPECT_EQ(cw.lfeon, 1);
    EXPECT_EQ(cw.reserved, 3);
    EXPECT_EQ(cw.phsoutmodinit, 2);
    EXPECT_EQ(cw.comp_type, 5);
    EXPECT_EQ(cw.fscod, 2);
    EXPECT_EQ(cw.adv_drc_flag, 1);
    // 9 is 1001 in binary. Only the low three bits are kept, so the result is 1 and the fourth bit
    // does not leak into lfeon.
    EXPECT_EQ(CodingWord({.acmod = 9}).pack(), 1);
}

// The table also fixes which status wins when a list breaks several rules. A reserved frame-size
// bit comes before rate code 3, and rate code 3 comes before both the reserved coding bits and a
// reserved frame size. Reordering the checks in the parse would change the status that callers
// see.
TEST(CallInterface, RefusedListsWriteNothing) {
    struct Case {
        const char* what;
        uint16_t coding_extra;  // or-ed into a valid 2/0 coding word
        int fscod;
        int frmsizecod;
        uint16_t frmsize_low;
        int acmod;
        int16_t status;
    } cases[] = {
        {"reserved coding bits and rate code 3", 0x0030, 3, 20, 0, 2, kStatusSampleRate},
        {"the same with a reserved frame-size bit", 0x0030, 3, 20, 0x01, 2, kStatusReservedBit},
        {"reserved coding bits alone", 0x0010, 0, 20, 0, 2, kStatusReservedBit},
        {"rate code 3 alone", 0, 3, 20, 0, 2, kStatusSampleRate},
        {"reserved frame-size bit alone", 0, 0, 20, 0x80, 2, kStatusReservedBit},
        {"no bandwidth: 3/2 at 192 kbit/s", 0, 0, 20, 0, 7, kStatusBandwidth},
        {"no bandwidth: 2/0 at 64 kbit/s", 0, 1, 8, 0, 2, kStatusBandwidth},
        {"no bandwidth: 1/0 at 48 kbit/s", 0, 2, 4, 0, 1, kStatusBandwidth},
        {"reserved frame size 38", 0, 0, 38, 0, 2, kStatusFrameSize},
        {"reserved frame size 63", 0, 2, 63, 0, 7, kStatusFrameSize},
        {"rate code 3 before a reserved frame size", 0, 3, 50, 0, 2, kStatusSampleRate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h(2, 0, 0, 192);
        h.encode();  // a good frame first: the refusal must not reuse its results
        // The good frame has just filled the buffer, so it is set back to the marker value. Any
        // word the refused call stores then stands out.
        std::fill(h.output.begin(), h.output.end(), kUntouched);
        h.list.codingword = static_cast<uint16_t>(c.acmod | c.fscod << 12 | c.coding_extra);
        // The frame-size code sits in the high byte and the reserved bits in the low one, so code
        // 20 with 0x80 gives 0x1480.
        h.list.frmsizeword = static_cast<uint16_t>(c.frmsizecod << 8 | c.frmsize_low);
        const OSSRA_SIP r = h.encode();
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(std::all_of(h.output.begin(), h.output.end(), [](uint16_t w) { return w == kUntouched; }));
        // The out list is filled in on a refusal too. With no words written, lastword points at
        // the start of the buffer, and pkbitptr takes the caller's first value, where an encoded
        // frame reports 0. The other two caller values are passed through as usual.
        const ENC_OUT_LIST& out = h.out();
        EXPECT_EQ(out.count, 13);
        EXPECT_EQ(out.noutwords, 0);
        EXPECT_EQ(out.lastword, h.output.data());
        EXPECT_EQ(out.pkbitptr, h.list.caller_a);
        EXPECT_EQ(out.caller_b, h.list.caller_b);
        EXPECT_EQ(out.caller_c, h.list.caller_c);
    }
}

// A non-zero status passed in comes back unchanged and no frame is produced. Since the new list is
// not read, the mode and bandwidth word of the earlier 3/2 frame must still stand afterwards,
// although the list now asks for mono at another rate.
TEST(CallInterface, NonZeroIncomingStatusSkipsTheParse) {
    EngineHarness h(7, 1, 0, 448);
    h.encode();
    const uint16_t bandwidth = h.out().bwword;
    std::fill(h.output.begin(), h.output.end(), kUntouched);
    h.set_mode(1, 0, 2, 56);  // a different list: not parsed
    const OSSRA_SIP r = h.encode(9);
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(h.out().noutwords, 0);
    EXPECT_EQ(h.out().bwword, bandwidth);
    EXPECT_EQ(h.output[0], kUntouched);
    EXPECT_EQ(h.st.acmod, 7);
}

// Engines a and b get the same input, which first shows that the output depends on nothing outside
// the state. Then a is reset and must repeat both its frames and its transform coefficients
// exactly. The runs are split into one frame and three, so that the coefficients can be read right
// after the first frame.
TEST(CallInterface, ResetGivesTheSameFrames) {
    EngineHarness a(7, 1, 0, 448), b(7, 1, 0, 448);
    a.set_comp_type(1);
    b.set_comp_type(1);
    const auto coefficients = [](const EngineHarness& h) {
        // Copies the whole coefficient array as one flat run of doubles, because the next encode
        // overwrites it in the state.
        return std::vector<double>(&h.st.tc[0][0][0], &h.st.tc[0][0][0] + sizeof h.st.tc / sizeof(double));
    };
    // The returned callback keeps a reference to the harness itself, not to this lambda's
    // parameter, so it stays valid for as long as a or b exists.
    const auto tones = [](EngineHarness& h) { return [&h](int f) { fill_tones(h, f); }; };
    const auto first = a.encode_frames(1, tones(a));
    const auto first_tc = coefficients(a);
    const auto rest = a.encode_frames(3, tones(a));
    EXPECT_EQ(b.encode_frames(1, tones(b)), first);
    EXPECT_EQ(b.encode_frames(3, tones(b)), rest);

    a.reset();
    EXPECT_EQ(a.encode_frames(1, tones(a)), first);
    EXPECT_EQ(coefficients(a), first_tc);
    EXPECT_EQ(a.encode_frames(3, tones(a)), rest);
    // Without the reset the histories run on: the first block sees the previous frame's overlap.
    a.encode_frames(1, tones(a));
    EXPECT_NE(coefficients(a), first_tc);
}

TEST(CallInterface, BandwidthComesFromTheTable) {
    struct Case {
        int acmod, fscod, kbps, audbwcod, cplenabl, cplminfcod;
    } cases[] = {
        {7, 0, 448, 15, 1, 10}, {2, 1, 256, 17, 0, 0}, {3, 0, 128, 3, 1, 1},  {1, 2, 56, 10, 0, 0},
        {0, 2, 96, 8, 0, 0},    {6, 2, 256, 18, 1, 8}, {7, 1, 576, 17, 0, 0},
    };
    for (const auto& c : cases) {
        EngineHarness h(c.acmod, 0, c.fscod, c.kbps);
        // All nine low bits are set. An engine that used them would report bandwidth code 18,
        // coupling begin 15 and coupling on, which matches no row of the table in full.
        h.list.filterword = 0x01FF;  // bandwidth, coupling begin and coupling switch that must be ignored
        ASSERT_EQ(h.encode().status, kStatusOk) << c.acmod << " " << c.kbps;
        const uint16_t bw = h.out().bwword;
        // The word carries the bandwidth code less 3 in four bits, so 3 to 18 are the codes it can
        // express. The first row gives 12 | 10 << 4 | 1 << 8, or 0x1AC.
        EXPECT_EQ((bw & 15) + 3, c.audbwcod) << c.acmod << " " << c.kbps;
        EXPECT_EQ(bw >> 8 & 1, c.cplenabl) << c.acmod << " " << c.kbps;
        EXPECT_EQ(bw >> 4 & 15, c.cplminfcod) << c.acmod << " " << c.kbps;
    }
}

TEST(CallInterface, OutListOfAnEncodedFrame) {
    EngineHarness h(3, 1, 0, 384);
    std::fill(h.pcm[kSlotCentre].begin(), h.pcm[kSlotCentre].end(), 0.5);
    // One negative sample in the middle of the frame: the peak expected below is positive, so it
    // has to be taken from magnitudes.
    h.pcm[kSlotLfe][700] = -1.0;
    ASSERT_EQ(h.encode().status, kStatusOk);
    const ENC_OUT_LIST& out = h.out();
    EXPECT_EQ(out.count, 13);
    // 384 kbit/s over 1536 samples at 48 kHz is 12288 bits, or 768 words. lastword is inclusive
    // and points at word 767, and word 768 must keep its marker.
    EXPECT_EQ(out.noutwords, 768);
    EXPECT_EQ(out.lastword, h.output.data() + 767);
    EXPECT_EQ(out.pkbitptr, 0);
    EXPECT_EQ(out.zero, 0);
    EXPECT_EQ(out.caller_b, h.list.caller_b);
    EXPECT_EQ(out.caller_c, h.list.caller_c);
    EXPECT_EQ(h.output[768], kUntouched);
    // Peaks per slot, the input scaling undone; filters are off.
    EXPECT_EQ(out.frame_maxpcm[kSlotCentre], ossra::common::DSPf2s(2 * (0.49975 * 0.5)));
    EXPECT_EQ(out.frame_maxpcm[kSlotLfe], ossra::common::DSPf2s(2 * (0.49975 * 1.0)));
    EXPECT_EQ(out.frame_maxpcm[kSlotLeft], 0);
    EXPECT_EQ(out.frame_maxpcm[kSlotLeftSur], 0);
}

// Going from 3/2 to 2/0 leaves only slots 0 and 2 in use. The overlap of the others has to be
// zeroed, or a later return to a wider mode would mix in sound from before the change.
TEST(CallInterface, ModeChangeClearsTheOverlapOfDroppedSlots) {
    EngineHarness h(7, 0, 0, 448);
    fill_tones(h, 0);
    h.encode();
    // Makes sure there is something to clear; with silent buffers the checks after the mode change
    // would pass without proving anything.
    for (int s : {0, 1, 2, 3, 4}) EXPECT_NE(h.st.delaybuf[s][10], 0.0) << s;
    h.set_mode(2, 0, 0, 192);
    h.encode();
    for (int s : {1, 3, 4, 5}) {
        EXPECT_TRUE(
            std::all_of(std::begin(h.st.delaybuf[s]), std::end(h.st.delaybuf[s]), [](double v) { return v == 0; }));
        EXPECT_TRUE(
            std::all_of(std::begin(h.st.delaybufi[s]), std::end(h.st.delaybufi[s]), [](double v) { return v == 0; }));
    }
    EXPECT_NE(h.st.delaybuf[0][10], 0.0);
}

// Engine a gets a centre channel of zeros and b a null pointer for it. Comparing whole frames
// shows that the null slot changes nothing else in the stream.
TEST(CallInterface, NullChannelPointerReadsAsSilence) {
    EngineHarness a(7, 1, 0, 448), b(7, 1, 0, 448);
    fill_tones(a, 0);
    fill_tones(b, 0);
    std::fill(a.pcm[kSlotCentre].begin(), a.pcm[kSlotCentre].end(), 0.0);
    b.slot[kSlotCentre] = nullptr;
    ASSERT_EQ(a.encode().status, kStatusOk);
    ASSERT_EQ(b.encode().status, kStatusOk);
    EXPECT_EQ(a.frame_bytes(), b.frame_bytes());
}

TEST(CallInterface, StridesSelectInterleavedSamples) {
    EngineHarness planar(2, 0, 0, 192), interleaved(2, 0, 0, 192);
    fill_tones(planar, 0);
    std::vector<double> both(2 * kFrameSamples);
    for (int k = 0; k < kFrameSamples; ++k) {
        both[2 * k] = planar.pcm[kSlotLeft][k];
        both[2 * k + 1] = planar.pcm[kSlotRight][k];
    }
    interleaved.slot[kSlotLeft] = both.data();
    // The right channel starts one sample in and steps by two like the left. The engine reads
    // through these pointers, so the vector must stay alive until the encode is done.
    interleaved.slot[kSlotRight] = both.data() + 1;
    interleaved.stride[kSlotLeft] = interleaved.stride[kSlotRight] = 2;
    planar.encode();
    interleaved.encode();
    EXPECT_EQ(planar.frame_bytes(), interleaved.frame_bytes());
}

TEST(CallInterface, EncoderInformationSpellsTheMessage) {
    EngineHarness h(7, 1, 0, 448);
    h.set_alternate_syntax(true);
    h.set_filters(true, true, false);
    h.set_comp_type(2);
    h.bsi[5] = 0x4000;             // xbsi2e: the group that carries the encinfo bit
    h.bsi[0] = 1 << 13 | 1 << 11;  // deemphinfo, surattinfo
    std::vector<int> bits;
    // Each frame carries one bit and a message has 13 bytes, so 104 frames send one message. The
    // extra frame at the front accounts for the offset of 1 where the bits are read back.
    for (int f = 0; f < 1 + 2 * 104; ++f) {
        ASSERT_EQ(h.encode().status, kStatusOk);
        const auto frame = ossra::test::check_frame(h.frame_bytes().data(), 2 * h.out().noutwords, kSyntax);
        ASSERT_TRUE(frame.ok()) << frame.errors.front();
        ASSERT_EQ(frame.bsi.xbsi2e, 1);
        bits.push_back(frame.bsi.encinfo);
    }
    // The first frame sends the last bit of the not yet built message; then two messages in a row.
    for (int m = 0; m < 2; ++m) {
        uint8_t msg[13] = {};
        for (int i = 0; i < 104; ++i) msg[i / 8] = static_cast<uint8_t>(msg[i / 8] << 1 | bits[1 + 104 * m + i]);
        EXPECT_EQ(msg[0], 255);
        EXPECT_EQ(msg[1], 10);
        EXPECT_EQ(msg[2], 3);
        EXPECT_EQ(msg[3], 64);
        EXPECT_EQ(msg[4], 1 << 2 | 1 << 3 | 1 << 4);  // bandwidth low-pass, high-pass, de-emphasis
        // The four profile types (all 2) as one 32-bit string, seven bits per entry.
        uint32_t types = 0;
        // Five entries of seven bits make 35 bits, three more than the variable holds, so the top
        // three shift out; they are zero in the expected value. The lowest three bits of entry 9
        // belong to the next fields and are dropped by the final shift.
        for (int e = 5; e <= 9; ++e) types = types << 7 | (msg[e] & 0x7F);
        EXPECT_EQ(types >> 3, 0x02020202u);
        // The coupling code 10, binary 1010, is split over two entries. Its top bit is bit 0 here,
        // making 2 | 1 = 3, and its low three bits, 010, go to bits 4 to 6 of the next entry,
        // above the bandwidth code 15.
        EXPECT_EQ(msg[9] & 7, 1 << 1 | (10 >> 3));  // surattinfo; bit 3 of cplminfcod 10
        EXPECT_EQ(msg[10], (10 & 7) << 4 | 15);
        EXPECT_EQ(msg[11], 1 << 6);
        // The sum covers entries 2 to 11, leaving out the first two, and is reduced to seven bits
        // like the other entries.
        EXPECT_EQ(msg[12], checksum(msg + 2, 10) % 128);
    }
}

// The message is spread over successive frames, so its position may move only when a frame is
// really sent. If a refusal advanced it, the receiver would lose a bit and read the rest of the
// message shifted.
TEST(CallInterface, RefusedFramesTakeNoEncoderInformationBit) {
    EngineHarness h(2, 0, 0, 192);
    h.set_alternate_syntax(true);
    h.encode();
    const int byte = h.st.encinfo_byte, bit = h.st.encinfo_bit;
    // Sets the lowest bit of the reserved low byte, which is enough to have the list refused.
    h.list.frmsizeword |= 1;
    EXPECT_EQ(h.encode().status, kStatusReservedBit);
    EXPECT_EQ(h.st.encinfo_byte, byte);
    EXPECT_EQ(h.st.encinfo_bit, bit);
}
