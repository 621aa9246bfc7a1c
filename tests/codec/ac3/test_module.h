// A stand-in module bundle in a scratch folder for the tests of the effect plug-in host: copies of the test
// plug-in bundles among its resources under the names the module looks up, given to the module through
// bundleEntry like the host gives it the real bundle.
#pragma once

#include "codec/base/module_entry.h"
#include "logging_effect.h"
#include "platform/bundle.h"
#include "platform/resources.h"
#include "tests/support/plugin_bundle.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>

class TestModule {
public:
    TestModule() {
        path_ = folder_.path("TestModule.bundle");
        std::filesystem::create_directories(path_ + "/Contents/Resources");
        plat::Bundle* bundle = plat::Bundle::create(path_);
        bundleEntry(bundle);
        bundle->release();  // the module holds it now
    }
    ~TestModule() { bundleExit(); }
    TestModule(const TestModule&) = delete;
    TestModule& operator=(const TestModule&) = delete;

    // A copy of the test bundle of `variant` (LoggingEffect, NullEntryEffect, ...) as the plug-in `name`.
    void addPlugin(const std::string& name, const std::string& variant = "LoggingEffect") {
        const std::string target = path_ + "/Contents/Resources/" + name + ".hyx";
        std::filesystem::copy(std::string(TEST_BUNDLE_DIR) + "/Test" + variant + ".hyx", target,
                              std::filesystem::copy_options::recursive);
        std::filesystem::rename(target + "/Contents/MacOS/Test" + variant, target + "/Contents/MacOS/" + name);
    }

    // A copy of a built plug-in bundle, `name`.hyx, whose executable carries that name already.
    void addBundle(const std::string& bundlePath, const std::string& name) {
        std::filesystem::copy(bundlePath, path_ + "/Contents/Resources/" + name + ".hyx",
                              std::filesystem::copy_options::recursive);
    }

    std::string executable(const std::string& name) const {
        return path_ + "/Contents/Resources/" + name + ".hyx/Contents/MacOS/" + name;
    }
    bool imageLoaded(const std::string& name) const { return ossra::test::imageLoaded(executable(name)); }
    // The control block of the loaded plug-in `name`; null while it is not loaded.
    logging_effect::Control* control(const std::string& name) const {
        void* handle = dlopen(executable(name).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle) return nullptr;
        auto get = reinterpret_cast<logging_effect::Control* (*)()>(dlsym(handle, "loggingEffectControl"));
        dlclose(handle);  // still held by the module
        return get ? get() : nullptr;
    }

private:
    ossra::test::TempDir folder_;
    std::string path_;
};
