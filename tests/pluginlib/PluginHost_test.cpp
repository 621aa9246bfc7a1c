// The test plug-in bundles loaded the way the codec module loads the real plug-ins: bundle, resource map,
// executable, entry function, entry record; every call crosses through the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TestEffect.h"
#include "platform/resources.h"
#include "tests/support/oracle.h"
#include "tests/support/plugin_bundle.h"

namespace {

using namespace test_effect;
using Bytes = std::vector<uint8_t>;

// The host callback: records what the plug-ins ask, answers the version and the time information.
struct HostLog {
    // The defaulted comparison lets a test match a whole sequence of requests at once, in order
    // and number. The pointer argument is not recorded.
    struct Request {
        int32_t opcode, index;
        intptr_t value;
        float opt;
        bool operator==(const Request&) const = default;
    };
    // Tests clear the requests before the step they check, while this list keeps growing from the
    // start of the test.
    std::vector<int32_t> opcodes;
    std::vector<Request> requests;
    HyxTransportInfo transport{};
    // A test sets this to 0 to make the entry function refuse to create an effect.
    intptr_t version = 2400;
};
// Global because the callback is a plain function with no context of its own; both bundles write
// into the same log.
HostLog hostLog;

intptr_t hostCallback(AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    hostLog.opcodes.push_back(opcode);
    hostLog.requests.push_back({opcode, index, value, opt});
    switch (opcode) {
        case kHyxHostVersion: return hostLog.version;
        // The plug-in gets the address of the log's own structure, which stays valid because
        // hostLog is global.
        case kHyxHostGetTime: return reinterpret_cast<intptr_t>(&hostLog.transport);
        case kHyxHostGetProductString: std::strcpy(static_cast<char*>(ptr), "Zelvor test host"); return 1;
        default: return 0;
    }
}

// One plug-in bundle as a host keeps it: loaded with its first instance, unloaded with its last.
class EffectBundle {
public:
    explicit EffectBundle(std::string path) : m_path(std::move(path)) {}
    // Reports a test that opened an instance and did not close it, or closed one too often.
    ~EffectBundle() { EXPECT_EQ(m_users, 0); }

