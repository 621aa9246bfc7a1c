/*
 * Resolves paths inside a bundle directory and holds at most one dlopen handle for its executable.
 * Function lookups work only between loading and unloading, and the last release goes through the
 * destructor, which unloads too.
 */
#include "platform/bundle.h"

#include <dlfcn.h>

#include <filesystem>

namespace plat {

Bundle* Bundle::create(const std::string& path) {
    std::error_code error;
    // With an error code, a path that cannot be examined counts as no directory instead of
    // throwing.
    if (path.empty() || !std::filesystem::is_directory(path, error)) return nullptr;
    return new Bundle(path);
}

Bundle::~Bundle() { unloadExecutable(); }

void Bundle::retain() { m_references.fetch_add(1, std::memory_order_relaxed); }

void Bundle::release() {
    // fetch_sub answers the count before the subtraction, so 1 marks the last reference.
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

int32_t Bundle::referenceCount() const { return m_references.load(std::memory_order_relaxed); }

std::string Bundle::executablePath() const {
    std::filesystem::path folder(m_path);
    if (!folder.has_filename()) folder = folder.parent_path();  // a path given with a trailing '/'
    // For "/x/Foo.bundle/" the folder becomes "/x/Foo.bundle" and its stem "Foo"; only the last
    // extension is cut.
    return m_path + "/Contents/MacOS/" + folder.stem().string();
}

std::string Bundle::resourcePath(std::string_view name, std::string_view type, std::string_view subdirectory) const {
    std::string path = m_path + "/Contents/Resources/";
    if (!subdirectory.empty()) path.append(subdirectory).append("/");
    path.append(name);
    if (!type.empty()) path.append(".").append(type);
    std::error_code error;
    return std::filesystem::exists(path, error) ? path : std::string();
}

ResourceFile Bundle::openResourceMap() const { return plat::openResourceMap(m_path + "/Contents/Resources/rsrc"); }

bool Bundle::loadExecutable() {
    // A second dlopen would need a second dlclose, but unloading closes just once.
    if (m_handle != nullptr) return true;
    // Local binding keeps each bundle's globals its own: the decoder must not see the encoder's statics.
    m_handle = dlopen(executablePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* message = dlerror();
        m_loadError = message != nullptr ? message : "cannot load " + executablePath();
        return false;
    }
    m_loadError.clear();
    return true;
}

void Bundle::unloadExecutable() {
    if (m_handle == nullptr) return;
    dlclose(m_handle);
    m_handle = nullptr;
}

void* Bundle::functionPointer(const char* name) const {
    // On Linux dlsym takes a null handle as RTLD_DEFAULT and would search the whole process.
    if (m_handle == nullptr || name == nullptr) return nullptr;
    return dlsym(m_handle, name);
}

}  // namespace plat
