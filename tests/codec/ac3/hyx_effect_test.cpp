// The effect plug-in host against the logging test plug-in: loading and unloading, the calls with their exact
// arguments, the host callback, exceptions thrown inside the plug-in, and plug-ins that are not what they
// should be.
#include "codec/ac3/hyx_effect.h"
#include "test_module.h"

#include <gtest/gtest.h>

#include <vector>

using namespace logging_effect;

namespace {

// Leaves out host answers and parameter settings, so an index counts dispatcher calls alone. The
// entries are copies and stay readable after the plug-in is unloaded.
std::vector<Call> dispatcherCalls(const Control* control) {
    std::vector<Call> calls;
    for (int32_t i = 0; i < control->callCount; ++i)
        if (control->calls[i].kind == Dispatcher) calls.push_back(control->calls[i]);
    return calls;
}

// Members are built before the constructor's body, so the bundle is named before its plug-in is in
// the module; this works because create does the loading. The bundle is declared after the module
// and so is destroyed first.
class EffectHost : public testing::Test {
protected:
    EffectHost() { module.addPlugin("LoggingEffect"); }
    TestModule module;
    EffectBundle bundle{"LoggingEffect"};
};

TEST_F(EffectHost, FirstInstanceLoadsAndLastUnloads) {
    const plat::ResourceFile before = plat::currentResourceFile();
    HyxEffect* first = HyxEffect::create(bundle);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(module.imageLoaded("LoggingEffect"));
    EXPECT_GT(bundle.resourceMap(), 0);
    HyxEffect* second = HyxEffect::create(bundle);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(bundle.useCount(), 2);
    // The control block lives in the plug-in's image, so it is fetched only after a create and
    // must not be touched once the last instance is deleted.
    Control* control = module.control("LoggingEffect");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->instancesAlive, 2);

    delete first;
    EXPECT_TRUE(module.imageLoaded("LoggingEffect"));
    EXPECT_EQ(control->instancesAlive, 1);
    delete second;
    EXPECT_FALSE(module.imageLoaded("LoggingEffect"));
    EXPECT_FALSE(bundle.isLoaded());
    EXPECT_EQ(bundle.resourceMap(), 0);
    EXPECT_EQ(plat::currentResourceFile(), before);  // the plug-in's resource map went with it
}

TEST_F(EffectHost, VersionAskedDuringTheEntryAndTheInstanceKnownFromOpenOn) {
    HyxEffect* effect = HyxEffect::create(bundle);
    ASSERT_NE(effect, nullptr);
    const Control* control = module.control("LoggingEffect");
    // The log begins with the entry function: it asks for the version at index 0, the host then
    // sends open at 1, and the plug-in asks for the time from inside open at 2.
    ASSERT_GE(control->callCount, 3);
    const Call& version = control->calls[0];
    EXPECT_EQ(version.kind, HostAnswer);
    EXPECT_EQ(version.opcode, kHyxHostVersion);
    EXPECT_EQ(version.value, 2400);
    const Call& open = control->calls[1];
    EXPECT_EQ(open.kind, Dispatcher);
    EXPECT_EQ(open.opcode, kHyxOpen);
    const Call& timeDuringOpen = control->calls[2];
    EXPECT_EQ(timeDuringOpen.opcode, kHyxHostGetTime);
    EXPECT_EQ(timeDuringOpen.value, reinterpret_cast<intptr_t>(&effect->timeInfo()));
    // The host callback finds the instance through this word, so it has to be set before open is
    // sent.
    EXPECT_EQ(reinterpret_cast<HyxEffect*>(effect->effect()->hostReserved), effect);
    delete effect;
}

TEST_F(EffectHost, EachInstanceHasItsOwnTimeInformation) {
    HyxEffect* a = HyxEffect::create(bundle);
    HyxEffect* b = HyxEffect::create(bundle);
    ASSERT_TRUE(a && b);
    a->setSampleRate(48000);
    b->setSampleRate(32000);
    a->setTimeCodeRate(25, 0);
    const Control* control = module.control("LoggingEffect");
    // Records 1 and 2 belong to a and b. Rates set on one must not show in the other: 25 frames
    // gives a the code 1, while b keeps its starting code 3.
    ASSERT_NE(control->timeInfo[1], control->timeInfo[2]);
    EXPECT_EQ(control->timeInfo[1]->sampleRate, 48000.0);
    EXPECT_EQ(control->timeInfo[1]->timeCodeRate, 1);
    EXPECT_EQ(control->timeInfo[2]->sampleRate, 32000.0);
    EXPECT_EQ(control->timeInfo[2]->timeCodeRate, 3);  // a fresh record: 30 frames/s, time code valid
    EXPECT_EQ(control->timeInfo[2]->flags, kHyxTimeCodeValid);
    delete a;
    delete b;
}

