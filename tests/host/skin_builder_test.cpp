// The skin builder of the host stand-in: the description format, loading the module's file from its bundle,
// and views bound to a controller's parameters.
#include "codec/base/interface_ids.h"
#include "host/host_creator.h"
#include "host/host_parameter.h"
#include "host/host_skin_builder.h"
#include "host/skin_description.h"
#include "host/skin_view.h"
#include "platform/bundle.h"
#include "test_controller.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Korvandel;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. A file that cannot be opened gives an empty string, which the parser then
    // refuses for having no element.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A controller holding the two parameters the module's description names.
class NamedController : public TestController {
public:
    // Each parameter is created here and its first reference stays with the map until the
    // destructor drops it.
    NamedController() {
        for (const char* name : {"AddWaveHeader", "SampleRate"})
            parameters[name] = (new host::HostParameter(host::HostParameter::Kind::Toggle))->parameter();
    }
    // Dropping the map's reference must bring each count to 0, so a view that kept a parameter
    // makes this fail. Views have to be gone before the controller is.
    ~NamedController() {
        for (auto& [name, p] : parameters) EXPECT_EQ(p->dropReference(), 0u) << name;
    }
};

}  // namespace

TEST(SkinDescription, ReadsTheModulesDescription) {
    std::vector<host::SkinDescription> descriptions;
    std::string error;
    ASSERT_TRUE(host::parseSkin(readFile(MODULE_SKIN_FILE), descriptions, error)) << error;
    // Asserted because the next line takes the first element without a check.
    ASSERT_EQ(descriptions.size(), 1u);
    const host::SkinDescription& d = descriptions[0];
    EXPECT_EQ(d.name, "AudioCodecSettings");
    // The inner parentheses are needed: the commas between braces would otherwise split the
    // macro's arguments.
    EXPECT_EQ(d.rect, (ViewRect{0, 0, 320, 88}));
    ASSERT_EQ(d.controls.size(), 2u);
    EXPECT_EQ(d.controls[0].parameter, "AddWaveHeader");
    EXPECT_EQ(d.controls[1].parameter, "SampleRate");
    EXPECT_EQ(d.controls[1].label, "Sample rate");
    EXPECT_EQ(d.controls[1].rect, (ViewRect{16, 48, 304, 72}));
}

