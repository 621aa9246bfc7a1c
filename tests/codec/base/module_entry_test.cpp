// The module's entry points and its factory, linked into the test as the bundle links them. The test supplies
// what the bundle does: the bundle's reference count and the file handler's create callback.
#include "codec/base/audio_file_handler.h"
#include "codec/base/interface_ids.h"
#include "codec/base/module_entry.h"

#include <gtest/gtest.h>

#include <string>

using namespace Korvandel;

namespace {

// Both counters outlive a single test, so a test that leaves a reference or a handler behind would
// upset the exact numbers expected by later ones.
int gBundleReferences = 0;
int gHandlersAlive = 0;

class CountedHandler : public AudioFileHandler {
public:
    CountedHandler() : AudioFileHandler(FileTypeInfo{0, "ac3", "Ossra Digital File"}, 22) { ++gHandlersAlive; }
    ~CountedHandler() override { --gHandlersAlive; }
};

}  // namespace

namespace Korvandel {
void retainBundle(BundleRef) { ++gBundleReferences; }
void releaseBundle(BundleRef) { --gBundleReferences; }
// The new handler starts with one reference, which passes to the caller. The cast selects the
// interface through which the object is returned as FUnknown.
FUnknown* createFileHandler(intptr_t) { return static_cast<IAudioFileHandler*>(new CountedHandler); }
}  // namespace Korvandel

TEST(ModuleEntry, BundleIsHeldFromEntryToExit) {
    int bundle = 0;
    // Entry without a bundle succeeds but stores and retains nothing.
    EXPECT_TRUE(bundleEntry(nullptr));
    EXPECT_EQ(moduleBundle, nullptr);
    EXPECT_EQ(gBundleReferences, 0);

    EXPECT_TRUE(bundleEntry(&bundle));
    EXPECT_EQ(moduleBundle, &bundle);
    EXPECT_EQ(gBundleReferences, 1);
    EXPECT_TRUE(bundleEntry(&bundle));  // a second entry keeps one reference, not two
    EXPECT_EQ(gBundleReferences, 1);

    EXPECT_TRUE(bundleExit());
    EXPECT_EQ(gBundleReferences, 0);
    EXPECT_EQ(moduleBundle, nullptr);  // nothing may reach a released bundle
    // A repeated exit must not release again, or the count would fall to -1.
    EXPECT_TRUE(bundleExit());
    EXPECT_EQ(gBundleReferences, 0);
}

TEST(ModuleEntry, OneFactoryWhileItLives) {
    IPluginFactory2* first = GetPluginFactory();
    IPluginFactory2* second = GetPluginFactory();
    ASSERT_NE(first, nullptr);
    // Both calls return the same object and each adds a reference, so the explicit addReference
    // makes three. The last drop also clears moduleFactory; otherwise the next call would hand out
    // a dead object.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->addReference(), 3u);
    EXPECT_EQ(first->dropReference(), 2u);
    EXPECT_EQ(second->dropReference(), 1u);
    EXPECT_EQ(first->dropReference(), 0u);
    EXPECT_EQ(moduleFactory, nullptr);

    IPluginFactory2* fresh = GetPluginFactory();  // a new one after the last reference went
    EXPECT_EQ(fresh->classCount(), 1);
    EXPECT_EQ(fresh->dropReference(), 0u);
}

TEST(ModuleEntry, FactoryDescribesVendorAndClass) {
    IPluginFactory2* factory = GetPluginFactory();
    FactoryInfo vendor;
    // The non-zero fill lets the loop below prove that the vendor field is zeroed up to its end,
    // not merely terminated.
    std::memset(&vendor, 0xAA, sizeof vendor);
    EXPECT_EQ(factory->describeFactory(&vendor), ResultOk);
    EXPECT_STREQ(vendor.vendor, "Korvandel Media Technologies");
    for (size_t i = std::strlen(vendor.vendor); i < sizeof vendor.vendor; ++i) EXPECT_EQ(vendor.vendor[i], 0);
    // A null target is accepted here, whereas describeClass below answers ResultInvalidArgument
    // for one.
    EXPECT_EQ(factory->describeFactory(nullptr), ResultOk);

    EXPECT_EQ(factory->classCount(), 1);
    ClassInfo info;
    ASSERT_EQ(factory->describeClass(0, &info), ResultOk);
    EXPECT_TRUE(FUID(info.cid) == FUID(0x040A804C, 0xB66728AD, 0x371A791F, 0xAF4F7C40));
    EXPECT_EQ(info.cardinality, 2147483647);
    EXPECT_STREQ(info.category, "AudioFileHandler");
    EXPECT_STREQ(info.name, "Ossra Digital AC-3");
    EXPECT_EQ(factory->describeClass(1, &info), ResultInvalidArgument);
    EXPECT_EQ(factory->describeClass(-1, &info), ResultInvalidArgument);
    EXPECT_EQ(factory->describeClass(0, nullptr), ResultInvalidArgument);

    ClassInfoFull full;
    std::memset(&full, 0xAA, sizeof full);
    ASSERT_EQ(factory->describeClassFull(0, &full), ResultOk);
    // Compares raw bytes, so the unused ends of the text fields must agree too. It also relies on
    // the refused calls above having left the description of class 0 in info.
    EXPECT_EQ(std::memcmp(&full.info, &info, sizeof info), 0);
    EXPECT_EQ(full.classFlags, 22);
    EXPECT_EQ(full.subCategories[0], 0);
    EXPECT_EQ(full.vendor[0], 0);
    EXPECT_STREQ(full.version, "1.0.2.172");
    EXPECT_STREQ(full.sdkVersion, "1.0");
    EXPECT_EQ(factory->describeClassFull(1, &full), ResultInvalidArgument);
    factory->dropReference();
}