TEST_F(EffectHost, CallsCarryTheirExactArguments) {
    HyxEffect* effect = HyxEffect::create(bundle);
    ASSERT_NE(effect, nullptr);
    Control* control = module.control("LoggingEffect");
    // Drops the calls that creating the instance made, so that the log starts with setSampleRate.
    control->callCount = 0;
    effect->setSampleRate(44100);
    effect->setBlockSize(1536);
    effect->resume();
    effect->suspend();
    effect->vendorSpecific(hyxFourCC("kvCA"), hyxFourCC("OrTi"), 3600.5f);
    effect->getHyxVersion();
    // One row for each call above, in the same order. resume and suspend share an opcode and
    // differ in value, 1 and 0; the sample rate travels in the float, the block size in value.
    struct Expected {
        int32_t opcode, index;
        intptr_t value;
        float opt;
    } expected[] = {{kHyxSetSampleRate, 0, 0, 44100},
                    {kHyxSetBlockSize, 0, 1536, 0},
                    {kHyxSuspendResume, 0, 1, 0},
                    {kHyxSuspendResume, 0, 0, 0},
                    {kHyxVendorSpecific, hyxFourCC("kvCA"), hyxFourCC("OrTi"), 3600.5f},
                    {kHyxGetVersion, 0, 0, 0}};
    const std::vector<Call> calls = dispatcherCalls(control);
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].opcode, expected[i].opcode);
        EXPECT_EQ(calls[i].index, expected[i].index);
        EXPECT_EQ(calls[i].value, expected[i].value);
        EXPECT_EQ(calls[i].opt, expected[i].opt);
    }
    delete effect;
}

