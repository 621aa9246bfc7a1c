/*
 * Checks how an AudioEffect talks to its host: the record it hands over, the dispatcher that turns
 * opcodes into virtual calls, the wrappers that call back into the host, and the converters from
 * values to display text. A recording effect and a recording editor note the calls they receive as
 * text in one shared list, which the tests compare with the calls they expect. Distinct return
 * values such as 77, 5 and 6 show that an answer travels back unchanged. The fixture clears all
 * shared state before each test.
 */
#include "hyx/AudioEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "HostRecorder.h"
#include "hyx/AEffEditor.h"

namespace {

// Filled in call order, so comparing the whole vector checks arguments, order and the absence of
// extra calls.
std::vector<std::string> calls;
// Set by the effect's destructor. It lives outside the object because the object can't be asked
// once it has been deleted.
bool destroyed = false;

class RecordingEffect : public AudioEffect {
public:
    explicit RecordingEffect(HyxHostCallback host = nullptr) : AudioEffect(host, 3, 4) {}
    ~RecordingEffect() override { destroyed = true; }
    void process(float**, float**, int32_t) override {}
    void open() override { calls.push_back("open"); }
    void close() override { calls.push_back("close"); }
    void setProgram(int32_t p) override { calls.push_back("setProgram " + std::to_string(p)); }
    void setProgramName(const char* name) override { calls.push_back(std::string("setProgramName ") + name); }
    void getProgramName(char* name) override {
        std::strcpy(name, "P");
        calls.push_back("getProgramName");
    }
    void getParameterLabel(int32_t i, char*) override { calls.push_back("getParameterLabel " + std::to_string(i)); }
    void getParameterDisplay(int32_t i, char*) override { calls.push_back("getParameterDisplay " + std::to_string(i)); }
    void getParameterName(int32_t i, char*) override { calls.push_back("getParameterName " + std::to_string(i)); }
    // std::to_string prints six decimals, so 0.5 is recorded as "0.500000" and the expected
    // strings must spell that out.
    void setParameter(int32_t i, float v) override {
        calls.push_back("setParameter " + std::to_string(i) + " " + std::to_string(v));
    }
    float getVu() override { return vu; }
    void setSampleRate(float r) override { calls.push_back("setSampleRate " + std::to_string(static_cast<int>(r))); }
    void setBlockSize(int32_t n) override { calls.push_back("setBlockSize " + std::to_string(n)); }
    void suspend() override { calls.push_back("suspend"); }
    void resume() override { calls.push_back("resume"); }
    int32_t getChunk(void**, bool preset) override {
        calls.push_back(preset ? "getChunk preset" : "getChunk bank");
        return 77;
    }
    int32_t setChunk(const void*, int32_t size, bool preset) override {
        calls.push_back("setChunk " + std::to_string(size) + (preset ? " preset" : " bank"));
        return 1;
    }
    float vu = 0;
};

// Writes to the same list as the effect, with an "editor" prefix. The effect takes ownership
// through setEditor, so tests create it with new and don't delete it.
class RecordingEditor : public AEffEditor {
public:
    explicit RecordingEditor(AudioEffect* e) : AEffEditor(e) {}
    int32_t getRect(ERect** rect) override {
        *rect = &size;
        calls.push_back("editor getRect");
        return 1;
    }
    int32_t open(void* window) override {
        calls.push_back(window != nullptr ? "editor open window" : "editor open");
        return 1;
    }
    void close() override { calls.push_back("editor close"); }
    void draw(ERect*) override { calls.push_back("editor draw"); }
    int32_t mouse(int32_t x, int32_t y) override {
        calls.push_back("editor mouse " + std::to_string(x) + " " + std::to_string(y));
        return 5;
    }
    int32_t key(int32_t k) override {
        calls.push_back("editor key " + std::to_string(k));
        return 6;
    }
    void idle() override { calls.push_back("editor idle"); }
    void top() override { calls.push_back("editor top"); }
    void sleep() override { calls.push_back("editor sleep"); }
    ERect size{0, 0, 100, 200};
};

class AudioEffectTest : public testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        destroyed = false;
        HostRecorder::reset();
    }
};