TEST(ModuleEntry, MakeInstance) {
    IPluginFactory2* factory = GetPluginFactory();
    void* out = nullptr;
    // The factory creates the object, asks it for the interface and gives up the creation
    // reference, leaving the caller's single one. Keeping both would leak the handler.
    ASSERT_EQ(factory->makeInstance(cid::AC3FileHandler, iid::IAudioFileHandler, &out), ResultOk);
    auto* handler = static_cast<IAudioFileHandler*>(out);
    EXPECT_EQ(gHandlersAlive, 1);
    EXPECT_EQ(handler->handlerFlags(), 22);
    EXPECT_EQ(handler->addReference(), 2u);  // the caller holds exactly one
    handler->dropReference();
    EXPECT_EQ(handler->dropReference(), 0u);
    EXPECT_EQ(gHandlersAlive, 0);

    // An interface the handler lacks: nothing handed out, nothing left alive.
    out = &out;
    EXPECT_EQ(factory->makeInstance(cid::AC3FileHandler, iid::IAudioEncoder, &out), ResultNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(gHandlersAlive, 0);

    // Starts from a non-null value to show that the pointer is cleared. An unknown class gives the
    // same answer as a missing interface.
    out = &out;
    EXPECT_EQ(factory->makeInstance(cid::FObject, iid::IAudioFileHandler, &out), ResultNoInterface);
    EXPECT_EQ(out, nullptr);
    factory->dropReference();
}

TEST(PluginFactory, FindInterface) {
    // Built directly, so this factory is not the shared one. Its first reference and three
    // successful lookups make four: the loop drops three and the last drop reaches zero.
    auto* factory = new CPluginFactory(moduleFactoryInfo());
    for (const FUID* id : {&iid::IPluginFactory, &iid::IPluginFactory2, &iid::FUnknown}) {
        void* out = nullptr;
        EXPECT_EQ(factory->findInterface(*id, &out), ResultOk);
        EXPECT_EQ(out, static_cast<IPluginFactory2*>(factory));
    }
    void* out = factory;
    EXPECT_EQ(factory->findInterface(iid::IAudioFileHandler, &out), ResultNoInterface);
    EXPECT_EQ(out, nullptr);
    for (int i = 0; i < 3; ++i) factory->dropReference();
    EXPECT_EQ(factory->dropReference(), 0u);
}

TEST(PluginFactory, ClassTableGrowsByTen) {
    auto* factory = new CPluginFactory(moduleFactoryInfo());
    // Gives null for any context; the registrations need a callback but do not run it.
    auto create = [](intptr_t context) -> FUnknown* { return context ? nullptr : nullptr; };
    EXPECT_EQ(factory->registerClass(nullptr, create, 0), 0);
    EXPECT_EQ(factory->registerClass(&moduleClassInfo(), nullptr, 0), 0);

    // Eleven classes are one more than the first block of ten, so the table has to grow once and
    // carry its entries over. The capacity is 10 up to index 9 and 20 at index 10.
    for (uint32_t i = 0; i < 11; ++i) {
        ClassInfo info{};
        // Ids run from 1 to 11, so below 11 is the last one registered and 12 the first unknown
        // one.
        FUID(i + 1, 0, 0, 0).toRaw(info.cid);
        std::snprintf(info.name, sizeof info.name, "class %u", i);
        // info ends with this pass of the loop, so the factory must copy it; the names are read
        // back later. The short form supplies no flags or version, which read as zero.
        ASSERT_EQ(factory->registerClassShort(&info, create, intptr_t(i)), 1);
        EXPECT_EQ(factory->tableCapacity(), i < 10 ? 10 : 20);
    }
    EXPECT_EQ(factory->classCount(), 11);
    for (int32_t i = 0; i < 11; ++i) {
        ClassInfoFull full;
        ASSERT_EQ(factory->describeClassFull(i, &full), ResultOk);
        EXPECT_EQ(std::string(full.info.name), "class " + std::to_string(i));
        EXPECT_EQ(full.classFlags, 0);
        EXPECT_EQ(full.version[0], 0);
    }
    EXPECT_EQ(factory->isRegistered(FUID(11, 0, 0, 0)), 1);
    EXPECT_EQ(factory->isRegistered(FUID(12, 0, 0, 0)), 0);

    // A callback that creates nothing.
    void* out = &out;
    EXPECT_EQ(factory->makeInstance(FUID(3, 0, 0, 0), iid::FUnknown, &out), ResultNoInterface);
    EXPECT_EQ(out, nullptr);
    factory->dropReference();
}
