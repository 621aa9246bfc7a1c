// The codec settings base against the host stand-in: its interface parts, its parameters by name, the
// "Settings" view the host's skin builder makes from the module's own "skin.xml", memory streams and the
// references it holds and hands out.
#include "codec/base/audio_codec_settings.h"
#include "codec/base/audio_file_handler.h"
#include "codec/base/interface_ids.h"
#include "codec/base/module_entry.h"
#include "codec/base/plugin_view.h"
#include "host/host_creator.h"
#include "host/skin_view.h"
#include "platform/bundle.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace Korvandel;

// What the bundle supplies to the module's entry.
namespace Korvandel {
// Both calls do nothing here, so the only retain and release of the bundle are the ones the
// fixture makes itself.
void retainBundle(BundleRef) {}
void releaseBundle(BundleRef) {}
// No test here asks the module for a file handler, so null is enough to satisfy the entry.
FUnknown* createFileHandler(intptr_t) { return nullptr; }
}  // namespace Korvandel

namespace {

// The closing nullptr ends the list, as no length goes with it. Items count from 0, so "48 kHz" is
// item 2, the number the text test expects.
const char* const kRates[] = {"32 kHz", "44.1 kHz", "48 kHz", nullptr};

// Reads a reference count through an interface that offers no getter: the add raises it by one and
// the drop answers what is left, which is the count from before. An object held once goes to 2 and
// answers 1. The object must be alive, and its count ends unchanged.
uint32_t countOf(FUnknown* object) {
    object->addReference();
    return object->dropReference();
}

// The AC-3 module's two export options on the base, as a codec's settings register them.
class TwoOptionSettings : public AudioCodecSettings {
public:
    // Passing false leaves the container empty and both pointers null, which gives a controller
    // that lacks the parameters named in the description.
    explicit TwoOptionSettings(IHostCreator* creator, bool withOptions = true) : AudioCodecSettings(creator) {
        if (!withOptions) return;
        wave = parameters().addToggleParameter(100, "AddWaveHeader", 0, 0);
        rate = parameters().addListParameter(101, "SampleRate", kRates, nullptr, 0);
    }

    // Both pointers are borrowed from the container, so they are valid only while something keeps
    // the settings alive.
    IHostParameter* wave = nullptr;
    IHostParameter* rate = nullptr;
};

// The module's bundle as the host entered it, holding the module's own description.
class AudioCodecSettingsTest : public ::testing::Test {
protected:
    // The description is copied into a temporary bundle for each test, so a test may delete it
    // without touching the source file. The folders and the copy come before the bundle is made on
    // that path, and the global moduleBundle is set last.
    AudioCodecSettingsTest() {
        const std::string resources = folder.path("AC3FileCodec.bundle/Contents/Resources");
        std::filesystem::create_directories(resources);
        std::filesystem::copy_file(MODULE_SKIN_FILE, resources + "/skin.xml");
        bundle = plat::Bundle::create(folder.path("AC3FileCodec.bundle"));
        moduleBundle = bundle;
    }
    // The global is cleared before the release so that it never points at a bundle already given
    // up. The creator's final drop must answer 0, which turns a settings object or view leaked by
    // a test into a failure here.
    ~AudioCodecSettingsTest() override {
        moduleBundle = nullptr;
        bundle->release();
        EXPECT_EQ(creator->dropReference(), 0u);
    }

    // Declared first, so the folder exists before the constructor body asks it for paths and is
    // destroyed after the destructor body has released the bundle.
    ossra::test::TempDir folder;
    plat::Bundle* bundle;
    // Starts with the one reference that the fixture owns and returns in its destructor.
    host::HostCreator* creator = new host::HostCreator;
};

}  // namespace