    // Loads the executable if no instance is open, calls its entry function and sends the open
    // opcode. The user count goes up only on success, so a null result must not be passed to
    // close.
    AEffect* open() {
        if (m_users == 0) m_loaded = std::make_unique<ossra::test::PluginBundle>(m_path);
        const HyxPluginEntry entry = m_loaded->entry();
        AEffect* effect = entry != nullptr ? entry(&hostCallback) : nullptr;
        if (effect == nullptr || effect->magic != kHyxMagic) {
            // A failed first open unloads the executable again; with other instances open it has
            // to stay, since their code lives in it.
            if (m_users == 0) m_loaded.reset();
            return nullptr;
        }
        effect->dispatcher(effect, kHyxOpen, 0, 0, nullptr, 0);
        ++m_users;
        return effect;
    }
    void close(AEffect* effect) {
        // The close opcode has to run before the reset below, because the dispatcher it calls is
        // code inside the executable being unloaded.
        EXPECT_EQ(effect->dispatcher(effect, kHyxClose, 0, 0, nullptr, 0), 1);
        if (--m_users == 0) m_loaded.reset();
    }
    // The executable carries the bundle's name without its extension: /x/Foo.bundle gives
    // /x/Foo.bundle/Contents/MacOS/Foo.
    std::string executable() const {
        return m_path + "/Contents/MacOS/" + std::filesystem::path(m_path).stem().string();
    }
    // The map exists only while an instance is open; otherwise the answer is 0.
    plat::ResourceFile resourceMap() const { return m_loaded ? m_loaded->resourceMap() : 0; }
    bool imageLoaded() const { return ossra::test::imageLoaded(executable()); }

private:
    std::string m_path;
    std::unique_ptr<ossra::test::PluginBundle> m_loaded;  // while an instance is open
    int m_users = 0;
};

intptr_t dispatch(AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                  float opt = 0) {
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

std::string text(AEffect* e, int32_t opcode, int32_t index = 0) {
    // Starts with a visible word so that an opcode that writes nothing returns "stale" and is not
    // mistaken for one that wrote an empty string.
    char buffer[kHyxNameBytes] = "stale";
    dispatch(e, opcode, index, 0, buffer);
    return buffer;
}

// Asks the test effect's private opcode for a text; the selector goes in the value argument, and
// an unanswered request gives an empty string.
std::string vendorText(AEffect* e, int32_t selector) {
    char buffer[1024] = {};
    dispatch(e, kHyxVendorSpecific, kTestVendor, selector, buffer);
    return buffer;
}

// Index 0 asks for the bank of all programs, index 1 for the current program alone. The bytes are
// copied out, so a bank taken earlier can be compared after further calls to the effect.
Bytes bankOf(AEffect* e) {
    void* data = nullptr;
    intptr_t size = dispatch(e, kHyxGetChunk, 0, 0, &data);
    return data != nullptr && size > 0 ? Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size)
                                       : Bytes();
}

// A file that cannot be opened gives an empty vector, which then fails the comparison with a real
// bank.
Bytes readData(const std::string& name) {
    std::ifstream in(std::string(TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PluginHost : public testing::Test {
protected:
    // Starts each test with an empty log and the default host version, so a version of 0 set by
    // one test does not reach the next.
    void SetUp() override { hostLog = HostLog{}; }
    // Nothing is loaded yet: the executable comes in with the first open.
    EffectBundle a{BUNDLE_A};
    EffectBundle b{BUNDLE_B};
};

TEST_F(PluginHost, EntryRecordFieldsAndFlags) {
    AEffect* effect = a.open();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(hostLog.opcodes.front(), kHyxHostVersion);  // asked before the object exists
    EXPECT_EQ(effect->magic, 0x48797850);
    EXPECT_EQ(effect->uniqueId, hyxFourCC("ZtEa"));
    // Compared as a whole, so an additional flag fails as well as a lacking one: 0x39 is 0x20 +
    // 0x10 + 0x08 + 0x01.
    EXPECT_EQ(effect->flags, 0x39);  // mono, replacing, program chunks, editor
    EXPECT_EQ(effect->programCount, 3);
    // Two parameters are announced to the host, yet the parameter test below also sets and reads
    // Level and Cutoff through the same record, in native units.
    EXPECT_EQ(effect->parameterCount, 2);
    EXPECT_EQ(effect->inputCount, 2);
    EXPECT_EQ(effect->outputCount, 2);
    EXPECT_EQ(effect->version, 1);
    EXPECT_EQ(effect->ioRatio, 1.0f);
    EXPECT_EQ(effect->hostReserved, 0);
    EXPECT_EQ(effect->initialDelay, 0);
    EXPECT_NE(effect->object, nullptr);
    EXPECT_NE(effect->process, nullptr);
    EXPECT_NE(effect->processReplacing, nullptr);
    EXPECT_EQ(std::count(effect->future, effect->future + sizeof(effect->future), 0), 60);
    effect->hostReserved = 12345;  // the host's word: the plug-in leaves it alone
    dispatch(effect, kHyxSetSampleRate, 0, 0, nullptr, 48000);
    EXPECT_EQ(effect->hostReserved, 12345);
    a.close(effect);
}

TEST_F(PluginHost, NoPluginWhenTheHostAnswersNoVersion) {
    hostLog.version = 0;
    EXPECT_EQ(a.open(), nullptr);
    // The refused open must also have unloaded the executable it loaded to ask.
    EXPECT_FALSE(a.imageLoaded());
}

TEST_F(PluginHost, EveryDispatcherOpcodeAnswers) {
    AEffect* effect = a.open();
    ASSERT_NE(effect, nullptr);
    char buffer[kHyxNameBytes] = {};
    void* pointer = nullptr;
    ERect* rect = nullptr;
    // Zeroed, so the effect is asked to process no data.
    HyxVariableIo io{};
    // An arrangement varies in length with its channels, so each lives in a byte vector sized for
    // two. In the table one travels as an integer in the value argument and the other as the
    // pointer.
    std::vector<uint8_t> inArrangement(hyxSpeakerArrangementBytes(2)), outArrangement(hyxSpeakerArrangementBytes(2));
    reinterpret_cast<HyxSpeakerArrangement*>(inArrangement.data())->channelCount = 2;
    reinterpret_cast<HyxSpeakerArrangement*>(outArrangement.data())->channelCount = 2;
    // One dispatcher call with its expected return value. The rows run from top to bottom on one
    // instance, so order matters: the first selects program 1 and the second expects 1 back.
    struct Row {
        int32_t opcode, index;
        intptr_t value;
        void* ptr;
        float opt;
        intptr_t answer;
    } rows[] = {
        {kHyxSetProgram, 0, 1, nullptr, 0, 0},
        {kHyxGetProgram, 0, 0, nullptr, 0, 1},
        {kHyxSetProgramName, 0, 0, buffer, 0, 0},
        {kHyxGetProgramName, 0, 0, buffer, 0, 0},
        {kHyxGetParameterLabel, kLevel, 0, buffer, 0, 0},
        {kHyxGetParameterDisplay, kLevel, 0, buffer, 0, 0},
        {kHyxGetParameterName, kLevel, 0, buffer, 0, 0},
        {kHyxGetVu, 0, 0, nullptr, 0, 0},
        {kHyxSetSampleRate, 0, 0, nullptr, 44100, 0},
        {kHyxSetBlockSize, 0, 256, nullptr, 0, 0},
        {kHyxSuspendResume, 0, 1, nullptr, 0, 0},
        {kHyxSuspendResume, 0, 0, nullptr, 0, 0},
        {kHyxEditorGetRect, 0, 0, &rect, 0, 0},
        {kHyxEditorOpen, 0, 0, nullptr, 0, 0},
        {kHyxEditorDraw, 0, 0, nullptr, 0, 0},
        {kHyxEditorMouse, 3, 4, nullptr, 0, 0},
        {kHyxEditorKey, 0, 65, nullptr, 0, 0},
        {kHyxEditorIdle, 0, 0, nullptr, 0, 0},
        {kHyxEditorTop, 0, 0, nullptr, 0, 0},
        {kHyxEditorSleep, 0, 0, nullptr, 0, 0},
        {kHyxEditorClose, 0, 0, nullptr, 0, 0},
        {kHyxIdentify, 0, 0, nullptr, 0, hyxFourCC("NvEf")},
        {kHyxGetChunk, 1, 0, &pointer, 0, kProgramBytes},
        {kHyxGetChunk, 0, 0, &pointer, 0, 3 * kProgramBytes},
        {kHyxProcessEvents, 0, 0, nullptr, 0, 0},
        {kHyxCanParameterBeAutomated, 0, 0, nullptr, 0, 1},
        {kHyxString2Parameter, kLevel, 0, const_cast<char*>("-9"), 0, 1},
        {kHyxGetNumCategories, 0, 0, nullptr, 0, 1},
        {kHyxGetProgramNameIndexed, 0, 0, buffer, 0, 0},
        {kHyxCopyProgram, 0, 0, nullptr, 0, 0},
        {kHyxInputConnected, 0, 1, nullptr, 0, 1},
        {kHyxOutputConnected, 0, 1, nullptr, 0, 1},
        {kHyxGetInputProperties, 0, 0, buffer, 0, 0},
        {kHyxGetOutputProperties, 0, 0, buffer, 0, 0},
        {kHyxGetPlugCategory, 0, 0, nullptr, 0, 1},
        {kHyxReportCurrentPosition, 0, 0, nullptr, 0, 0},
        {kHyxReportDestinationBuffer, 0, 0, nullptr, 0, 0},
        {kHyxOfflineNotify, 0, 0, nullptr, 0, 0},
        {kHyxOfflinePrepare, 0, 0, nullptr, 0, 0},
        {kHyxOfflineRun, 0, 0, nullptr, 0, 0},
        {kHyxProcessVariableIo, 0, 0, &io, 0, 0},
        {kHyxSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(inArrangement.data()), outArrangement.data(), 0, 1},
        {kHyxSetBlockSizeAndSampleRate, 0, 512, nullptr, 48000, 1},
        {kHyxSetBypass, 0, 1, nullptr, 0, 0},
        {kHyxGetEffectName, 0, 0, buffer, 0, 1},
        {kHyxGetErrorText, 0, 0, buffer, 0, 0},
        {kHyxGetVendorString, 0, 0, buffer, 0, 1},
        {kHyxGetProductString, 0, 0, buffer, 0, 0},
        {kHyxGetVendorVersion, 0, 0, nullptr, 0, 0},
        {kHyxVendorSpecific, hyxFourCC("kvCA"), hyxFourCC("Whee"), nullptr, 1, 1},
        {kHyxCanDo, 0, 0, const_cast<char*>("sizeWindow"), 0, 0},
        {kHyxGetTailSize, 0, 0, nullptr, 0, 0},
        {kHyxIdle, 0, 0, nullptr, 0, 0},
        {kHyxGetIcon, 0, 0, nullptr, 0, 0},
        {kHyxSetViewPosition, 0, 0, nullptr, 0, 0},
        {kHyxGetParameterProperties, 0, 0, buffer, 0, 0},
        {kHyxKeysRequired, 0, 0, nullptr, 0, 1},
        {kHyxGetVersion, 0, 0, nullptr, 0, 2200},
        {kHyxEditorKeyDown, 65, 3, nullptr, 2, -1},
        {kHyxEditorKeyUp, 65, 3, nullptr, 2, -1},
        {kHyxEditorSetKnobMode, 0, 2, nullptr, 0, 0},
        {kHyxGetMidiProgramName, 0, 0, buffer, 0, 0},
        {kHyxGetCurrentMidiProgram, 0, 0, buffer, 0, -1},
        {kHyxGetMidiProgramCategory, 0, 0, buffer, 0, 0},
        {kHyxHasMidiProgramsChanged, 0, 0, nullptr, 0, 0},
        {kHyxGetMidiKeyName, 0, 0, buffer, 0, 0},
        {kHyxBeginSetProgram, 0, 0, nullptr, 0, 0},
        {kHyxEndSetProgram, 0, 0, nullptr, 0, 0},
        {69, 0, 0, nullptr, 0, 0},
        {kHyxOpen, 0, 0, nullptr, 0, 0},
    };
    // The opcode is printed on a mismatch, as the rows have no other name.
    for (const Row& row : rows) {
        EXPECT_EQ(dispatch(effect, row.opcode, row.index, row.value, row.ptr, row.opt), row.answer) << row.opcode;
    }
    EXPECT_EQ(text(effect, kHyxGetVendorString), "Teskaro");
    a.close(effect);
}

TEST_F(PluginHost, NullPointersAreRefusedWhereTheEffectWouldUseThem) {
    AEffect* effect = a.open();
    ASSERT_NE(effect, nullptr);
    for (int32_t opcode : {kHyxSetProgramName,
                           kHyxGetProgramName,
                           kHyxGetParameterLabel,
                           kHyxGetParameterDisplay,
                           kHyxGetParameterName,
                           kHyxEditorGetRect,
                           kHyxGetChunk,
                           kHyxSetChunk,
                           kHyxGetProgramNameIndexed,
                           kHyxGetInputProperties,
                           kHyxGetOutputProperties,
                           kHyxGetEffectName,
                           kHyxGetErrorText,
                           kHyxGetVendorString,
                           kHyxGetProductString,
                           kHyxCanDo,
                           kHyxGetParameterProperties,
                           kHyxGetMidiProgramName,
                           kHyxGetCurrentMidiProgram,
                           kHyxGetMidiProgramCategory,
                           kHyxGetMidiKeyName,
                           kHyxSetSpeakerArrangement}) {
        // The value 88 gives the set-chunk opcode a positive size, so it is the null pointer that
        // has to stop it and not an empty length.
        EXPECT_EQ(dispatch(effect, opcode, 0, 88, nullptr), 0) << opcode;
    }
    EXPECT_EQ(dispatch(effect, kHyxString2Parameter, 0, 0, nullptr), 1);  // null text: nothing to do
    a.close(effect);
}

TEST_F(PluginHost, ParametersWithHostAndNativeValuesAndModifiedMarks) {
    AEffect* effect = a.open();
    ASSERT_NE(effect, nullptr);
    // Gain and Mode take host values from 0 to 1, Level and Cutoff native ones. The value read
    // back can differ from the one set: Mode 0.7 of three steps is 2.1, lands on step 2 and reads
    // 2/3, and Cutoff 25000 is held at 20000.
    struct Row {
        int32_t index;
        float set, got;
        const char* display;
    } rows[] = {
        {kGain, 0.25f, 0.25f, "0.500000"},    // host value 0.25 of 0..2: native 0.5
        {kMode, 0.7f, 2.0f / 3, "2.000000"},  // three steps: lands on 2
        {kLevel, -20.5f, -20.5f, "-20.5000"},
        {kCutoff, 25000, 20000, "20000.00"},
    };
    for (const Row& row : rows) {
        effect->setParameter(effect, row.index, row.set);
        EXPECT_FLOAT_EQ(effect->getParameter(effect, row.index), row.got) << row.index;
        // The display shows the native value even where the record uses a host value, cut to eight
        // characters in each of these rows.
        EXPECT_EQ(text(effect, kHyxGetParameterDisplay, row.index), row.display) << row.index;
    }
    EXPECT_EQ(text(effect, kHyxGetParameterName, kCutoff), "Cutoff");
    EXPECT_EQ(text(effect, kHyxGetParameterLabel, kCutoff), "Hz");
    // Host reads leave the marks; the algorithm's read of what changed clears them.
    dispatch(effect, kHyxSetSampleRate, 0, 0, nullptr, 44100);  // a new algorithm: every mark set
    // The parameter index goes in the float argument. The display and value reads above have gone
    // through the host side, and asking for the mark does not clear it either.
    EXPECT_EQ(dispatch(effect, kHyxVendorSpecific, kTestVendor, kModified, nullptr, kGain), 1);
    float left[4] = {1, 1, 1, 1}, right[4] = {};
    // The same array serves as input and output below, so the block is processed in place.
    float* channels[] = {left, right};
    effect->processReplacing(effect, channels, channels, 4);
    // Gain is still at host value 0.25 from the first row, which is 0.5 natively: 1 * 0.5 = 0.5.
    EXPECT_EQ(left[0], 0.5f);  // Gain 0.5 in place
    EXPECT_EQ(dispatch(effect, kHyxVendorSpecific, kTestVendor, kModified, nullptr, kGain), 0);
    // Level keeps its mark after the same block, so marks are cleared one by one and not for the
    // whole effect.
    EXPECT_EQ(dispatch(effect, kHyxVendorSpecific, kTestVendor, kModified, nullptr, kLevel), 1);
    a.close(effect);
}

TEST_F(PluginHost, ProgramsAndChunksMatchTheIndependentBanks) {
    AEffect* effect = a.open();
    ASSERT_NE(effect, nullptr);
    // Compared byte for byte with a stored file, so a change in layout, byte order or default
    // values shows here.
    EXPECT_EQ(bankOf(effect), readData("default_bank.bin"));
    for (int program = 0; program < 3; ++program) {
        dispatch(effect, kHyxSetProgram, 0, program);
        EXPECT_EQ(text(effect, kHyxGetProgramName), "Init " + std::to_string(program + 1));
    }
    // Back to the first program, so that the values read after loading are those of the bank's
    // first program.
    dispatch(effect, kHyxSetProgram, 0, 0);
    Bytes bank = readData("test_bank.bin");
    // The size goes in the value argument and the data in the pointer; index 0 means a whole bank.
    dispatch(effect, kHyxSetChunk, 0, static_cast<intptr_t>(bank.size()), bank.data());
    EXPECT_EQ(effect->getParameter(effect, kGain), 0.25f);
    EXPECT_EQ(effect->getParameter(effect, kLevel), -12.5f);
    EXPECT_EQ(text(effect, kHyxGetProgramName), "Warm");
    // Reading the bank back must reproduce the input exactly, unused bytes included.
    EXPECT_EQ(bankOf(effect), bank);
    // A bank handed to a second instance of the other bundle loads the same.
    AEffect* other = b.open();
    ASSERT_NE(other, nullptr);
    dispatch(other, kHyxSetChunk, 0, static_cast<intptr_t>(bank.size()), bank.data());
    EXPECT_EQ(bankOf(other), bank);
    // Cuts the last of the three programs out of the bank to load it on its own.
    Bytes preset(bank.begin() + 2 * kProgramBytes, bank.end());
    dispatch(other, kHyxSetProgram, 0, 1);
    // Index 1 loads a single program into the current one, here program 1, which so takes on the
    // name of the bank's third program.
    dispatch(other, kHyxSetChunk, 1, kProgramBytes, preset.data());
    EXPECT_EQ(text(other, kHyxGetProgramName), std::string(63, 'N'));
    b.close(other);
    a.close(effect);
}

TEST_F(PluginHost, HostileChunksThroughTheRecordCrashNothing) {
    AEffect* effect = a.open();
    ASSERT_NE(effect, nullptr);
    Bytes before = bankOf(effect);
    Bytes big(4096, 0xFF);
    // Each size is tried as a bank and as a single program, and must leave the state as it was.
    // 265 is one byte more than the bank accepted below. The last size is far beyond the 4096
    // bytes of the buffer, and its low 32 bits are zero, so narrowing it to 32 bits would turn it
    // into 0.
    for (intptr_t size : {intptr_t{-5}, intptr_t{0}, intptr_t{265}, intptr_t{4096}, (intptr_t{1} << 40)}) {
        dispatch(effect, kHyxSetChunk, 0, size, big.data());
        dispatch(effect, kHyxSetChunk, 1, size, big.data());
        EXPECT_EQ(bankOf(effect), before) << size;
    }
    // This size is right, so the bank is accepted and its contents have to be repaired value by
    // value.
    Bytes nanBank(264, 0xFF);  // every float a NaN, every name without a terminator
    dispatch(effect, kHyxSetChunk, 0, 264, nanBank.data());
    // Host value 0.5 of the range 0 to 2 is a native gain of 1.
    EXPECT_EQ(effect->getParameter(effect, kGain), 0.5f);  // the default, as a host value
    EXPECT_EQ(effect->getParameter(effect, kCutoff), 1000.0f);
    // The name is ended after 63 characters, although the data holds no terminator.
    EXPECT_EQ(text(effect, kHyxGetProgramName).size(), 63u);
    a.close(effect);
}

TEST_F(PluginHost, HostCallbacksThePluginSends) {
    AEffect* effect = a.open();
    ASSERT_NE(effect, nullptr);
    using Request = HostLog::Request;
    // Drops what opening the effect has sent, so the lists below hold only the step under test.
    hostLog.requests.clear();
    dispatch(effect, kHyxSuspendResume, 0, 1);  // resume: did the host's pins change?
    // Two pins for each of the two values give four requests; a repeated, lacking or reordered one
    // fails the comparison.
    EXPECT_EQ(hostLog.requests, (std::vector<Request>{{kHyxHostPinConnected, 0, 0, 0},
                                                      {kHyxHostPinConnected, 1, 0, 0},
                                                      {kHyxHostPinConnected, 0, 1, 0},
                                                      {kHyxHostPinConnected, 1, 1, 0}}));
    hostLog.requests.clear();
    // The parameter index goes in the float argument. Mode has three steps, so 1/3 is step 1 and 1
    // is step 3.
    dispatch(effect, kHyxVendorSpecific, kTestVendor, kAutomate, nullptr, kMode);
    EXPECT_EQ(hostLog.requests, (std::vector<Request>{{kHyxHostAutomate, kMode, 0, 1.0f / 3},  // the old value first
                                                      {kHyxHostAutomate, kMode, 0, 1.0f}}));
    hostLog.requests.clear();
    // The effect compares the product name the callback gives with another one, and must do so
    // with a single request.
    EXPECT_EQ(dispatch(effect, kHyxVendorSpecific, kTestVendor, kAskHostName), 0);  // not that host
    ASSERT_EQ(hostLog.requests.size(), 1u);
    EXPECT_EQ(hostLog.requests[0].opcode, kHyxHostGetProductString);
    a.close(effect);
}

TEST_F(PluginHost, TwoBundlesFindTheirOwnBundleAndResources) {
    AEffect* first = a.open();
    AEffect* second = b.open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both executables are loaded at once, so each must find its own path and not that of
    // whichever was loaded first.
    EXPECT_EQ(vendorText(first, kBundlePath), BUNDLE_A);
    EXPECT_EQ(vendorText(second, kBundlePath), BUNDLE_B);
    EXPECT_EQ(vendorText(first, kGreeting), "Hello from A");
    EXPECT_EQ(vendorText(second, kGreeting), "Hello from B");
    EXPECT_EQ(text(first, kHyxGetEffectName), "ZelvorTestEffectA");
    EXPECT_EQ(text(second, kHyxGetEffectName), "ZelvorTestEffectB");
    EXPECT_EQ(second->uniqueId, hyxFourCC("ZtEb"));

    // The 'vers' 1 of whichever resource map the host makes current.
    plat::useResourceFile(a.resourceMap());
    // The version text follows the current resource map, not the bundle the instance came from, so
    // the map has to be chosen before each of these reads.
    EXPECT_EQ(vendorText(first, kFileVersion), " 1.0.1");
    std::vector<uint8_t> typed;
    EXPECT_TRUE(plat::loadResource(static_cast<uint32_t>(hyxFourCC("TEST")), 128, typed));
    EXPECT_EQ(std::string(typed.begin(), typed.end()), "typed resource of A");
    plat::useResourceFile(b.resourceMap());
    EXPECT_EQ(vendorText(second, kFileVersion), " 2.3.4");
    // The second map has no such resource, and the lookup must not fall back to the first one,
    // which is still open.
    EXPECT_FALSE(plat::loadResource(static_cast<uint32_t>(hyxFourCC("TEST")), 128, typed));

    // Two instances of one bundle share its bundle reference; closing one leaves the other's intact.
    AEffect* third = a.open();
    ASSERT_NE(third, nullptr);
    // The third instance keeps the first bundle loaded, so its path can still be asked for.
    a.close(first);
    EXPECT_EQ(vendorText(third, kBundlePath), BUNDLE_A);
    a.close(third);
    b.close(second);
}

TEST_F(PluginHost, ClosingTheLastInstanceUnloadsTheExecutable) {
    // Making the fixture does not load anything, so the checks below see the effect of open and
    // close alone.
    EXPECT_FALSE(a.imageLoaded());
    AEffect* one = a.open();
    AEffect* two = a.open();
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(a.imageLoaded());
    // The count goes from 2 to 1, and the executable has to stay for the other instance.
    a.close(one);
    EXPECT_TRUE(a.imageLoaded());
    a.close(two);
    EXPECT_FALSE(a.imageLoaded());
    AEffect* again = a.open();  // and loads afresh
    ASSERT_NE(again, nullptr);
    // The name of the first default program shows that the new instance starts from the defaults.
    EXPECT_EQ(text(again, kHyxGetProgramName), "Init 1");
    a.close(again);
    EXPECT_FALSE(a.imageLoaded());
}

TEST_F(PluginHost, ExecutablesExportOnlyTheirEntriesAndHoldNoUniqueSymbol) {
    // The executables are examined as files on disk, without opening an instance.
    for (const EffectBundle* bundle : {&a, &b}) {
        std::string all = ossra::test::run_command("readelf -Ws --wide '" + bundle->executable() + "'");
        // Finding a known symbol proves that readelf ran and printed the table; with empty output
        // the next check would pass for nothing.
        ASSERT_NE(all.find("main_macho"), std::string::npos) << bundle->executable();
        // The dynamic loader does not unload a library that has supplied a unique symbol and
        // shares such symbols between libraries, which would break both the unloading and the
        // separation of the two bundles.
        EXPECT_EQ(all.find(" UNIQUE "), std::string::npos) << bundle->executable();
        // Column 5 is the binding, 7 the section index and 8 the name. The filter drops local and
        // undefined symbols, the heading and nameless lines; sorting makes the order independent
        // of the link.
        std::string exported = ossra::test::run_command(
            "readelf --dyn-syms -W '" + bundle->executable() +
            "' | awk '$5 != \"LOCAL\" && $7 != \"UND\" && $7 != \"Ndx\" && $8 != \"\" {print $8}' | sort");
        // Another exported name could be bound across the two bundles, so the list must match
        // exactly.
        EXPECT_EQ(exported, "HYXPluginMain\nmain_macho\n") << bundle->executable();
        std::string dynamic = ossra::test::run_command("readelf -d '" + bundle->executable() + "'");
        EXPECT_NE(dynamic.find("(RUNPATH)"), std::string::npos);
        // $ORIGIN stands for the executable's own directory, so its libraries are found relative
        // to the bundle wherever it is placed.
        EXPECT_NE(dynamic.find("[$ORIGIN/"), std::string::npos);
    }
}

}  // namespace
