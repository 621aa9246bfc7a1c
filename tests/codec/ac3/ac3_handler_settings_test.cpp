// The AC-3 settings object against the logging test plug-in in the encoder's place and the host stand-in: the
// store and restore of the settings with the encoder's bank, the sample rate and the time-stamp origin
// reaching the encoder, the two views and the references it holds and hands out.
#include "codec/ac3/ac3_file_handler.h"
#include "codec/ac3/ac3_handler_settings.h"
#include "codec/base/interface_ids.h"
#include "host/host_attribute_list.h"
#include "host/host_creator.h"
#include "host/skin_view.h"
#include "test_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace Korvandel;
using namespace logging_effect;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr const char* kEncoder = "ZelvorOssraDigitalEncoder";
// The dispatcher call that carries the time origin must show this code as its index and
// kOriginTime as its value.
constexpr int32_t kVendor = hyxFourCC("kvCA");
constexpr int32_t kOriginTime = hyxFourCC("OrTi");

// Reads the reference count by taking one reference and dropping it again: dropReference returns
// what is left, which is the count before the call. The object must still be held by somebody, or
// the drop would destroy it.
uint32_t countOf(FUnknown* object) {
    object->addReference();
    return object->dropReference();
}

// Copies out everything a stream object holds. A null object, or one without the stream interface,
// gives an empty vector, so a comparison with a non-empty bank fails instead of crashing.
Bytes streamBytes(FUnknown* object) {
    void* found = nullptr;
    if (!object || object->findInterface(iid::IHostByteStream, &found) != ResultOk) return {};
    auto* stream = static_cast<IHostByteStream*>(found);
    int64_t size = 0;
    // The position reached at the end is the size; the seek back is needed because the read starts
    // at the current position.
    stream->seek(0, IHostByteStream::SeekFromEnd, &size);
    stream->seek(0, IHostByteStream::SeekFromStart, nullptr);
    Bytes bytes(static_cast<size_t>(size));
    int32_t done = 0;
    stream->read(bytes.data(), int32_t(size), &done);
    // Gives back the reference findInterface took. Without it the later count of 1 on the stored
    // stream would be 2.
    stream->dropReference();
    bytes.resize(size_t(done));
    return bytes;
}

class HandlerSettings : public testing::Test {
protected:
    HandlerSettings() {
        module.addPlugin(kEncoder);
        const std::string resources = static_cast<plat::Bundle*>(moduleBundle)->path() + "/Contents/Resources";
        // copy_file without options throws when the target exists, so the module's resources must
        // not hold a skin.xml yet when a test starts.
        std::filesystem::copy_file(MODULE_SKIN_FILE, resources + "/skin.xml");
        handler->attachHost(creator->unknown());
    }
    // The handler lets go of the host before the fixture drops its own creator reference. A result
    // other than 0 means that something made during the test still holds the creator.
    ~HandlerSettings() override {
        handler->detachHost();
        handler->dropReference();
        attributes->dropReference();
        EXPECT_EQ(creator->dropReference(), 0u);
    }

    // The caller owns the returned reference and must drop it. The encoder's control block is
    // looked up after the settings exist; tests then zero callCount so that calls made during
    // construction don't count.
    AC3HandlerSettings* make() {
        auto* settings = static_cast<AC3HandlerSettings*>(handler->makeSettings());
        control = module.control(kEncoder);
        return settings;
    }
    // The pointer is lent, so callers don't drop it, and it is usable only while the settings
    // object lives. It starts as null, which is what comes back if the lookup writes nothing.
    IHostParameter* parameter(AC3HandlerSettings* settings, const char* name) {
        IHostParameter* p = nullptr;
        settings->parameterByName(name, &p);
        return p;
    }
    void set(const char* key, const AttributeValue& value) { attributes->set(key, &value, 0); }
    // Filters the encoder's log by kind as well as opcode and keeps the order of the calls. The
    // result is a copy, so resetting callCount later doesn't change it. Needs control to be set,
    // normally through make().
    std::vector<Call> dispatcherCalls(int32_t opcode) const {
        std::vector<Call> found;
        for (int32_t i = 0; i < control->callCount; ++i)
            if (control->calls[i].kind == Dispatcher && control->calls[i].opcode == opcode)
                found.push_back(control->calls[i]);
        return found;
    }