TEST_F(AudioCodecSettingsTest, HandsOutEachInterfacePartOnOneCount) {
    auto* settings = new TwoOptionSettings(creator);
    // The expected pointers are stored as void* after a cast to the exact base. With several bases
    // the parts can lie at different addresses, and a bare void* gets no adjustment, so the lookup
    // has to return precisely the requested part.
    const struct {
        const FUID& iid;
        void* part;
    } parts[] = {
        {iid::IAudioCodecSettings, static_cast<IAudioCodecSettings*>(settings)},
        {iid::IPlugController, static_cast<IPlugController*>(settings)},
        {iid::IPlugController2, static_cast<IPlugController2*>(settings)},
        {iid::IViewBuilder, static_cast<IViewBuilder*>(settings)},
        {iid::FUnknown, settings->unknown()},
    };
    for (const auto& p : parts) {
        void* out = nullptr;
        ASSERT_EQ(settings->unknown()->findInterface(p.iid, &out), ResultOk);
        EXPECT_EQ(out, p.part);
        // One reference is the test's and one came with the lookup. The drop below takes it back
        // to 1, so the next row starts from the same count.
        EXPECT_EQ(settings->referenceCount(), 2);
        static_cast<FUnknown*>(settings->unknown())->dropReference();
    }
    // Starts non-null so that the null seen afterwards must have been written by the failed
    // lookup.
    void* out = settings;
    EXPECT_EQ(settings->unknown()->findInterface(iid::IPlugView, &out), ResultNoInterface);
    EXPECT_EQ(out, nullptr);

    // What the base answers for its codec.
    EXPECT_EQ(settings->storeSettings(nullptr), ResultOk);
    EXPECT_EQ(settings->restoreSettings(nullptr), ResultOk);
    EXPECT_EQ(settings->parameterChanged(settings->wave, 100), ResultOk);
    EXPECT_EQ(static_cast<IPlugController2*>(settings)->reserved(), ResultFalse);
    EXPECT_EQ(settings->dropReference(), 0u);
}

TEST_F(AudioCodecSettingsTest, LendsParametersByName) {
    auto* settings = new TwoOptionSettings(creator);
    IPlugController* controller = settings;
    IHostParameter* found = nullptr;
    ASSERT_EQ(controller->parameterByName("AddWaveHeader", &found), ResultOk);
    EXPECT_EQ(found, settings->wave);
    EXPECT_EQ(countOf(found), 1u);  // borrowed: only the container holds it

    // Preset to a real parameter to show that a miss overwrites the output with null instead of
    // leaving an old pointer behind.
    found = settings->wave;
    EXPECT_EQ(controller->parameterByName("Bitrate", &found), ResultFalse);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(controller->parameterByName("AddWaveHeader", nullptr), ResultInvalidArgument);
    settings->dropReference();
}

TEST_F(AudioCodecSettingsTest, BuildsTheSettingsViewFromTheModulesDescription) {
    auto* settings = new TwoOptionSettings(creator);
    EXPECT_TRUE(settings->requestSkin());

    IPlugView* view = nullptr;
    ASSERT_EQ(settings->buildView("Settings", nullptr, &view), ResultOk);
    // IPlugView does not expose the controls or the controller, so the checks need the host's
    // concrete view type.
    auto* skin = dynamic_cast<host::SkinView*>(view);
    ASSERT_NE(skin, nullptr);
    // The view's own name differs from the "Settings" it was requested by.
    EXPECT_EQ(skin->name(), "AudioCodecSettings");
    ASSERT_EQ(skin->controls().size(), 2u);
    EXPECT_EQ(skin->controls()[0].parameter, settings->wave);
    EXPECT_EQ(skin->controls()[1].parameter, settings->rate);
    ViewRect r;
    view->viewSize(&r);
    EXPECT_EQ(r, (ViewRect{0, 0, 320, 88}));
    // The view keeps its controller and its parameters alive for as long as the host keeps it.
    EXPECT_EQ(skin->controller(), static_cast<IPlugController*>(settings));
    // One reference is the test's, the other the view's.
    EXPECT_EQ(settings->referenceCount(), 2);
    // The container holds one and the view's control the other.
    EXPECT_EQ(countOf(settings->rate), 2u);
    // From here only the view keeps the settings alive. The parameter still counts 2 on the next
    // line, which shows that the container has not been destroyed.
    EXPECT_EQ(settings->dropReference(), 1u);
    EXPECT_EQ(countOf(skin->controls()[1].parameter), 2u);
    EXPECT_EQ(view->dropReference(), 0u);  // and the settings go with it
}

TEST_F(AudioCodecSettingsTest, BuildsNoOtherView) {
    auto* settings = new TwoOptionSettings(creator);
    // A valid view to preset the output with, so that the null after each refused name is proved
    // to be written.
    IPlugView* placeholder = new CPluginView;
    // "settings" differs from the accepted name only in its first letter, so the comparison is
    // case-sensitive. An empty and a null name are refused in the same way, without a crash.
    for (const char* name : {"EncoderView", "settings", "", static_cast<const char*>(nullptr)}) {
        IPlugView* view = placeholder;
        EXPECT_EQ(settings->buildView(name, nullptr, &view), ResultFalse);
        EXPECT_EQ(view, nullptr);
    }
    placeholder->dropReference();
    // A missing output pointer is an invalid argument even with the right name, unlike an unknown
    // name, which answers ResultFalse.
    EXPECT_EQ(settings->buildView("Settings", nullptr, nullptr), ResultInvalidArgument);
    // The refused requests left no reference behind.
    EXPECT_EQ(settings->referenceCount(), 1);
    settings->dropReference();
}

