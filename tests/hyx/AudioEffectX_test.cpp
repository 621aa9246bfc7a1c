/*
 * Drives AudioEffectX from both sides: opcodes go in through its dispatcher, and requests go out
 * through its wrappers round the host callback. A plain effect shows the default answers, and an
 * effect that answers eagerly shows how the dispatcher converts answers and which bad arguments it
 * stops before the operation. Overridden operations write to a shared log, while HostRecorder
 * holds the requests and the prepared host answers. Both outlive a single test, so the fixture
 * empties them before each one.
 */
#include "hyx/AudioEffectX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HostRecorder.h"
#include "hyx/AEffEditor.h"

namespace {

// Operations append here in the order they run. Tests compare the whole list, so it shows both the
// arguments an operation received and that a refused opcode never reached it.
std::vector<std::string> calls;

// Answers true (or a marker) from every operation, so that the dispatcher's reduction of answers shows.
class EagerEffect : public AudioEffectX {
public:
    // Two inputs and six outputs are the limits that the speaker arrangement test measures
    // against.
    explicit EagerEffect(HyxHostCallback host = nullptr) : AudioEffectX(host, 1, 1) {
        setNumInputs(2);
        setNumOutputs(6);
    }
    void process(float**, float**, int32_t) override {}
    // The 11 is neither 0 nor 1, so it shows that this answer is passed on whole and not turned
    // into a yes or no.
    int32_t processEvents(HyxEvents*) override { return 11; }
    bool canParameterBeAutomated(int32_t i) override { return i == 1; }
    bool string2parameter(int32_t i, const char* t) override {
        // A null text is logged by its own word because appending a null pointer to a std::string
        // is undefined.
        calls.push_back("string2parameter " + std::to_string(i) + (t != nullptr ? std::string(" ") + t : " null"));
        return true;
    }
    int32_t getNumCategories() override { return 4; }
    bool getProgramNameIndexed(int32_t category, int32_t index, char*) override {
        calls.push_back("getProgramNameIndexed " + std::to_string(category) + " " + std::to_string(index));
        return true;
    }
    void inputConnected(int32_t i, bool state) override {
        calls.push_back("inputConnected " + std::to_string(i) + (state ? " on" : " off"));
    }
    // The value has a bit above the low byte, so the dispatcher's answer of 7 shows that the upper
    // part is cut off.
    int32_t getPlugCategory() override { return 0x107; }
    bool processVariableIo(HyxVariableIo* io) override {
        calls.push_back(io != nullptr ? "processVariableIo" : "processVariableIo null");
        return true;
    }
    // Both records are read without a null check, so this relies on the dispatcher to refuse a
    // missing one.
    bool setSpeakerArrangement(HyxSpeakerArrangement* in, HyxSpeakerArrangement* out) override {
        calls.push_back("setSpeakerArrangement " + std::to_string(in->channelCount) + " " +
                        std::to_string(out->channelCount));
        return true;
    }
    // Returns the state it was given, so the answer of the opcode shows how the value was
    // converted to a bool.
    bool setBypass(bool on) override {
        calls.push_back(on ? "bypass on" : "bypass off");
        return on;
    }
    bool getEffectName(char* text) override {
        std::strcpy(text, "Eager");
        return true;
    }
    intptr_t vendorSpecific(int32_t index, intptr_t value, void*, float opt) override {
        // The sum depends on all three arguments: index 1, value 2 and opt 3 give 6, and losing
        // one of them would change it.
        return index + value + static_cast<intptr_t>(opt);
    }
    intptr_t canDo(const char* text) override { return std::strcmp(text, "yes") == 0 ? 1 : -1; }
    // The opcode answers the opposite of this: 0 when keys are required.
    bool keysRequired() override { return keys; }
    bool keys = false;
};

// Each operation gives a different answer, so a test can tell from the number which one ran. The
// key record is copied into `last` because the reference is only good during the call.
class KeyEditor : public AEffEditor {
public:
    explicit KeyEditor(AudioEffect* e) : AEffEditor(e) {}
    int32_t onKeyDown(HyxKeyCode& key) override {
        last = key;
        return 1;
    }
    int32_t onKeyUp(HyxKeyCode& key) override {
        last = key;
        return 2;
    }
    int32_t setKnobMode(int32_t mode) override { return mode + 100; }
    HyxKeyCode last{};
};

// An arrangement of `channels` entries in a block of exactly its size.
std::vector<uint8_t> arrangement(int32_t channels) {
    std::vector<uint8_t> block(hyxSpeakerArrangementBytes(channels));
    // The channel count lies at byte 4. The block must hold at least 8 bytes for this copy, also
    // for the zero and negative counts the tests ask for.
    std::memcpy(block.data() + 4, &channels, 4);
    return block;
}

class AudioEffectXTest : public testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        HostRecorder::reset();
    }
};