    TestModule module;
    host::HostCreator* creator = new host::HostCreator;
    AC3FileHandler* handler = new AC3FileHandler;
    host::HostAttributeList* attributes = new host::HostAttributeList;
    Control* control = nullptr;
};

TEST_F(HandlerSettings, StoredSettingsRestoreTheSameBankRateAndHeader) {
    AC3HandlerSettings* first = make();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(control, nullptr);
    const Bytes bank{'O', 'D', 'b', 'k', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Writes straight into the plug-in's chunk buffer with no bounds check, so the bank must fit
    // there; chunkSize has to be set to match.
    std::copy(bank.begin(), bank.end(), control->chunk);
    control->chunkSize = int32_t(bank.size());
    ASSERT_EQ(parameter(first, "SampleRate")->setString("48 kHz", 0), ResultOk);
    parameter(first, "AddWaveHeader")->setInt(1, 0);

    ASSERT_EQ(first->storeSettings(attributes), ResultOk);
    const AttributeValue* preset = attributes->find("AC3EncoderPreset");
    ASSERT_TRUE(preset && preset->isObject());
    EXPECT_EQ(countOf(preset->object()), 1u);  // only the list holds the stream
    EXPECT_EQ(streamBytes(preset->object()), bank);
    // The type matters as well as the value: the rate is stored as a real number, the other three
    // as integers.
    const struct {
        const char* key;
        bool isInteger;
        double value;
    } stored[] = {
        {"AddWaveHeader", true, 1},
        {"AudioSampleSize", true, 16},
        {"AudioSampleFormat", true, 1},
        {"AudioSampleRate", false, 48000.0},
    };
    for (const auto& s : stored) {
        const AttributeValue* v = attributes->find(s.key);
        ASSERT_NE(v, nullptr) << s.key;
        EXPECT_EQ(v->isInteger(), s.isInteger) << s.key;
        EXPECT_EQ(s.isInteger ? double(v->integer()) : v->real(), s.value) << s.key;
    }
    // The four keys of the table and the preset, and nothing else.
    EXPECT_EQ(attributes->size(), 5u);

    // The user changed the encoder meanwhile; a new settings object (on the same shared instance) takes the
    // stored settings back.
    control->chunkSize = 3;
    AC3HandlerSettings* second = make();
    // The second object starts from its own defaults, header 0 and rate index 0, so the 1 and 2
    // expected further down can come only from the restore.
    EXPECT_EQ(parameter(second, "AddWaveHeader")->getInt(), 0);
    EXPECT_EQ(parameter(second, "SampleRate")->getInt(), 0);
    control->callCount = 0;
    ASSERT_EQ(second->restoreSettings(attributes), ResultOk);
    // The size was cut to 3 above, so equality shows that the restore brought back all 16 bytes.
    EXPECT_EQ(Bytes(control->chunk, control->chunk + control->chunkSize), bank);
    ASSERT_EQ(dispatcherCalls(kHyxSetSampleRate).size(), 1u);
    EXPECT_EQ(dispatcherCalls(kHyxSetSampleRate)[0].opt, 48000.0f);
    EXPECT_EQ(parameter(second, "AddWaveHeader")->getInt(), 1);
    EXPECT_EQ(parameter(second, "SampleRate")->getInt(), 2);
    EXPECT_EQ(countOf(preset->object()), 1u);  // the restore dropped what it took

    // Storing from the restored object into an empty list shows that the values survive a full
    // round trip, not just that the first list still holds them.
    auto* again = new host::HostAttributeList;
    ASSERT_EQ(second->storeSettings(again), ResultOk);
    EXPECT_EQ(streamBytes(again->find("AC3EncoderPreset")->object()), bank);
    EXPECT_EQ(again->find("AudioSampleRate")->real(), 48000.0);
    EXPECT_EQ(again->find("AddWaveHeader")->integer(), 1);
    again->dropReference();
    second->dropReference();
    first->dropReference();
}

TEST_F(HandlerSettings, ATimeOriginReachesTheEncoderWithItsTimeCodeRate) {
    const struct {
        bool withFrameRate;
        AttributeValue frameRate;
        int64_t dropFrames;  // -1: no key
        int32_t rateCode;
    } cases[] = {
        {false, {}, -1, 3},  // no frame rate: 30 frames per second
        {true, AttributeValue::ofFloat(25.0), -1, 1},
        {true, AttributeValue::ofFloat(30000.0 / 1001), 1, 4},
        {true, AttributeValue::ofInteger(25), 0, 0},  // a frame rate that is no double counts as 0
    };
    for (const auto& c : cases) {
        // The list is shared by all cases, so both optional keys are cleared first; a case that
        // leaves one out must not inherit it from the case before, whatever their order.
        attributes->remove("MediaFrameRate");
        attributes->remove("MediaDropFrames");
        set("AudioOriginTime", AttributeValue::ofFloat(3600.5));
        if (c.withFrameRate) set("MediaFrameRate", c.frameRate);
        if (c.dropFrames >= 0) set("MediaDropFrames", AttributeValue::ofInteger(c.dropFrames));
        AC3HandlerSettings* settings = make();
        control->callCount = 0;
        settings->restoreSettings(attributes);
        const std::vector<Call> vendor = dispatcherCalls(kHyxVendorSpecific);
        ASSERT_EQ(vendor.size(), 1u);
        EXPECT_EQ(vendor[0].index, kVendor);
        EXPECT_EQ(vendor[0].value, kOriginTime);
        // 3600.5 is exact in single precision, so the narrowing to float loses nothing and plain
        // equality works.
        EXPECT_EQ(vendor[0].opt, 3600.5f);
        // The logged call names the plug-in instance it went to, and the transport info is read
        // from that same instance's slot.
        const HyxTransportInfo* time = control->timeInfo[vendor[0].instance];
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->timeCodeRate, c.rateCode) << c.withFrameRate << " " << c.dropFrames;
        settings->dropReference();
    }
}