TEST_F(AudioEffectTest, FreshRecordHoldsTheConstructionValuesAndZeroElsewhere) {
    RecordingEffect effect;
    // A copy, so that clearing fields further down leaves the effect's own record intact.
    AEffect record = *effect.getAeffect();
    EXPECT_EQ(record.magic, hyxFourCC("HyxP"));
    EXPECT_EQ(record.magic, 0x48797850);
    EXPECT_EQ(record.programCount, 3);
    EXPECT_EQ(record.parameterCount, 4);
    EXPECT_EQ(record.inputCount, 1);
    EXPECT_EQ(record.outputCount, 2);
    EXPECT_EQ(record.flags, 0);
    EXPECT_EQ(record.ioRatio, 1.0f);
    EXPECT_EQ(record.version, 1);
    EXPECT_EQ(record.uniqueId, 0x4E6F4566);  // 'NoEf'
    EXPECT_EQ(record.object, &effect);
    EXPECT_EQ(record.dispatcher, &dispatchEffectClass);
    EXPECT_EQ(record.process, &processClass);
    EXPECT_EQ(record.processReplacing, &processClassReplacing);
    EXPECT_EQ(record.setParameter, &setParameterClass);
    EXPECT_EQ(record.getParameter, &getParameterClass);
    EXPECT_EQ(effect.getSampleRate(), 44100.0f);
    EXPECT_EQ(effect.getBlockSize(), 1024);

    // Clear the fields above: every byte that is left, reserved words and future bytes included, is zero.
    record.magic = record.programCount = record.parameterCount = record.inputCount = record.outputCount = 0;
    // flags and initialDelay are not cleared here, so the byte count below also requires both to
    // be zero from construction.
    record.version = record.uniqueId = 0;
    record.ioRatio = 0;
    record.object = nullptr;
    record.dispatcher = nullptr;
    record.process = record.processReplacing = nullptr;
    record.setParameter = nullptr;
    record.getParameter = nullptr;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    // Covers the whole struct, so a field added later with a nonzero start value fails here until
    // it is cleared above.
    EXPECT_EQ(std::count(bytes, bytes + sizeof(record), 0), static_cast<long>(sizeof(record)));
}

// Each row gives the arguments, the answer and the one call allowed. The sample rate travels in
// opt, the parameter number in index, and the program number, block size and chunk size in value.
// For suspend and resume, a nonzero value, even -7, means resume; for chunks, a nonzero index,
// such as 5, means preset rather than bank.
TEST_F(AudioEffectTest, DispatcherAnswersOpcodesZeroToTwentyFour) {
    // The rows share this buffer and run in order: the row that sets the program name must come
    // before the one that gets it, because getProgramName overwrites "abc" with "P".
    char text[64] = "abc";
    int chunkData = 0;
    void* chunkPointer = nullptr;
    struct Row {
        int32_t opcode, index;
        // Pointer-sized, so a 64-bit host can pass a size beyond 32 bits. 1 << 33 would become 0
        // if simply cut to 32 bits; the row expects the answer 0 and no setChunk call instead.
        intptr_t value;
        void* ptr;
        float opt;
        intptr_t answer;
        const char* call;  // "" when nothing may be called
    } rows[] = {
        {kHyxOpen, 0, 0, nullptr, 0, 0, "open"},
        {kHyxSetProgram, 0, 2, nullptr, 0, 0, "setProgram 2"},
        {kHyxSetProgram, 0, 3, nullptr, 0, 0, ""},  // only 0 .. program count - 1
        {kHyxSetProgram, 0, -1, nullptr, 0, 0, ""},
        {kHyxGetProgram, 0, 0, nullptr, 0, 0, ""},
        {kHyxSetProgramName, 0, 0, text, 0, 0, "setProgramName abc"},
        {kHyxGetProgramName, 0, 0, text, 0, 0, "getProgramName"},
        {kHyxGetParameterLabel, 3, 0, text, 0, 0, "getParameterLabel 3"},
        {kHyxGetParameterDisplay, 2, 0, text, 0, 0, "getParameterDisplay 2"},
        {kHyxGetParameterName, 1, 0, text, 0, 0, "getParameterName 1"},
        {kHyxSetSampleRate, 0, 0, nullptr, 48000, 0, "setSampleRate 48000"},
        {kHyxSetBlockSize, 0, 512, nullptr, 0, 0, "setBlockSize 512"},
        {kHyxSuspendResume, 0, 0, nullptr, 0, 0, "suspend"},
        {kHyxSuspendResume, 0, 1, nullptr, 0, 0, "resume"},
        {kHyxSuspendResume, 0, -7, nullptr, 0, 0, "resume"},
        {kHyxIdentify, 9, 9, text, 9, 0x4E764566, ""},
        {kHyxGetChunk, 0, 0, &chunkPointer, 0, 77, "getChunk bank"},
        {kHyxGetChunk, 5, 0, &chunkPointer, 0, 77, "getChunk preset"},
        {kHyxSetChunk, 0, 10, &chunkData, 0, 1, "setChunk 10 bank"},
        {kHyxSetChunk, 1, 4, &chunkData, 0, 1, "setChunk 4 preset"},
        {kHyxSetChunk, 0, intptr_t{1} << 33, &chunkData, 0, 0, ""},  // no 32-bit size
        {69, 0, 0, nullptr, 0, 0, ""},
        {-1, 0, 0, nullptr, 0, 0, ""},
    };
    RecordingEffect effect;
    for (const Row& row : rows) {
        calls.clear();
        EXPECT_EQ(effect.dispatcher(row.opcode, row.index, row.value, row.ptr, row.opt), row.answer) << row.opcode;
        EXPECT_EQ(calls,
                  std::string(row.call).empty() ? std::vector<std::string>{} : std::vector<std::string>{row.call})
            << row.opcode;
    }
}

