/*
 * Ties the host's load and unload calls to two module-wide pointers, the bundle and the factory.
 * bundleEntry and bundleExit take and give back a reference on the bundle. GetPluginFactory builds
 * the factory on demand from the two static records and registers one class with its create
 * callback.
 */
#include "codec/base/module_entry.h"

#include "codec/base/interface_ids.h"
#include "codec/base/kstring.h"

#ifndef KORVANDEL_VENDOR_URL
#define KORVANDEL_VENDOR_URL ""
#endif
#ifndef KORVANDEL_VENDOR_EMAIL
#define KORVANDEL_VENDOR_EMAIL ""
#endif

namespace Korvandel {

BundleRef moduleBundle = nullptr;

const FactoryInfo& moduleFactoryInfo() {
    static const FactoryInfo info = [] {
        FactoryInfo f{};
        copyTerminated(f.vendor, sizeof f.vendor, "Korvandel Media Technologies");
        copyTerminated(f.url, sizeof f.url, KORVANDEL_VENDOR_URL);
        copyTerminated(f.email, sizeof f.email, KORVANDEL_VENDOR_EMAIL);
        f.flags = 0;
        return f;
    }();
    return info;
}

const ClassInfoFull& moduleClassInfo() {
    static const ClassInfoFull info = [] {
        // The braces zero the whole record, so subCategories and vendor, which are not set below,
        // stay empty texts.
        ClassInfoFull c{};
        cid::AC3FileHandler.toRaw(c.info.cid);
        c.info.cardinality = 0x7FFFFFFF;  // any number of instances
        copyTerminated(c.info.category, sizeof c.info.category, "AudioFileHandler");
        copyTerminated(c.info.name, sizeof c.info.name, "Ossra Digital AC-3");
        c.classFlags = 22;  // the file handler's flag word
        copyTerminated(c.version, sizeof c.version, "1.0.2.172");
        copyTerminated(c.sdkVersion, sizeof c.sdkVersion, "1.0");
        return c;
    }();
    return info;
}

}  // namespace Korvandel

using namespace Korvandel;

bool bundleEntry(BundleRef bundle) {
    if (bundle) {
        // Retaining before releasing matters when the same bundle comes in twice: its count never
        // touches zero in between.
        retainBundle(bundle);
        if (moduleBundle) releaseBundle(moduleBundle);
        moduleBundle = bundle;
    }
    return true;
}

bool bundleExit() {
    if (moduleBundle) {
        releaseBundle(moduleBundle);
        moduleBundle = nullptr;  // nothing may use a bundle the module no longer holds
    }
    return true;
}

IPluginFactory2* GetPluginFactory() {
    if (moduleFactory) {
        moduleFactory->addReference();
        return moduleFactory;
    }
    // The count starts at 1 and that reference is the caller's; moduleFactory holds none, so it
    // does not keep the factory alive.
    auto* factory = new CPluginFactory(moduleFactoryInfo());
    factory->registerClass(&moduleClassInfo(), createFileHandler, 0);
    moduleFactory = factory;
    return factory;
}