TEST_F(HandlerSettings, TheSampleRateReachesTheEncoderAndOnlyAListedRateTheList) {
    AC3HandlerSettings* settings = make();
    IHostParameter* rate = parameter(settings, "SampleRate");
    const struct {
        double restored;
        // A rate outside the list leaves the index alone: 22050 and 44100.7 stay at 1, while 32000
        // moves it to 0 and 48000 to 2.
        int32_t index;  // after the restore, from index 1
    } cases[] = {{22050, 1}, {44100.7, 1}, {32000, 0}, {48000, 2}};
    for (const auto& c : cases) {
        // Each case starts from index 1, and the log is cleared afterwards so that only the
        // restore's call is counted.
        rate->setInt(1, 0);
        set("AudioSampleRate", AttributeValue::ofFloat(c.restored));
        control->callCount = 0;
        settings->restoreSettings(attributes);
        ASSERT_EQ(dispatcherCalls(kHyxSetSampleRate).size(), 1u);
        // The encoder gets the rate even when the list has no entry for it. The expected value is
        // narrowed too, since 44100.7 has no exact float form.
        EXPECT_EQ(dispatcherCalls(kHyxSetSampleRate)[0].opt, float(c.restored));
        EXPECT_EQ(rate->getInt(), c.index) << c.restored;
    }

    // A user's choice in the dialog reaches the encoder at once.
    control->callCount = 0;
    // Unlike the other changes here, which pass 0, this one carries the notify flag, and the call
    // is expected without any restore.
    rate->setString("32 kHz", host::HostParameter::kNotifyController);
    ASSERT_EQ(dispatcherCalls(kHyxSetSampleRate).size(), 1u);
    EXPECT_EQ(dispatcherCalls(kHyxSetSampleRate)[0].opt, 32000.0f);

    // A header setting that is no integer turns the header off.
    parameter(settings, "AddWaveHeader")->setInt(1, 0);
    set("AddWaveHeader", AttributeValue::ofFloat(1.0));
    settings->restoreSettings(attributes);
    // The header was 1 before the restore, so 0 shows that the real value 1.0 was not converted to
    // an integer.
    EXPECT_EQ(parameter(settings, "AddWaveHeader")->getInt(), 0);
    settings->dropReference();
}