TEST_F(AudioEffectXTest, DefaultsOfTheExtendedOpcodes) {
    // Only process is overridden, so the answers in the table are those of AudioEffectX itself.
    class Plain : public AudioEffectX {
    public:
        Plain() : AudioEffectX(nullptr, 1, 1) {}
        void process(float**, float**, int32_t) override {}
    } plain;
    char text[64] = "x";
    // Rows with `text` are opcodes that are given a buffer. The last two opcodes, 69 and 1000,
    // show that numbers without an operation answer 0.
    struct Row {
        int32_t opcode;
        intptr_t answer;
        void* ptr;
    } rows[] = {
        {kHyxProcessEvents, 0, nullptr},
        {kHyxCanParameterBeAutomated, 1, nullptr},
        {kHyxString2Parameter, 0, text},
        {kHyxGetNumCategories, 1, nullptr},
        {kHyxGetProgramNameIndexed, 0, text},
        {kHyxCopyProgram, 0, nullptr},
        {kHyxInputConnected, 1, nullptr},
        {kHyxOutputConnected, 1, nullptr},
        {kHyxGetInputProperties, 0, text},
        {kHyxGetOutputProperties, 0, text},
        {kHyxGetPlugCategory, 0, nullptr},
        {kHyxReportCurrentPosition, 0, nullptr},
        {kHyxReportDestinationBuffer, 0, nullptr},
        {kHyxOfflineNotify, 0, nullptr},
        {kHyxOfflinePrepare, 0, nullptr},
        {kHyxOfflineRun, 0, nullptr},
        {kHyxProcessVariableIo, 0, nullptr},
        {kHyxSetBlockSizeAndSampleRate, 1, nullptr},
        {kHyxSetBypass, 0, nullptr},
        {kHyxGetEffectName, 0, text},
        {kHyxGetErrorText, 0, text},
        {kHyxGetVendorString, 0, text},
        {kHyxGetProductString, 0, text},
        {kHyxGetVendorVersion, 0, nullptr},
        {kHyxVendorSpecific, 0, nullptr},
        {kHyxCanDo, 0, text},
        {kHyxGetTailSize, 0, nullptr},
        {kHyxIdle, 0, nullptr},
        {kHyxGetIcon, 0, nullptr},
        {kHyxSetViewPosition, 0, nullptr},
        {kHyxGetParameterProperties, 0, text},
        {kHyxKeysRequired, 1, nullptr},
        {kHyxGetVersion, 2200, nullptr},
        {kHyxEditorKeyDown, 0, nullptr},
        {kHyxEditorKeyUp, 0, nullptr},
        {kHyxEditorSetKnobMode, 0, nullptr},
        {kHyxGetMidiProgramName, 0, text},
        {kHyxGetCurrentMidiProgram, -1, text},
        {kHyxGetMidiProgramCategory, 0, text},
        {kHyxHasMidiProgramsChanged, 0, nullptr},
        {kHyxGetMidiKeyName, 0, text},
        {kHyxBeginSetProgram, 0, nullptr},
        {kHyxEndSetProgram, 0, nullptr},
        {69, 0, nullptr},
        {1000, 0, nullptr},
    };
    // Every opcode gets index 3, value 4 and opt 5. The one for block size and sample rate keeps
    // the last two, which the checks after the loop read back.
    for (const Row& row : rows) EXPECT_EQ(plain.dispatcher(row.opcode, 3, 4, row.ptr, 5), row.answer) << row.opcode;
    EXPECT_EQ(plain.getSampleRate(), 5.0f);  // opcode 43 stored both
    EXPECT_EQ(plain.getBlockSize(), 4);
    plain.isSynth(true);
    // Marking the effect as a synth changes the default category from 0 to 2.
    EXPECT_EQ(plain.dispatcher(kHyxGetPlugCategory, 0, 0, nullptr, 0), 2);
    EXPECT_EQ(plain.getAeffect()->flags, kHyxFlagIsSynth);
    plain.noTail(true);
    plain.wantAsyncOperation(true);
    plain.hasExternalBuffer(true);
    plain.isSynth(false);
    // 0xE00 is 0x200, 0x400 and 0x800 together: the three settings each leave a bit, and taking
    // back isSynth removes its own without touching them.
    EXPECT_EQ(plain.getAeffect()->flags, 0xE00);
}