TEST(SkinDescription, RefusesWhatItDoesNotKnowWithTheLine) {
    // The element is left open on purpose, so that a case can close it at once with "/>" or add
    // another attribute first.
    const std::string control = R"(<control parameter="A" left="0" top="0" width="1" height="1")";
    // The expected text need only occur somewhere in the error, so the case for the height leaves
    // out the line and the refused number.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "line 1: no element found"},
        {"<skin>\n<description name='V' width='1' height='1'>\n</skin>", "line 3: mismatched tag"},
        {"<view/>", "line 1: the root element is <view>, not <skin>"},
        {"<skin version='2'/>", "line 1: unknown attribute \"version\" of <skin>"},
        {"<skin>\n" + control + "/></skin>", "line 2: <control> does not belong here"},
        {"<skin><description width='1' height='1'/></skin>", "line 1: <description> needs the attribute \"name\""},
        {"<skin><description name='V' width='-1' height='1'/></skin>",
         "line 1: \"width\" must be a whole number from 0 to 32767, not \"-1\""},
        {"<skin><description name='V' width='1' height='99999'/></skin>", "\"height\" must be a whole number"},
        {"<skin><description name='V' width='1' height='1'>" + control + " colour='red'/></description></skin>",
         "line 1: unknown attribute \"colour\" of <control>"},
        {"<skin><description name='V' width='1' height='1'/>\n<description name='V' width='1' height='1'/></skin>",
         "line 2: a second description \"V\""},
        {"<skin>\n\n  words</skin>", "line 3: text where only elements belong"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The vector starts with one entry, so finding it empty afterwards shows that a failed
        // parse clears what was there and does not merely add nothing.
        std::vector<host::SkinDescription> descriptions(1);
        std::string error;
        EXPECT_FALSE(host::parseSkin(c.text, descriptions, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(descriptions.empty());
    }
}

TEST(HostSkinBuilder, LoadsFromTheBundleAndBuildsForAController) {
    ossra::test::TempDir folder;
    const std::string resources = folder.path("Codec.bundle/Contents/Resources");
    // The bundle looks for its resources in this folder, and the description files are written
    // straight into it further down.
    std::filesystem::create_directories(resources);
    plat::Bundle* bundle = plat::Bundle::create(folder.path("Codec.bundle"));
    ASSERT_NE(bundle, nullptr);

    auto* creator = new host::HostCreator;
    void* made = nullptr;
    ASSERT_EQ(creator->createObject(iid::IHostSkinBuilder, &made), ResultOk);
    // The void pointer holds an IHostSkinBuilder, so it is cast back to exactly that type before
    // the step down to the class. Going straight to HostSkinBuilder could give a wrong address if
    // the interface is not at the object's start.
    auto* builder = static_cast<host::HostSkinBuilder*>(static_cast<IHostSkinBuilder*>(made));
    // Both pointers name one object with one reference: builder is for lastError, skin for calls
    // through the interface. Only one of them may be dropped at the end.
    IHostSkinBuilder* skin = builder;

    EXPECT_EQ(skin->loadDescription(bundle, "skin.xml"), ResultFalse);
    EXPECT_NE(builder->lastError().find("no resource \"skin.xml\""), std::string::npos) << builder->lastError();
    // A missing bundle is a wrong argument, while a missing resource in a good bundle is a plain
    // ResultFalse.
    EXPECT_EQ(skin->loadDescription(nullptr, "skin.xml"), ResultInvalidArgument);

    std::ofstream(resources + "/skin.xml") << "<skin>\n<description/>\n";
    EXPECT_EQ(skin->loadDescription(bundle, "skin.xml"), ResultFalse);
    EXPECT_EQ(builder->lastError(), resources + "/skin.xml: line 2: <description> needs the attribute \"name\"");

    // The broken skin.xml from the step above is still there, and without overwrite_existing the
    // copy would throw.
    std::filesystem::copy_file(MODULE_SKIN_FILE, resources + "/skin.xml",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(skin->loadDescription(bundle, "skin.xml"), ResultOk);
    // A successful load also clears the message left by the failed one.
    EXPECT_EQ(builder->lastError(), "");

    NamedController controller;
    EXPECT_EQ(skin->hasDescription("AudioCodecSettings", &controller), ResultOk);
    EXPECT_EQ(skin->hasDescription("Other", &controller), ResultFalse);
    // Without a controller there is nothing to look the parameters up in, and the answer is
    // ResultFalse, not ResultInvalidArgument.
    EXPECT_EQ(skin->hasDescription("AudioCodecSettings", nullptr), ResultFalse);
    EXPECT_EQ(controller.references, 1);  // asking keeps nothing

    IPlugView* view = nullptr;
    ASSERT_EQ(skin->createView("AudioCodecSettings", &controller, &view), ResultOk);
    auto* built = static_cast<host::SkinView*>(view);
    ASSERT_EQ(built->controls().size(), 2u);
    // The view is bound to the controller's own parameter object, not to a copy.
    EXPECT_EQ(built->controls()[0].parameter, controller.parameters["AddWaveHeader"]);
    EXPECT_EQ(built->controls()[0].description.label, "Write a WAVE file");
    // The view holds one reference on the controller beside the initial one, and gives it back
    // when its own count reaches 0.
    EXPECT_EQ(controller.references, 2);
    EXPECT_EQ(view->dropReference(), 0u);
    EXPECT_EQ(controller.references, 1);  // and the parameters' counts are checked as the controller goes

    // A controller without a parameter the description names gets no view.
    controller.parameters["SampleRate"]->dropReference();
    // The entry goes together with its reference; left in the map, the parameter would be dropped
    // a second time by the destructor.
    controller.parameters.erase("SampleRate");
    // The pointer is not null before the call, so the null check below shows that a failed
    // createView clears its result.
    view = built;
    EXPECT_EQ(skin->hasDescription("AudioCodecSettings", &controller), ResultFalse);
    // AddWaveHeader is still found, but one missing parameter is enough to refuse the whole view.
    EXPECT_EQ(skin->createView("AudioCodecSettings", &controller, &view), ResultFalse);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(skin->createView("AudioCodecSettings", &controller, nullptr), ResultInvalidArgument);

    EXPECT_EQ(skin->reserved1(), ResultNotImplemented);
    // The count of 0 shows that neither the loads nor the views left a reference on the builder.
    EXPECT_EQ(skin->dropReference(), 0u);
    EXPECT_EQ(creator->dropReference(), 0u);
    bundle->release();
}