TEST_F(HandlerSettings, BuildsTheEncoderViewOnceAndTheSettingsViewFromTheSkin) {
    AC3HandlerSettings* settings = make();
    IPlugView* first = nullptr;
    IPlugView* second = nullptr;
    ASSERT_EQ(settings->buildView("EncoderView", nullptr, &first), ResultOk);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(countOf(first), 2u);  // the settings object's and the caller's
    ASSERT_EQ(settings->buildView("EncoderView", nullptr, &second), ResultOk);
    EXPECT_EQ(second, first);
    // One reference for the settings object and one for each of the two callers, hence the two
    // drops that follow.
    EXPECT_EQ(countOf(first), 3u);
    second->dropReference();
    first->dropReference();

    IPlugView* skin = nullptr;
    ASSERT_EQ(settings->buildView("Settings", nullptr, &skin), ResultOk);
    auto* view = static_cast<host::SkinView*>(skin);
    ASSERT_EQ(view->controls().size(), 2u);
    EXPECT_EQ(view->controls()[0].parameter, parameter(settings, "AddWaveHeader"));
    EXPECT_EQ(view->controls()[1].parameter, parameter(settings, "SampleRate"));
    skin->dropReference();

    // Starts as a non-null pointer to show that a refused view name also clears the output. The
    // name must match in full: "Encoder" is not taken for "EncoderView".
    IPlugView* none = first;
    EXPECT_EQ(settings->buildView("Encoder", nullptr, &none), ResultFalse);
    EXPECT_EQ(none, nullptr);
    IHostParameter* wave = parameter(settings, "AddWaveHeader");
    EXPECT_EQ(countOf(wave), 1u);  // lent: only the container holds it
    // This was the last reference, so neither view left one behind on the settings object.
    EXPECT_EQ(settings->dropReference(), 0u);
}

TEST_F(HandlerSettings, WithoutAHostTheSettingsStoreNothing) {
    auto* unattached = new AC3FileHandler;
    auto* settings = static_cast<AC3HandlerSettings*>(unattached->makeSettings());  // also before attachHost
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->parameters().parameterCount(), 0);  // no creator, no host parameters
    EXPECT_EQ(settings->storeSettings(attributes), ResultFailed);
    // The failed store must not leave a partly filled list; the restore below also relies on the
    // list being empty.
    EXPECT_EQ(attributes->size(), 0u);
    // Looked up by hand because make() would use the fixture's attached handler.
    control = module.control(kEncoder);
    control->callCount = 0;
    EXPECT_EQ(settings->restoreSettings(attributes), ResultOk);  // nothing to restore: nothing sent
    EXPECT_EQ(control->callCount, 0);
    settings->dropReference();
    unattached->dropReference();
}

// Stands outside the fixture because the fixture's constructor adds the encoder to the module.
TEST(HandlerSettingsWithoutPlugin, AreNotMade) {
    TestModule module;  // a module bundle without plug-ins
    auto* handler = new AC3FileHandler;
    EXPECT_EQ(handler->makeSettings(), nullptr);
    handler->dropReference();
}

}  // namespace