TEST_F(EffectHost, HostCallbackServesVersionAndTimeOnly) {
    // The version is answered without any effect, as the plug-in asks for it before its record
    // exists. The time needs an instance, so null and a record with an empty host word both get 0.
    EXPECT_EQ(HyxEffect::hostCallback(nullptr, kHyxHostVersion, 0, 0, nullptr, 0), 2400);
    EXPECT_EQ(HyxEffect::hostCallback(nullptr, kHyxHostGetTime, 0, 0, nullptr, 0), 0);
    AEffect stranger{};  // no instance in its host word
    EXPECT_EQ(HyxEffect::hostCallback(&stranger, kHyxHostGetSampleRate, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(HyxEffect::hostCallback(&stranger, kHyxHostGetTime, 0, 0, nullptr, 0), 0);

    HyxEffect* effect = HyxEffect::create(bundle);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->dispatch(kAskHostOpcode), 0);  // the plug-in asked for something no one serves
    delete effect;
}

TEST_F(EffectHost, VersionAnswers) {
    HyxEffect* effect = HyxEffect::create(bundle);
    ASSERT_NE(effect, nullptr);
    Control* control = module.control("LoggingEffect");
    // Answer 0 counts as 1000 and answer 2 as 2000, while 2200 and 2400 pass unchanged. A throw
    // reads as answer 0, which is why the last check expects 1000 though the control still holds
    // 2400.
    const struct {
        intptr_t answer;
        int32_t version;
    } rows[] = {{0, 1000}, {2, 2000}, {2200, 2200}, {2400, 2400}};
    for (const auto& row : rows) {
        control->versionAnswer = row.answer;
        EXPECT_EQ(effect->getHyxVersion(), row.version) << row.answer;
    }
    control->throwOnOpcode = kHyxGetVersion;
    EXPECT_EQ(effect->getHyxVersion(), 1000);
    delete effect;
}

TEST_F(EffectHost, ExceptionsInsideThePluginReadAsZero) {
    HyxEffect* effect = HyxEffect::create(bundle);
    ASSERT_NE(effect, nullptr);
    Control* control = module.control("LoggingEffect");
    HyxVariableIo io{};
    int32_t in = 0, out = 0;
    io.inputSamplesProcessed = &in;
    io.outputSamplesProcessed = &out;
    EXPECT_TRUE(effect->processVariableIo(&io));
    control->throwOnOpcode = kHyxProcessVariableIo;
    EXPECT_FALSE(effect->processVariableIo(&io));
    control->throwOnOpcode = kHyxGetChunk;
    HyxPreset preset;
    EXPECT_FALSE(effect->getChunk(preset));

    // setParameter returns nothing, so the log shows that the call arrived with its value, and the
    // test running on shows that the exception stayed inside.
    control->throwInSetParameter = true;
    effect->setParameter(3, 0.25f);
    EXPECT_EQ(control->calls[control->callCount - 1].kind, SetParameter);
    EXPECT_EQ(control->calls[control->callCount - 1].opt, 0.25f);

    control->throwOnOpcode = kHyxClose;  // closing still unloads
    delete effect;
    EXPECT_FALSE(module.imageLoaded("LoggingEffect"));
}

TEST_F(EffectHost, ChunksAreCopiedBothWays) {
    HyxEffect* effect = HyxEffect::create(bundle);
    ASSERT_NE(effect, nullptr);
    Control* control = module.control("LoggingEffect");
    // The bytes count up from 1, so byte 0 holds 1 and the 99 written later would show through if
    // the preset shared the plug-in's storage.
    for (int i = 0; i < kChunkBytes; ++i) control->chunk[i] = uint8_t(i + 1);
    HyxPreset preset;
    ASSERT_TRUE(effect->getChunk(preset));
    ASSERT_EQ(preset.size(), kChunkBytes);
    control->chunk[0] = 99;
    EXPECT_EQ(preset.data()[0], 1);  // a copy, not the plug-in's storage

    preset.data()[1] = 77;
    EXPECT_TRUE(effect->setChunk(preset));
    EXPECT_EQ(control->chunk[1], 77);
    EXPECT_FALSE(effect->setChunk(HyxPreset()));  // nothing to send

    control->chunkSize = 0;
    EXPECT_FALSE(effect->getChunk(preset));
    delete effect;
}

TEST_F(EffectHost, NoChunkCallsWithoutChunkPrograms) {
    // The flags are read when the record is made: the first instance loads the bundle, so the control block
    // can only be reached for the second.
    HyxEffect* loader = HyxEffect::create(bundle);
    ASSERT_NE(loader, nullptr);
    Control* control = module.control("LoggingEffect");
    control->flags = 0;
    HyxEffect* effect = HyxEffect::create(bundle);
    ASSERT_NE(effect, nullptr);
    control->callCount = 0;
    HyxPreset preset;
    // Four bytes, so that setChunk is refused for the missing flag and not because the preset is
    // empty.
    preset.setSize(4);
    EXPECT_FALSE(effect->getChunk(preset));
    EXPECT_FALSE(effect->setChunk(preset));
    EXPECT_TRUE(dispatcherCalls(control).empty());
    delete effect;
    delete loader;
}

TEST_F(EffectHost, SpeakerArrangements) {
    // The type is -1 for no channels, 0 for one, 1 for two and -2 for the larger counts here. Old
    // style numbers the speakers by doubling, 1, 2, 4, and new style by counting, 0, 1, 2.
    const struct {
        int32_t channels;
        bool oldStyle;
        int32_t type;
        std::vector<int32_t> speakers;
    } rows[] = {
        {0, true, -1, {}},        {1, true, 0, {1}},         {2, false, 1, {0, 1}},
        {3, true, -2, {1, 2, 4}}, {3, false, -2, {0, 1, 2}}, {6, true, -2, {1, 2, 4, 8, 16, 32}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.channels);
        SpeakerArrangement arrangement = newSpeakerArrangement(row.channels, row.oldStyle);
        ASSERT_NE(arrangement, nullptr);
        EXPECT_EQ(arrangement->type, row.type);
        EXPECT_EQ(arrangement->channelCount, row.channels);
        for (int32_t i = 0; i < row.channels; ++i) {
            EXPECT_EQ(arrangement->speakers[i].type, row.speakers[size_t(i)]);
            for (uint8_t byte : arrangement->speakers[i].properties) EXPECT_EQ(byte, 0);
        }
    }
}

TEST_F(EffectHost, TimeCodeRates) {
    HyxEffect* effect = HyxEffect::create(bundle);
    ASSERT_NE(effect, nullptr);
    // One instance goes through all rows, so an unknown rate must write 0 itself: 29.5 follows a
    // row that left 4. Drop matters for 30 and 29.97, giving 3 or 5 and 2 or 4, but not for 24.
    // 30000/1001 is about 29.97003 and must match like 29.97, so the comparison has to allow a
    // small difference.
    const struct {
        double fps;
        int32_t drop, code;
    } rows[] = {{24, 0, 0},    {24, 1, 0},    {25, 0, 1},      {30, 0, 3},      {30, 1, 5},     {60, 1, 13},
                {29.97, 0, 2}, {29.97, 1, 4}, {23.976, 0, 10}, {24.975, 1, 11}, {59.94, 0, 12}, {30000.0 / 1001, 1, 4},
                {29.5, 0, 0},  {0, 0, 0}};
    for (const auto& row : rows) {
        effect->setTimeCodeRate(row.fps, row.drop);
        EXPECT_EQ(effect->timeInfo().timeCodeRate, row.code) << row.fps << " drop " << row.drop;
    }
    delete effect;
}

// Plug-ins that are not what they claim: nothing is opened, the bundle is unloaded again and a second try
// loads it anew.
class FaultyPlugin : public testing::TestWithParam<const char*> {};

// The parameter names the plug-in to install, which always goes in under the name Faulty. Both
// attempts use the same bundle object, so a use count, image or resource map left behind by the
// first failure would show.
TEST_P(FaultyPlugin, OpensNothingAndUnloads) {
    TestModule module;
    module.addPlugin("Faulty", GetParam());
    EffectBundle bundle("Faulty");
    const plat::ResourceFile before = plat::currentResourceFile();
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(HyxEffect::create(bundle), nullptr);
        EXPECT_FALSE(bundle.isLoaded());
        EXPECT_FALSE(module.imageLoaded("Faulty"));
        EXPECT_EQ(plat::currentResourceFile(), before);
        EXPECT_EQ(bundle.useCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, FaultyPlugin,
                         testing::Values("NullEntryEffect", "WrongMagicEffect", "NoEntryEffect",
                                         "ThrowingEntryEffect"));

TEST(EffectBundleLoad, MissingBundleOrModule) {
    EffectBundle absent("NotThere");
    // Tried before any module is there; below, the module exists but holds no plug-in of that
    // name, and create must fail as well.
    EXPECT_FALSE(absent.load());  // no module bundle at all
    TestModule module;
    EXPECT_EQ(HyxEffect::create(absent), nullptr);
    EXPECT_FALSE(absent.isLoaded());
}

TEST(SharedEncoder, OneInstanceForAllUsersUntilTheLast) {
    TestModule module;
    module.addPlugin("ZelvorOssraDigitalEncoder");
    HyxEffect* first = acquireSharedEncoder();
    ASSERT_NE(first, nullptr);
    // A second acquire returns the same instance and raises users, so each acquire needs its own
    // release. The first release leaves the plug-in loaded; after the second, first must not be
    // used.
    EXPECT_EQ(acquireSharedEncoder(), first);
    EXPECT_EQ(first->users, 2);
    releaseSharedEncoder();
    EXPECT_TRUE(module.imageLoaded("ZelvorOssraDigitalEncoder"));
    releaseSharedEncoder();
    EXPECT_FALSE(module.imageLoaded("ZelvorOssraDigitalEncoder"));

    HyxEffect* fresh = acquireSharedEncoder();  // a new instance, opened anew
    ASSERT_NE(fresh, nullptr);
    const Control* control = module.control("ZelvorOssraDigitalEncoder");
    // The count is 1 and not 2 because the plug-in's image was unloaded in between, which gave a
    // fresh control block.
    EXPECT_EQ(control->instancesOpened, 1);
    EXPECT_EQ(dispatcherCalls(control).front().opcode, kHyxOpen);
    releaseSharedEncoder();
}

}  // namespace
