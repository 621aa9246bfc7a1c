/*
 * Drives an effect built on CPluginBasis the way a host does, through its methods, its AEffect
 * record and its dispatcher, with HostRecorder answering and logging the calls back to the host. A
 * value passed to setParameter is converted, corrected, stored in the parameter table and then
 * reported to the editor, whose test version logs what it receives. The effect must be initialized
 * first, and its algorithm exists only after a sample rate has been set. A second small effect
 * with empty set-up methods serves the checks of the record, the pins and the byte order.
 */
#include "pluginlib/CPluginBasis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../hyx/HostRecorder.h"
#include "TestEffect.h"
#include "platform/alert.h"

namespace {

using namespace test_effect;

class CPluginBasisTest : public testing::Test {
protected:
    void SetUp() override {
        // The recorder is one shared instance, so what an earlier test left has to go first. The
        // version answer is set before the effect is built, so that it is ready for a request made
        // during construction.
        HostRecorder::reset();
        HostRecorder::instance().answers[kHyxHostVersion] = 2400;
        effect = std::make_unique<TestEffect>(&HostRecorder::callback, true);
        effect->initialize();
        editor = effect->testEditor();
        table = effect->getOpcodes();
        // Both logs are emptied last, so that a test sees its own calls and not those of the
        // set-up.
        editor->calls.clear();
        HostRecorder::instance().requests.clear();
    }
    // The two pointers below are taken from this effect and are valid only while it lives.
    std::unique_ptr<TestEffect> effect;
    TestEditor* editor = nullptr;
    COpcodesBasis* table = nullptr;
};

// The shape of the encoder: 6 in, 1 out, 1 of 23 parameters visible, 10 programs.
class Shape : public CPluginBasis {
public:
    Shape(HyxHostCallback host = nullptr) : CPluginBasis(host, 6, 1, hyxFourCC("ODEn"), 1, 23, 10) {}
    void initAlgo() override {}
    void initUI() override {}
};

TEST(CPluginBasisShape, RecordShowsHostCountsAndChunkFlags) {
    std::vector<std::string> alerts;
    // Installed before the effect is built, to catch alerts raised in its constructor, and removed
    // right after, because the handler refers to a local list.
    plat::setAlertHandler([&](int16_t, std::string_view a, std::string_view) { alerts.emplace_back(a); });
    Shape shape;
    plat::setAlertHandler(nullptr);
    EXPECT_TRUE(alerts.empty());  // the version records agree
    const AEffect* record = shape.getAeffect();
    // The host is told of the one visible parameter, not of all 23.
    EXPECT_EQ(record->parameterCount, 1);
    EXPECT_EQ(record->programCount, 10);
    EXPECT_EQ(record->flags, 0x38);
    EXPECT_EQ(record->inputCount, 6);
    EXPECT_EQ(record->outputCount, 1);
    // The four characters ODEn with the first in the top byte: 4F, 44, 45, 6E.
    EXPECT_EQ(record->uniqueId, 0x4F44456E);
    EXPECT_EQ(shape.getPlugCategory(), 1);
    EXPECT_TRUE(shape.initialize());
    char vendor[16];
    EXPECT_TRUE(shape.getVendorString(vendor));
    EXPECT_STREQ(vendor, "Teskaro");
    // A null buffer still answers true, so the answer does not prove that text was written.
    EXPECT_TRUE(shape.getVendorString(nullptr));
}

TEST_F(CPluginBasisTest, SetParameterConvertsSanitisesAndTellsTheEditor) {
    struct Row {
        int32_t index;
        float value;
        float native;  // stored in the table
        // kGain and kMode take host values, the other two native ones. The editor gets the stored
        // value converted back, not the one passed in: for kMode, 0.26 * 3 = 0.78 is rounded to 1,
        // and the editor gets 1/3. For 1.5 the product 4.5 is clamped to 3, which is 1. NAN and
        // the infinities give the default.
        float handed;  // what the editor gets
    } rows[] = {
        {kGain, 0.26f, 0.52f, 0.26f}, {kMode, 0.26f, 1, 1.0f / 3},
        {kMode, 0.9f, 3, 1},          {kMode, 1.5f, 3, 1},
        {kMode, -0.5f, 0, 0},         {kMode, NAN, 1, 1.0f / 3},
        {kGain, INFINITY, 1, 0.5f},   {kLevel, -12.25f, -12.25f, -12.25f},  // native: stored as it comes
        {kLevel, 100, 12, 12},        {kLevel, NAN, -6, -6},
        {kLevel, -INFINITY, -6, -6},  {kCutoff, 440, 440, 440},
        {kCutoff, 0, 20, 20},
    };
    for (const Row& row : rows) {
        editor->calls.clear();
        effect->setParameter(row.index, row.value);
        EXPECT_FLOAT_EQ(table->showParamValue(row.index), row.native) << row.index << " " << row.value;
        ASSERT_EQ(editor->calls.size(), 1u);
        EXPECT_EQ(editor->calls[0].index, row.index);
        EXPECT_FLOAT_EQ(editor->calls[0].value, row.handed) << row.index << " " << row.value;
    }
    editor->calls.clear();
    // The first index past the table and a negative one must not reach the editor.
    effect->setParameter(kParameterCount, 0.5f);
    effect->setParameter(-1, 0.5f);
    EXPECT_TRUE(editor->calls.empty());
}

TEST_F(CPluginBasisTest, GetParameterAnswersHostOrNativeValuesAndLeavesTheMarks) {
    table->resetModify();
    effect->setParameter(kMode, 1.0f);
    effect->setParameter(kLevel, 3);
    EXPECT_EQ(effect->getParameter(kGain), 0.5f);
    EXPECT_EQ(effect->getParameter(kMode), 1.0f);
    EXPECT_EQ(effect->getParameter(kLevel), 3.0f);
    // The mark set by setParameter must survive getParameter, so this read has to go through the
    // table's show calls or equal ones.
    EXPECT_TRUE(table->isParamModified(kMode));
    EXPECT_TRUE(table->isParamModified(kLevel));
    AEffect* record = effect->getAeffect();
    EXPECT_EQ(record->getParameter(record, kCutoff), 1000.0f);
}

TEST_F(CPluginBasisTest, AutomationOfFewStepsAlsoReportsTheOldValue) {
    HostRecorder& host = HostRecorder::instance();
    struct Row {
        int32_t index;
        float value;
        std::vector<float> reported;
    } rows[] = {
        {kMode, 1.0f, {1.0f / 3, 1.0f}},  // 3 steps: old value first
        {kGain, 0.25f, {0.5f, 0.25f}},    // continuous counts as no steps
        {kLevel, 0.5f, {0.5f}},           // 144 steps
    };
    for (const Row& row : rows) {
        host.requests.clear();
        effect->setParameterAutomated(row.index, row.value);
        ASSERT_EQ(host.requests.size(), row.reported.size()) << row.index;
        for (size_t i = 0; i < row.reported.size(); ++i) {
            EXPECT_EQ(host.requests[i].opcode, kHyxHostAutomate);
            EXPECT_EQ(host.requests[i].index, row.index);
            EXPECT_FLOAT_EQ(host.requests[i].opt, row.reported[i]) << row.index << " " << i;
        }
    }
    host.requests.clear();
    effect->setParameterAutomated(kParameterCount, 0.5f);
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(CPluginBasisTest, TextToValueIsLocaleFreeAndNeverWritesTheText) {
    struct Row {
        const char* text;
        bool answer;
        float level;
    } rows[] = {
        {"1,5", true, 1.5f}, {" -3.5 dB", true, -3.5f}, {"+2", true, 2}, {"1e3", true, 12}, {"-1000", true, -60},
        {"nan", true, -6},   {"abc", false, 7},         {"", false, 7},  {",", false, 7},   {"dB 4", false, 7},
    };
    for (const Row& row : rows) {
        // 7 is put in before each row as a marker: where no number can be read, the answer is
        // false and the 7 must still be there. Numbers that are read get the usual correction, so
        // 1e3 is clamped to 12 and "nan" gives the default of -6 but still answers true.
        table->setParamValue(kLevel, 7);
        std::string before = row.text;
        EXPECT_EQ(effect->string2parameter(kLevel, row.text), row.answer) << row.text;  // read-only literals
        EXPECT_EQ(table->showParamValue(kLevel), row.level) << row.text;
        EXPECT_EQ(before, row.text);
    }
    editor->calls.clear();
    // Null text answers true, unlike empty text, which answers false.
    EXPECT_TRUE(effect->string2parameter(kLevel, nullptr));
    EXPECT_FALSE(effect->string2parameter(kParameterCount, "1"));
    EXPECT_TRUE(editor->calls.empty());  // the editor is not told
    char text[] = "0,25";
    EXPECT_EQ(effect->dispatcher(kHyxString2Parameter, kGain, 0, text, 0), 1);
    EXPECT_STREQ(text, "0,25");
    // As a host value, 0.25 would have been stored as 0.5, since the range of kGain is 2 wide.
    EXPECT_EQ(table->showParamValue(kGain), 0.25f);  // a native value, also for a host-visible parameter
}

TEST_F(CPluginBasisTest, NamesLabelsAndDisplays) {
    char text[kHyxNameBytes];
    struct Row {
        int32_t opcode, index;
        const char* text;
    } rows[] = {
        {kHyxGetParameterName, kLevel, "Level"},
        {kHyxGetParameterLabel, kLevel, "dB"},
        {kHyxGetParameterDisplay, kLevel, "-6.00000"},
        {kHyxGetParameterDisplay, kCutoff, "1000.000"},
        {kHyxGetParameterName, kParameterCount, ""},
        {kHyxGetParameterLabel, -1, ""},
        {kHyxGetParameterDisplay, 99, ""},
    };
    for (const Row& row : rows) {
        // The old text shows that an index outside the table empties the buffer rather than
        // leaving it alone. Displays are eight characters long, so the number of decimals shrinks
        // as the number grows.
        std::strcpy(text, "stale");
        EXPECT_EQ(effect->dispatcher(row.opcode, row.index, 0, text, 0), 0);
        EXPECT_STREQ(text, row.text) << row.opcode << " " << row.index;
    }
}

TEST_F(CPluginBasisTest, WheelVendorCallReachesTheEditor) {
    EXPECT_EQ(effect->vendorSpecific(hyxFourCC("kvCA"), hyxFourCC("Whee"), nullptr, 1.5f), 1);
    EXPECT_EQ(editor->wheel, 1.5f);
    // Both codes have to match; one wrong code in either place gives 0 and the wheel value is not
    // taken.
    EXPECT_EQ(effect->vendorSpecific(hyxFourCC("kvCB"), hyxFourCC("Whee"), nullptr, 1.0f), 0);
    EXPECT_EQ(effect->vendorSpecific(hyxFourCC("kvCA"), hyxFourCC("Whez"), nullptr, 1.0f), 0);
    TestEffect bare(&HostRecorder::callback, false);
    bare.initialize();
    EXPECT_EQ(bare.vendorSpecific(hyxFourCC("kvCA"), hyxFourCC("Whee"), nullptr, 1.0f), 0);
}

TEST_F(CPluginBasisTest, SampleRateRebuildsTheAlgorithmAndHostChangedFollowsTheSetUp) {
    EXPECT_FALSE(effect->algoReady());
    // Without an algorithm the answer is true however often it is asked. Once there is one, a true
    // answer takes the current set-up as the new reference, so asking again gives false.
    EXPECT_TRUE(effect->hostChanged());  // no algorithm yet
    effect->setSampleRate(48000);
    EXPECT_TRUE(effect->algoReady());
    ASSERT_FALSE(editor->calls.empty());
    EXPECT_EQ(editor->calls.back().what, "sampleRate");
    EXPECT_EQ(editor->calls.back().value, 48000);
    EXPECT_TRUE(effect->hostChanged());  // the rate changed since the last look
    EXPECT_FALSE(effect->hostChanged());
    effect->setBlockSize(512);
    EXPECT_TRUE(effect->hostChanged());
    EXPECT_FALSE(effect->hostChanged());
    // Setting the size it already has is no change.
    effect->setBlockSize(512);
    EXPECT_FALSE(effect->hostChanged());
    HyxSpeakerArrangement in{}, out{};
    in.channelCount = 1;
    out.channelCount = 2;
    EXPECT_TRUE(effect->setSpeakerArrangement(&in, &out));
    EXPECT_FALSE(effect->setSpeakerArrangement(nullptr, &out));
    // The change seen here comes from the accepted arrangement; the call with a null input was
    // refused.
    EXPECT_TRUE(effect->hostChanged());
    EXPECT_FALSE(effect->hostChanged());
}

TEST_F(CPluginBasisTest, ProcessingWaitsForTheAlgorithm) {
    float left[4] = {1, 2, 3, 4}, right[4] = {1, 1, 1, 1};
    float outLeft[4] = {1, 1, 1, 1}, outRight[4] = {};
    float* inputs[] = {left, right};
    float* outputs[] = {outLeft, outRight};
    AEffect* record = effect->getAeffect();
    record->processReplacing(record, inputs, outputs, 4);
    EXPECT_EQ(outLeft[0], 1.0f);  // nothing ran
    effect->setSampleRate(44100);
    // The gain is set after the rate, so it has to reach an algorithm that is already running. 4 *
    // 2 gives 8 on the left; process then adds another 8 to the buffer, and on the right 2 + 2
    // gives 4.
    effect->setParameter(kGain, 1.0f);  // native 2
    record->processReplacing(record, inputs, outputs, 4);
    EXPECT_EQ(outLeft[3], 8.0f);
    record->process(record, inputs, outputs, 4);  // accumulates
    EXPECT_EQ(outLeft[3], 16.0f);
    EXPECT_EQ(outRight[0], 4.0f);
}

// Plays a host in which input pins 0 and 2 are connected. An answer of 0 means connected, and a
// value of 0 asks about inputs, so output pins get 1.
intptr_t pinsZeroAndTwo(AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float) {
    if (opcode == kHyxHostPinConnected) return value == 0 && (index == 0 || index == 2) ? 0 : 1;
    if (opcode == kHyxHostGetProductString && ptr != nullptr) std::strcpy(static_cast<char*>(ptr), "LUMVANE studio");
    return 0;
}

TEST(CPluginBasisPins, ConnectedCountIsTheHighestConnectedPinPlusOne) {
    Shape shape(&pinsZeroAndTwo);
    // Pin 1 is not connected but still counts, because the highest connected pin is 2.
    EXPECT_EQ(shape.getInChannelsConnected(), 3);
    EXPECT_EQ(shape.getOutChannelsConnected(), 1);  // a single pin counts as connected
    EXPECT_TRUE(shape.isHostLumvane());
    Shape alone;
    EXPECT_EQ(alone.getInChannelsConnected(), 6);  // without a host every pin is connected
    EXPECT_FALSE(alone.isHostLumvane());
}

TEST(CPluginBasisEndian, WordsAreReversedInPlace) {
    Shape shape;
    uint32_t words[3] = {0x11223344u, 0xA1B2C3D4u, 0x01020304u};
    shape.convertEndian(&words[0]);
    EXPECT_EQ(words[0], 0x44332211u);
    // The length is given in bytes. 6 would split a word, so the whole call is dropped, including
    // the first complete word.
    shape.convertEndianArray(words, 6);  // not a multiple of 4: nothing
    EXPECT_EQ(words[1], 0xA1B2C3D4u);
    // 8 bytes are two words, starting at the second element; the first was already reversed above
    // and is left out.
    shape.convertEndianArray(words + 1, 8);
    EXPECT_EQ(words[1], 0xD4C3B2A1u);
    EXPECT_EQ(words[2], 0x04030201u);
}

}  // namespace