TEST_F(AudioEffectXTest, AnswersAreReducedAsTheInterfaceSays) {
    EagerEffect effect;
    // The buffer serves first as input, "yes" for string2parameter, and is later overwritten with
    // "Eager", so the order of these calls matters.
    char text[64] = "yes";
    HyxVariableIo io{};
    EXPECT_EQ(effect.dispatcher(kHyxProcessEvents, 0, 0, nullptr, 0), 11);
    EXPECT_EQ(effect.dispatcher(kHyxCanParameterBeAutomated, 1, 0, nullptr, 0), 1);
    EXPECT_EQ(effect.dispatcher(kHyxCanParameterBeAutomated, 2, 0, nullptr, 0), 0);
    EXPECT_EQ(effect.dispatcher(kHyxString2Parameter, 2, 0, text, 0), 1);
    EXPECT_EQ(effect.dispatcher(kHyxString2Parameter, 2, 0, nullptr, 0), 1);  // null is the operation's to judge
    EXPECT_EQ(effect.dispatcher(kHyxGetProgramNameIndexed, 3, 7, text, 0), 1);
    // The answer is 1 although the value 0 means disconnected: it says that the opcode was
    // handled, not what the state is.
    EXPECT_EQ(effect.dispatcher(kHyxInputConnected, 1, 0, nullptr, 0), 1);
    EXPECT_EQ(effect.dispatcher(kHyxGetPlugCategory, 0, 0, nullptr, 0), 7);  // the low byte
    EXPECT_EQ(effect.dispatcher(kHyxProcessVariableIo, 0, 0, &io, 0), 1);
    EXPECT_EQ(effect.dispatcher(kHyxProcessVariableIo, 0, 0, nullptr, 0), 1);  // the plug-in decides
    // A value other than 0 counts as on, so 2 reaches the operation as true.
    EXPECT_EQ(effect.dispatcher(kHyxSetBypass, 0, 2, nullptr, 0), 1);
    EXPECT_EQ(effect.dispatcher(kHyxSetBypass, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(effect.dispatcher(kHyxGetEffectName, 0, 0, text, 0), 1);
    EXPECT_STREQ(text, "Eager");
    EXPECT_EQ(effect.dispatcher(kHyxVendorSpecific, 1, 2, nullptr, 3), 6);
    // The dispatcher takes a void pointer, hence the cast. The effect only compares the text, so
    // the literal is not written to.
    EXPECT_EQ(effect.dispatcher(kHyxCanDo, 0, 0, const_cast<char*>("yes"), 0), 1);
    EXPECT_EQ(effect.dispatcher(kHyxCanDo, 0, 0, const_cast<char*>("no"), 0), -1);
    effect.keys = true;
    EXPECT_EQ(effect.dispatcher(kHyxKeysRequired, 0, 0, nullptr, 0), 0);
    // The name opcode was sent with index 3 and value 7 and is logged as "7 3": the category
    // travels in the value and comes first in the operation.
    EXPECT_EQ(calls, (std::vector<std::string>{"string2parameter 2 yes", "string2parameter 2 null",
                                               "getProgramNameIndexed 7 3", "inputConnected 1 off", "processVariableIo",
                                               "processVariableIo null", "bypass on", "bypass off"}));
}

TEST_F(AudioEffectXTest, OpcodesWithATextOrRecordIgnoreANullPointer) {
    EagerEffect effect;
    // The eager effect would answer 1 to the program name and effect name opcodes, and -1 to
    // canDo. An answer of 0 with an empty log therefore means that the dispatcher stopped at the
    // null pointer itself.
    for (int32_t opcode :
         {kHyxGetProgramNameIndexed, kHyxGetInputProperties, kHyxGetOutputProperties, kHyxGetEffectName,
          kHyxGetErrorText, kHyxGetVendorString, kHyxGetProductString, kHyxCanDo, kHyxGetParameterProperties,
          kHyxGetMidiProgramName, kHyxGetCurrentMidiProgram, kHyxGetMidiProgramCategory, kHyxGetMidiKeyName}) {
        EXPECT_EQ(effect.dispatcher(opcode, 0, 0, nullptr, 0), 0) << opcode;
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(AudioEffectXTest, SpeakerArrangementsTravelInValueAndPtrAndMustFitThePins) {
    EagerEffect effect;  // 2 inputs, 6 outputs
    // Fewer channels than pins are accepted, down to none. One more than the pins on either side
    // is refused, as 3 against 2 inputs or 7 against 6 outputs, and so is a negative count.
    struct Row {
        int32_t inputs, outputs;
        intptr_t answer;
    } rows[] = {{2, 6, 1}, {1, 3, 1}, {0, 0, 1}, {3, 6, 0}, {2, 7, 0}, {-1, 2, 0}, {2, -2, 0}};
    for (const Row& row : rows) {
        // Cleared for each row, so that the number of logged calls equals the answer: one call
        // when accepted, none when refused.
        calls.clear();
        std::vector<uint8_t> in = arrangement(row.inputs);
        std::vector<uint8_t> out = arrangement(row.outputs);
        EXPECT_EQ(effect.dispatcher(kHyxSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(in.data()), out.data(), 0),
                  row.answer)
            << row.inputs << " " << row.outputs;
        EXPECT_EQ(calls.size(), static_cast<size_t>(row.answer)) << row.inputs << " " << row.outputs;
        if (row.answer == 1) {
            EXPECT_EQ(calls[0],
                      "setSpeakerArrangement " + std::to_string(row.inputs) + " " + std::to_string(row.outputs));
        }
    }
    std::vector<uint8_t> out = arrangement(2);
    // With either record missing the answer must be 0 before the operation runs, since it would
    // read through the null pointer.
    EXPECT_EQ(effect.dispatcher(kHyxSetSpeakerArrangement, 0, 0, out.data(), 0), 0);
    EXPECT_EQ(effect.dispatcher(kHyxSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(out.data()), nullptr, 0), 0);
}

TEST_F(AudioEffectXTest, KeyOpcodesBuildTheKeyRecordForTheEditor) {
    EagerEffect effect;
    EXPECT_EQ(effect.dispatcher(kHyxEditorKeyDown, 65, 3, nullptr, 2.0f), 0);  // no editor yet
    auto* editor = new KeyEditor(&effect);
    effect.setEditor(editor);
    // The index becomes the character, the value the virtual key and opt the modifier.
    EXPECT_EQ(effect.dispatcher(kHyxEditorKeyDown, 65, 3, nullptr, 2.0f), 1);
    EXPECT_EQ(editor->last.character, 65);
    EXPECT_EQ(editor->last.virtualKey, 3);
    EXPECT_EQ(editor->last.modifier, 2);
    // 0x1234 keeps its low byte 0x34, and 264 is 256 + 8, so the modifier keeps 8.
    EXPECT_EQ(effect.dispatcher(kHyxEditorKeyUp, 66, 0x1234, nullptr, 264.0f), 2);
    EXPECT_EQ(editor->last.virtualKey, 0x34);  // the low bytes
    EXPECT_EQ(editor->last.modifier, 8);
    // Converting NaN, or a float too large for the integer type, is undefined in C++, so the
    // dispatcher has to deal with these before the cast. Only the editor's answer is checked, not
    // which modifier it gets.
    for (float hostile : {NAN, 1e30f, -1e30f}) {
        EXPECT_EQ(effect.dispatcher(kHyxEditorKeyDown, 1, 1, nullptr, hostile), 1) << hostile;
    }
    // The mode travels in the value, and the editor's answer of 2 + 100 comes back unchanged.
    EXPECT_EQ(effect.dispatcher(kHyxEditorSetKnobMode, 0, 2, nullptr, 0), 102);
}

TEST_F(AudioEffectXTest, HostCallbackWrappers) {
    EagerEffect effect(&HostRecorder::callback);
    HostRecorder& host = HostRecorder::instance();
    HyxTransportInfo transport{};
    transport.timeCodeRate = 5;
    // The host answers this request with a pointer carried in an integer, and getTimeInfo must
    // hand back the same address.
    host.answers[kHyxHostGetTime] = reinterpret_cast<intptr_t>(&transport);
    host.answers[kHyxHostGetSampleRate] = 96000;
    host.answers[kHyxHostGetBlockSize] = 64;
    host.answers[kHyxHostSizeWindow] = 1;
    host.answers[kHyxHostBeginEdit] = 1;

    effect.wantEvents(3);
    EXPECT_EQ(effect.getTimeInfo(kHyxTimeCodeValid), &transport);
    EXPECT_EQ(effect.updateSampleRate(), 44100.0);  // its own rate, whatever the host says
    // The same holds for the block size: 64 from the host is ignored, yet both requests are sent
    // and have their rows in the table below.
    EXPECT_EQ(effect.updateBlockSize(), 1024);
    EXPECT_TRUE(effect.sizeWindow(300, 200));
    // No answer was prepared for this request, so it comes back false, while sizeWindow and
    // beginEdit are true through their prepared 1.
    EXPECT_FALSE(effect.ioChanged());
    EXPECT_TRUE(effect.beginEdit(4));
    EXPECT_FALSE(effect.endEdit(4));
    EXPECT_EQ(effect.getPreviousPlug(3), nullptr);
    char product[32] = {};
    EXPECT_FALSE(effect.getHostProductString(product));
    EXPECT_EQ(effect.hostVendorSpecific(1, 2, product, 0.5f), 0);
    EXPECT_FALSE(effect.canHostDo("sizeWindow"));
    EXPECT_FALSE(effect.openFileSelector(nullptr));  // sends nothing

    // The rows stand in the order of the calls above. For the pointer it is only checked whether
    // one was sent, not where it points.
    struct Expected {
        int32_t opcode, index;
        intptr_t value;
        bool withPtr;
        float opt;
    } expected[] = {
        {kHyxHostWantEvents, 0, 3, false, 0},
        {kHyxHostGetTime, 0, 0x4000, false, 0},
        {kHyxHostGetSampleRate, 0, 0, false, 0},
        {kHyxHostGetBlockSize, 0, 0, false, 0},
        {kHyxHostSizeWindow, 300, 200, false, 0},
        {kHyxHostIoChanged, 0, 0, false, 0},
        {kHyxHostBeginEdit, 4, 0, false, 0},
        {kHyxHostEndEdit, 4, 0, false, 0},
        {kHyxHostGetPreviousPlug, 0, 0, false, 0},  // the pin is not passed on
        {kHyxHostGetProductString, 0, 0, true, 0},
        {kHyxHostVendorSpecific, 1, 2, true, 0.5f},
        {kHyxHostCanDo, 0, 0, true, 0},
    };
    // The exact count also proves that openFileSelector sent nothing. It is asserted because the
    // loop indexes both lists together.
    ASSERT_EQ(host.requests.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const HostRequest& r = host.requests[i];
        EXPECT_EQ(r.effect, effect.getAeffect()) << i;
        EXPECT_EQ(r.opcode, expected[i].opcode) << i;
        EXPECT_EQ(r.index, expected[i].index) << i;
        EXPECT_EQ(r.value, expected[i].value) << i;
        EXPECT_EQ(r.ptr != nullptr, expected[i].withPtr) << i;
        EXPECT_EQ(r.opt, expected[i].opt) << i;
    }

    EagerEffect lonely;  // without a callback nothing is sent and the defaults come back
    EXPECT_EQ(lonely.getTimeInfo(0), nullptr);
    EXPECT_FALSE(lonely.sizeWindow(1, 1));
    // The effect's own rate is returned even though there is no host to ask.
    EXPECT_EQ(lonely.updateSampleRate(), 44100.0);
}

}  // namespace