TEST_F(AudioEffectTest, OpcodesWithATextOrRecordIgnoreANullPointer) {
    RecordingEffect effect;
    // Without an editor the rectangle opcode would answer 0 anyway, so one is attached to make the
    // null pointer the reason.
    effect.setEditor(new RecordingEditor(&effect));
    for (int32_t opcode : {kHyxSetProgramName, kHyxGetProgramName, kHyxGetParameterLabel, kHyxGetParameterDisplay,
                           kHyxGetParameterName, kHyxEditorGetRect, kHyxGetChunk, kHyxSetChunk}) {
        calls.clear();
        EXPECT_EQ(effect.dispatcher(opcode, 0, 8, nullptr, 0), 0) << opcode;
        EXPECT_TRUE(calls.empty()) << opcode;
    }
}

// The level is multiplied by 32767 and cut toward zero: 0.5 gives 16383.5, answered as 16383. NaN
// answers 0, and values beyond the 32-bit range stop at its limits, because converting such floats
// directly to an integer is undefined in C++.
TEST_F(AudioEffectTest, VuAnswerIsScaledAndGuarded) {
    struct Row {
        float vu;
        intptr_t answer;
    } rows[] = {{0.5f, 16383},
                {0.0f, 0},
                {1.0f, 32767},
                {-1.0f, -32767},
                {NAN, 0},
                {1e30f, 2147483647},
                {-INFINITY, -2147483647 - 1}};
    RecordingEffect effect;
    for (const Row& row : rows) {
        effect.vu = row.vu;
        EXPECT_EQ(effect.dispatcher(kHyxGetVu, 0, 0, nullptr, 0), row.answer) << row.vu;
    }
}

