// The decoder plug-in as a host sees it through its entry record: entry function, record, parameters,
// programs, and processing before the plug-in is prepared.
#include <gtest/gtest.h>

#include <vector>

#include "decoder_host.h"

namespace decoder_test {
namespace {

TEST(DecoderPlugIn, NoPlugInWhenTheHostAnswersNoVersion) {
    DecoderBundle bundle;
    ASSERT_TRUE(bundle.loaded());
    // Must be set before the effect is opened, since the entry function decides by this answer
    // whether to make a plug-in at all.
    hostAnswers.version = 0;
    EXPECT_EQ(bundle.openEffect(), nullptr);
}

TEST(DecoderPlugIn, TheExecutableLeavesTheProcessWithItsBundle) {
    {
        // The inner block ends the bundle's life before the last check. The decoder is prepared
        // and closed first, so the test covers an executable that has really been used.
        DecoderBundle bundle;
        ASSERT_TRUE(bundle.loaded());
        Decoder d = bundle.open();
        ASSERT_TRUE(d.prepare(2));
        EXPECT_TRUE(DecoderBundle::imageInProcess());
        bundle.close(d);
    }
    EXPECT_FALSE(DecoderBundle::imageInProcess());
}

TEST(DecoderPlugIn, EntryRecord) {
    DecoderBundle bundle;
    Decoder d = bundle.open();
    AEffect* e = d.effect();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->magic, hyxFourCC("HyxP"));
    EXPECT_EQ(e->uniqueId, hyxFourCC("ODDe"));
    EXPECT_EQ(e->inputCount, 1);
    EXPECT_EQ(e->outputCount, 6);
    EXPECT_EQ(e->programCount, 10);
    EXPECT_EQ(e->parameterCount, 0);  // no parameter is host-visible
    // 0x38 is 0x08 + 0x10 + 0x20, the three abilities named; comparing the whole value also
    // catches any flag that should not be there.
    EXPECT_EQ(e->flags, 0x38);        // mono, replacing, program chunks; no editor
    EXPECT_EQ(d.dispatch(kHyxGetPlugCategory), 7);
    ASSERT_TRUE(d.prepare(6));
    EXPECT_EQ(e->initialDelay, 0);
    bundle.close(d);
}

TEST(DecoderPlugIn, FiveParametersWithTheirRangesAndDefaults) {
    DecoderBundle bundle;
    Decoder d = bundle.open();
    AEffect* e = d.effect();
    struct Row {
        const char* name;
        float defaultValue, max;
    } const rows[] = {{"LFE", 1, 1}, {"ACM", 0, 7}, {"KCM", 3, 3}, {"DRC", 2, 3}, {"DMRM", 0, 3}};
    // The count is written out because the record reports 0 parameters, although all five answer
    // by index.
    for (int32_t i = 0; i < 5; ++i) {
        char text[kHyxNameBytes] = "stale";
        d.dispatch(kHyxGetParameterName, i, 0, text);
        EXPECT_STREQ(text, rows[i].name);
        // The buffer still holds the name here, so an empty label passes only if the call really
        // wrote one.
        d.dispatch(kHyxGetParameterLabel, i, 0, text);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(e->getParameter(e, i), rows[i].defaultValue) << rows[i].name;
        // 100 lies above every maximum and -5 below every minimum, so both must be clamped: ACM
        // goes to 7 and then to 0.
        d.setParameter(i, 100);  // native values
        EXPECT_EQ(e->getParameter(e, i), rows[i].max) << rows[i].name;
        d.setParameter(i, -5);
        EXPECT_EQ(e->getParameter(e, i), 0.0f) << rows[i].name;
    }
    bundle.close(d);
}

TEST(DecoderPlugIn, TheBankCarriesAllFiveParametersOfEveryProgram) {
    DecoderBundle bundle;
    Decoder a = bundle.open();
    struct Program {
        int32_t index;
        float values[5];
    } const programs[] = {{0, {0, 5, 1, 0, 3}}, {9, {1, 7, 2, 3, 1}}};
    // The first and last of the ten programs are filled with values that differ in every
    // parameter, so programs mixed up in the bank would show. The program is chosen first, because
    // setParameter changes the current one.
    for (const Program& p : programs) {
        a.dispatch(kHyxSetProgram, 0, p.index);
        for (int32_t i = 0; i < 5; ++i) a.setParameter(i, p.values[i]);
    }
    void* data = nullptr;
    const intptr_t size = a.dispatch(kHyxGetChunk, 0, 0, &data);
    ASSERT_GT(size, 0);
    ASSERT_NE(data, nullptr);
    // Copied so that the bank no longer depends on memory handed out by the first decoder.
    const std::vector<uint8_t> bank(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);

    Decoder b = bundle.open();
    b.dispatch(kHyxSetChunk, 0, static_cast<intptr_t>(bank.size()), const_cast<uint8_t*>(bank.data()));
    for (const Program& p : programs) {
        b.dispatch(kHyxSetProgram, 0, p.index);
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(b.effect()->getParameter(b.effect(), i), p.values[i])
                << "program " << p.index << ", parameter " << i;
        }
    }
    bundle.close(a);
    bundle.close(b);
}

TEST(DecoderPlugIn, ProcessingBeforePreparationProducesNothing) {
    DecoderBundle bundle;
    Decoder d = bundle.open();
    // A missing I/O record is accepted and still answers 1.
    EXPECT_EQ(d.dispatch(kHyxProcessVariableIo, 0, 0, nullptr), 1);
    Outputs out;
    const Result r = d.decode(Bytes(512, 0x0B), out);  // no algorithm before the sample rate is set
    EXPECT_EQ(r.answer, 1);
    // Unlike a refused frame, which stores zeros, a decoder that was never prepared does not touch
    // the counts.
    EXPECT_EQ(r.produced, -1);  // left as it was
    EXPECT_EQ(r.consumed, -1);
    bundle.close(d);
}

}  // namespace
}  // namespace decoder_test