TEST_F(AudioCodecSettingsTest, NoViewWhereTheDescriptionCannotBeBuilt) {
    // Without the parameters the description names.
    auto* bare = new TwoOptionSettings(creator, false);
    EXPECT_FALSE(bare->requestSkin());
    IPlugView* view = nullptr;
    EXPECT_EQ(bare->buildView("Settings", nullptr, &view), ResultFalse);
    EXPECT_EQ(view, nullptr);
    bare->dropReference();

    // Without a description in the module's bundle.
    std::filesystem::remove(folder.path("AC3FileCodec.bundle/Contents/Resources/skin.xml"));
    // Created after the file is gone, so this object cannot have read the description earlier.
    auto* settings = new TwoOptionSettings(creator);
    EXPECT_FALSE(settings->requestSkin());
    EXPECT_EQ(settings->buildView("Settings", nullptr, &view), ResultFalse);
    settings->dropReference();
}

TEST_F(AudioCodecSettingsTest, HoldsTheCreatorOnceAndGivesItBack) {
    // Measured rather than assumed, so the test checks only the change that the settings cause.
    const uint32_t before = countOf(creator->unknown());
    auto* settings = new TwoOptionSettings(creator);
    EXPECT_EQ(settings->hostCreator(), static_cast<IHostCreator*>(creator));
    EXPECT_EQ(countOf(creator->unknown()), before + 2);  // its own and its container's
    settings->dropReference();
    EXPECT_EQ(countOf(creator->unknown()), before);
}

TEST_F(AudioCodecSettingsTest, MakesMemoryStreamsWithOneReference) {
    auto* settings = new TwoOptionSettings(creator);
    IHostByteStream* stream = settings->newHostMemoryStream();
    ASSERT_NE(stream, nullptr);
    int32_t done = 0;
    // Four bytes are written without the terminator, and the count actually written comes back
    // through done.
    EXPECT_EQ(stream->write("bank", 4, &done), ResultOk);
    EXPECT_EQ(done, 4);
    EXPECT_EQ(stream->dropReference(), 0u);  // the caller held the only one
    settings->dropReference();
}

TEST_F(AudioCodecSettingsTest, ParameterTextStaysInsideTheCallersBuffer) {
    auto* settings = new TwoOptionSettings(creator);
    settings->setParameterText(101, "48 kHz");
    char text[16];
    // The answer is the caller's own buffer, which lets the call stand directly inside an
    // expression.
    EXPECT_EQ(settings->parameterText(101, text, sizeof text), text);
    EXPECT_STREQ(text, "48 kHz");

    // The array has five bytes but the call is told four. "48 kHz" is cut to three characters plus
    // the terminator, and the '#' in the fifth byte shows that nothing was written past the stated
    // size.
    char small[5] = {'#', '#', '#', '#', '#'};
    settings->parameterText(101, small, 4);
    EXPECT_STREQ(small, "48 ");
    EXPECT_EQ(small[4], '#');
    // The buffer still holds "48 kHz" from before, so the empty text must have been written by
    // this call.
    settings->parameterText(7, text, sizeof text);
    EXPECT_STREQ(text, "");  // no such parameter: an empty text
    EXPECT_EQ(settings->parameterText(101, nullptr, 16), nullptr);

    // Null text, a text that is no item and an unknown id are all ignored, so the choice stays at
    // item 2, set at the start.
    settings->setParameterText(101, nullptr);
    settings->setParameterText(101, "96 kHz");  // not an item: the list keeps its choice
    settings->setParameterText(7, "48 kHz");
    EXPECT_EQ(settings->rate->getInt(), 2);
    settings->setParameterText(100, "On");
    EXPECT_EQ(settings->wave->getInt(), 1);
    settings->dropReference();
}

// Runs without the fixture, so there is neither a creator nor a bundle. The options are requested,
// yet no parameter can be made without the host: the add call answers null, the container stays
// empty, and what depends on the host answers false or null.
TEST(AudioCodecSettings, WorksWithoutAHostCreator) {
    auto* settings = new TwoOptionSettings(nullptr);
    EXPECT_EQ(settings->wave, nullptr);
    EXPECT_EQ(settings->parameters().parameterCount(), 0);
    EXPECT_FALSE(settings->requestSkin());
    IPlugView* view = nullptr;
    EXPECT_EQ(settings->buildView("Settings", nullptr, &view), ResultFalse);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(settings->newHostMemoryStream(), nullptr);
    char text[8];
    EXPECT_STREQ(settings->parameterText(100, text, sizeof text), "");
    EXPECT_EQ(settings->dropReference(), 0u);
}