TEST_F(AudioEffectTest, EditorOpcodesReachTheEditorOrAnswerZero) {
    RecordingEffect effect;
    ERect* rect = nullptr;
    int window = 0;
    // Relies on the editor opcodes being consecutive numbers between these two. With no editor
    // set, each must answer 0 and call nothing, even with a usable rectangle pointer.
    for (int32_t opcode = kHyxEditorGetRect; opcode <= kHyxEditorSleep; ++opcode) {
        EXPECT_EQ(effect.dispatcher(opcode, 1, 2, opcode == kHyxEditorGetRect ? static_cast<void*>(&rect) : nullptr, 0),
                  0);
    }
    EXPECT_TRUE(calls.empty());

    effect.setEditor(new RecordingEditor(&effect));
    EXPECT_EQ(effect.getAeffect()->flags & kHyxFlagHasEditor, kHyxFlagHasEditor);
    EXPECT_EQ(effect.dispatcher(kHyxEditorGetRect, 0, 0, &rect, 0), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 200);
    EXPECT_EQ(effect.dispatcher(kHyxEditorOpen, 0, 0, &window, 0), 1);
    EXPECT_EQ(effect.dispatcher(kHyxEditorOpen, 0, 0, nullptr, 0), 1);  // a host without a window
    EXPECT_EQ(effect.dispatcher(kHyxEditorDraw, 0, 0, nullptr, 0), 0);
    // For the mouse, x comes from index and y from value; for the key below, the code comes from
    // value.
    EXPECT_EQ(effect.dispatcher(kHyxEditorMouse, 10, 20, nullptr, 0), 5);
    EXPECT_EQ(effect.dispatcher(kHyxEditorKey, 0, 65, nullptr, 0), 6);
    EXPECT_EQ(effect.dispatcher(kHyxEditorIdle, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(effect.dispatcher(kHyxEditorTop, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(effect.dispatcher(kHyxEditorSleep, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(effect.dispatcher(kHyxEditorClose, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"editor getRect", "editor open window", "editor open", "editor draw",
                                               "editor mouse 10 20", "editor key 65", "editor idle", "editor top",
                                               "editor sleep", "editor close"}));
}

TEST_F(AudioEffectTest, CloseThroughTheEntryPointDeletesTheEffect) {
    // Must be on the heap, because closing through the record deletes the object. Neither effect
    // nor record may be used afterwards.
    auto* effect = new RecordingEffect();
    effect->setEditor(new RecordingEditor(effect));  // deleted with the effect
    AEffect* record = effect->getAeffect();
    EXPECT_EQ(record->dispatcher(record, kHyxClose, 0, 0, nullptr, 0), 1);
    EXPECT_TRUE(destroyed);
    // The list holds no "editor close": deleting the editor along with the effect does not close
    // it first.
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
}

TEST_F(AudioEffectTest, EntryPointsForwardToTheObject) {
    RecordingEffect effect;
    AEffect* record = effect.getAeffect();
    record->setParameter(record, 2, 0.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"setParameter 2 0.500000"});
    EXPECT_EQ(record->getParameter(record, 2), 0.0f);
    EXPECT_EQ(dispatchEffectClass(nullptr, kHyxOpen, 0, 0, nullptr, 0), 0);
}

TEST_F(AudioEffectTest, HostCallbackWrappersSendTheirOpcodesAndReadTheAnswers) {
    RecordingEffect lonely;  // no callback: the defaults
    EXPECT_EQ(lonely.getMasterVersion(), 1);
    EXPECT_EQ(lonely.getCurrentUniqueId(), 0);
    EXPECT_TRUE(lonely.isInputConnected(0));
    EXPECT_TRUE(lonely.isOutputConnected(1));
    lonely.masterIdle();
    lonely.setParameterAutomated(1, 0.5f);

    RecordingEffect effect(&HostRecorder::callback);
    HostRecorder& host = HostRecorder::instance();
    EXPECT_EQ(effect.getMasterVersion(), 1);  // the host answers 0
    host.answers[kHyxHostVersion] = 2400;
    EXPECT_EQ(effect.getMasterVersion(), 2400);
    host.answers[kHyxHostCurrentId] = 7;
    EXPECT_EQ(effect.getCurrentUniqueId(), 7);
    effect.masterIdle();
    EXPECT_TRUE(effect.isInputConnected(2));
    // The host's sense is inverted: 0, its answer until now, means connected, and 1 means not
    // connected.
    host.answers[kHyxHostPinConnected] = 1;
    EXPECT_FALSE(effect.isOutputConnected(3));
    calls.clear();
    effect.setParameterAutomated(3, 0.25f);
    // Automation does two things: it applies the value to the effect itself and, as the last
    // request below shows, reports it to the host.
    EXPECT_EQ(calls, std::vector<std::string>{"setParameter 3 0.250000"});

    // Version twice, current id, idle, two pin queries and the automation; the effect without a
    // callback adds none.
    ASSERT_EQ(host.requests.size(), 7u);
    for (const HostRequest& r : host.requests) EXPECT_EQ(r.effect, effect.getAeffect());
    EXPECT_EQ(host.requests[0].opcode, kHyxHostVersion);
    EXPECT_EQ(host.requests[2].opcode, kHyxHostCurrentId);
    EXPECT_EQ(host.requests[3].opcode, kHyxHostIdle);
    EXPECT_EQ(host.requests[4].opcode, kHyxHostPinConnected);
    EXPECT_EQ(host.requests[4].index, 2);
    // One opcode serves both directions: the pin number goes in index, and value is 0 for an input
    // and 1 for an output.
    EXPECT_EQ(host.requests[4].value, 0);
    EXPECT_EQ(host.requests[5].index, 3);
    EXPECT_EQ(host.requests[5].value, 1);
    EXPECT_EQ(host.requests[6].opcode, kHyxHostAutomate);
    EXPECT_EQ(host.requests[6].index, 3);
    EXPECT_EQ(host.requests[6].opt, 0.25f);
}

TEST_F(AudioEffectTest, FlagSettersSetAndClearTheirBits) {
    RecordingEffect effect;
    effect.hasClip(true);
    effect.hasVu(true);
    effect.canMono(true);
    effect.canProcessReplacing(true);
    effect.programsAreChunks(true);
    // Five flags fill bits 1 to 5. Clearing two of them leaves 0x32, so the level and mono bits
    // together make up the missing 0x0C, and the other three must stay as they were.
    EXPECT_EQ(effect.getAeffect()->flags, 0x3E);
    effect.hasVu(false);
    effect.canMono(false);
    EXPECT_EQ(effect.getAeffect()->flags, 0x32);
    effect.setUniqueID(hyxFourCC("ODEn"));
    effect.setNumInputs(6);
    effect.setNumOutputs(1);
    effect.setInitialDelay(256);
    EXPECT_EQ(effect.getAeffect()->uniqueId, 0x4F44456E);
    EXPECT_EQ(effect.getAeffect()->inputCount, 6);
    EXPECT_EQ(effect.getAeffect()->outputCount, 1);
    EXPECT_EQ(effect.getAeffect()->initialDelay, 256);
}

// Runs one float converter, chosen by member pointer, on a buffer of 16 'X'; the 7 bytes from
// index 9 on must still be 'X' when it returns.
std::string format(void (AudioEffect::*convert)(float, char*), AudioEffect& effect, float value) {
    char text[16];
    std::memset(text, 'X', sizeof(text));
    (effect.*convert)(value, text);
    // Eight characters and the terminator at most: the bytes after them are untouched.
    EXPECT_EQ(std::string(text + 9, 7), "XXXXXXX") << value;
    return text;
}

// Longer texts are cut after eight characters: 1e6 prints as "1000000.000000" and keeps
// "1000000.". When the whole part alone needs more than eight, as with 1e8 or -1e7 and its sign, a
// cut would show a wrong value, so the Huge text replaces it.
TEST_F(AudioEffectTest, DisplayTextsStayWithinEightCharacters) {
    RecordingEffect effect;
    struct Row {
        float value;
        const char* text;
    } floats[] = {
        {0, "0.000000"},        {1.5f, "1.500000"},      {-1.5f, "-1.50000"}, {123.456f, "123.4560"},
        {-12.5f, "-12.5000"},   {1e6f, "1000000."},      {1e8f, " Huge!  "},  {-1e7f, " Huge!  "},
        {INFINITY, " Huge!  "}, {-INFINITY, " Huge!  "}, {NAN, "   NaN  "},   {0.001f, "0.001000"},
    };
    for (const Row& row : floats)
        EXPECT_EQ(format(&AudioEffect::float2string, effect, row.value), row.text) << row.value;

    // A factor of 1 is 0 dB, so its text must match that of the number 0; by 20 * log10, a factor
    // of 10 reads as 20. Zero and negative factors have no logarithm and share one fixed text.
    EXPECT_EQ(format(&AudioEffect::dB2string, effect, 1), format(&AudioEffect::float2string, effect, 0));
    EXPECT_EQ(format(&AudioEffect::dB2string, effect, 0), "   -\xB0   ");
    EXPECT_EQ(format(&AudioEffect::dB2string, effect, -3), "   -\xB0   ");
    EXPECT_EQ(format(&AudioEffect::dB2string, effect, 10), "20.00000");
    // The argument is a period in samples at the default rate: 44100 / 100 gives 441, and a period
    // of 0 gives 0 rather than a division by zero. For ms2string, 441 samples last 10 ms.
    EXPECT_EQ(format(&AudioEffect::Hz2string, effect, 0), "0.000000");
    EXPECT_EQ(format(&AudioEffect::Hz2string, effect, 100), "441.0000");
    EXPECT_EQ(format(&AudioEffect::ms2string, effect, 441), "10.00000");

    char text[16];
    std::memset(text, 'X', sizeof(text));
    struct LongRow {
        int32_t value;
        const char* text;
    } longs[] = {
        {123, "    123"}, {-123456789, "-1234567"}, {100000000, " Huge!  "}, {99999999, "99999999"}, {0, "      0"}};
    // Short numbers are right-aligned to seven characters, while the eight digits of 99999999 take
    // the full width. long2string takes an integer, so format can't run it and the byte after the
    // terminator is checked by hand.
    for (const LongRow& row : longs) {
        effect.long2string(row.value, text);
        EXPECT_STREQ(text, row.text) << row.value;
        EXPECT_EQ(text[9], 'X');
    }
}

}  // namespace
