// The built AC3FileCodec bundle as the host meets it: loaded through the platform's bundles, entered through
// its three exports, the file handler made through the factory. A copy carries the logging test plug-in as
// its encoder, so that the module loads it from its own resources.
#include "codec/ac3/ac3_file_encoder.h"
#include "codec/base/audio_file_handler.h"
#include "codec/base/interface_ids.h"
#include "codec/base/plugin_factory.h"
#include "host/host_creator.h"
#include "logging_effect.h"
#include "platform/bundle.h"
#include "tests/support/plugin_bundle.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Korvandel;

namespace {

// Runs the built codec bundle from a private copy in which the logging plug-in replaces the
// encoder. The fixture loads that copy and looks up its three exports. One test checks that
// internal symbols stay hidden; the other goes from the entry call through factory and handler to
// an encoder, then back down. On the way it checks reference counts and whether the encoder's
// image is loaded, so each object must be dropped before the exit call.
class CodecBundle : public testing::Test {
protected:
    CodecBundle() {
        const std::string path = folder.path("AC3FileCodec.bundle");
        std::filesystem::copy(CODEC_BUNDLE, path, std::filesystem::copy_options::recursive);
        const std::string encoder = path + "/Contents/Resources/ZelvorOssraDigitalEncoder.hyx";
        // The real plug-in has to go first: a recursive copy onto an existing directory merges
        // into it and throws on a file that both have.
        std::filesystem::remove_all(encoder);
        std::filesystem::copy(std::string(TEST_BUNDLE_DIR) + "/TestLoggingEffect.hyx", encoder,
                              std::filesystem::copy_options::recursive);
        // The copied executable still has the test plug-in's name; it takes the name of the one it
        // replaces, and encoderLoaded() looks for this path.
        std::filesystem::rename(encoder + "/Contents/MacOS/TestLoggingEffect",
                                encoder + "/Contents/MacOS/ZelvorOssraDigitalEncoder");
        encoderExecutable = encoder + "/Contents/MacOS/ZelvorOssraDigitalEncoder";

        bundle = plat::Bundle::create(path);
        EXPECT_TRUE(bundle && bundle->loadExecutable()) << (bundle ? bundle->loadError() : path);
        // An export that is not found leaves its pointer null, so each test asserts all three
        // before calling any.
        entry = reinterpret_cast<bool (*)(void*)>(bundle->functionPointer("bundleEntry"));
        exit = reinterpret_cast<bool (*)()>(bundle->functionPointer("bundleExit"));
        getFactory = reinterpret_cast<IPluginFactory2* (*)()>(bundle->functionPointer("GetPluginFactory"));
    }
    ~CodecBundle() override {
        // The image is unloaded while its files still exist: folder is a member, destroyed only
        // after this body has run.
        bundle->unloadExecutable();
        bundle->release();
    }
    bool encoderLoaded() const { return ossra::test::imageLoaded(encoderExecutable); }

    ossra::test::TempDir folder;
    std::string encoderExecutable;
    plat::Bundle* bundle = nullptr;
    bool (*entry)(void*) = nullptr;
    bool (*exit)() = nullptr;
    IPluginFactory2* (*getFactory)() = nullptr;
};

TEST_F(CodecBundle, ExportsOnlyItsEntryPoints) {
    ASSERT_TRUE(entry && exit && getFactory);
    // Each name is tried plain and C++-mangled, as in createFileHandler(long), so a leak under
    // either linkage shows up.
    for (const char* hidden : {"createFileHandler", "_ZN9Korvandel17createFileHandlerEl", "moduleBundle",
                               "_ZN9Korvandel12moduleBundleE", "retainBundle", "_Z13encoderBundlev"})
        EXPECT_EQ(bundle->functionPointer(hidden), nullptr) << hidden;
}

TEST_F(CodecBundle, FactoryMakesTheHandlerWhichMakesEncoders) {
    ASSERT_TRUE(entry && exit && getFactory);
    EXPECT_TRUE(entry(bundle));
    EXPECT_EQ(bundle->referenceCount(), 2);  // the module holds its bundle
    IPluginFactory2* factory = getFactory();
    ASSERT_NE(factory, nullptr);

    // Like a host: the class of category "AudioFileHandler".
    ClassInfoFull info{};
    int32_t found = -1;
    for (int32_t i = 0; i < factory->classCount(); ++i)
        if (factory->describeClassFull(i, &info) == ResultOk && std::string(info.info.category) == "AudioFileHandler")
            found = i;
    ASSERT_EQ(found, 0);
    EXPECT_STREQ(info.info.name, "Ossra Digital AC-3");
    EXPECT_EQ(FUID(info.info.cid), cid::AC3FileHandler);

    void* object = nullptr;
    // Asking the handler's class for an interface it does not offer must fail and leave object
    // null.
    EXPECT_EQ(factory->makeInstance(info.info.cid, iid::IAudioEncoder, &object), ResultNoInterface);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(factory->makeInstance(info.info.cid, iid::IAudioFileHandler, &object), ResultOk);
    auto* handler = static_cast<IAudioFileHandler*>(object);
    EXPECT_EQ(handler->handlerFlags(), 22);

    auto* creator = new host::HostCreator;
    // Without a host the handler makes no encoder; the same call succeeds once attached.
    EXPECT_EQ(handler->makeEncoder(), nullptr);
    ASSERT_EQ(handler->attachHost(creator->unknown()), ResultOk);
    IAudioEncoder* encoder = handler->makeEncoder();
    ASSERT_NE(encoder, nullptr);
    EXPECT_TRUE(encoderLoaded());  // found among the module's own resources
    // This was the last reference, and with it the plug-in's image must leave the process.
    EXPECT_EQ(encoder->dropReference(), 0u);
    EXPECT_FALSE(encoderLoaded());

    EXPECT_EQ(handler->detachHost(), ResultOk);
    // Only the test's own reference is left, so detaching gave back whatever the handler and
    // encoder held.
    EXPECT_EQ(creator->referenceCount(), 1);
    EXPECT_EQ(handler->dropReference(), 0u);
    EXPECT_EQ(factory->dropReference(), 0u);
    creator->dropReference();
    EXPECT_TRUE(exit());
    // The exit call returned the module's reference; the destructor releases the remaining one.
    EXPECT_EQ(bundle->referenceCount(), 1);
}

}  // namespace
