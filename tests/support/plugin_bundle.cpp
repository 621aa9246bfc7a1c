/*
 * Loads a bundle in steps, resource map before executable, and gives the parts back in the
 * opposite order, with the bundle last. The members record how far loading got, so the destructor
 * also copes with a bundle that loaded only in part.
 */
#include "tests/support/plugin_bundle.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/bundle.h"

namespace ossra::test {

PluginBundle::PluginBundle(const std::string& path) {
    m_bundle = plat::Bundle::create(path);
    if (m_bundle == nullptr) {
        ADD_FAILURE() << "no bundle at " << path;
        return;
    }
    m_map = m_bundle->openResourceMap();
    // Without a resource map the executable is not even tried.
    m_loaded = m_map > 0 && m_bundle->loadExecutable();
    if (!m_loaded) ADD_FAILURE() << "cannot load " << path << ": " << m_bundle->loadError();
}

PluginBundle::~PluginBundle() {
    if (m_bundle == nullptr) return;
    m_bundle->unloadExecutable();
    if (m_map > 0) plat::closeResourceMap(m_map);
    m_bundle->release();
}

HyxPluginEntry PluginBundle::entry() const {
    if (!m_loaded) return nullptr;
    void* entry = m_bundle->functionPointer("HYXPluginMain");
    if (entry == nullptr) entry = m_bundle->functionPointer("main_macho");
    return reinterpret_cast<HyxPluginEntry>(entry);
}

bool imageLoaded(const std::string& path) {
    // RTLD_NOLOAD loads nothing and yields a handle only if the image is already there. That
    // handle counts as a reference, so it is closed again to leave the count as it was.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
}

}  // namespace ossra::test
