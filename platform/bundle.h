// Bundles: a directory <Name>.<ext>/Contents/ with the executable in MacOS/<Name> (a shared object), resource
// files in Resources/ and the typed resource map in Resources/rsrc/.
//
// Sequence of a host: create -> openResourceMap -> loadExecutable -> functionPointer("...") -> calls ->
// unloadExecutable -> closeResourceMap -> release. A Bundle is reference counted (create answers one
// reference; retain and release may be called from any thread); loading and unloading belong to its owner.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/resources.h"

namespace plat {

class Bundle {
public:
    // A bundle of the directory `path`, with one reference; null when `path` is not a directory.
    static Bundle* create(const std::string& path);

    void retain();
    void release();  // the last release unloads a still loaded executable and deletes the bundle
    int32_t referenceCount() const;

    const std::string& path() const { return m_path; }
    std::string executablePath() const;  // Contents/MacOS/<directory name without its extension>

    // Contents/Resources/[subdirectory/]name[.type] when that file or directory exists, otherwise empty.
    std::string resourcePath(std::string_view name, std::string_view type, std::string_view subdirectory = {}) const;

    // Opens Contents/Resources/rsrc as a resource map (it becomes current); -1 when the bundle has none.
    ResourceFile openResourceMap() const;

    // Loads the executable (local symbols, all bound now); true when it is loaded. Unloading closes it; the
    // image really leaves the process when nothing else holds it.
    bool loadExecutable();
    void unloadExecutable();
    bool isExecutableLoaded() const { return m_handle != nullptr; }
    const std::string& loadError() const { return m_loadError; }

    // Address of an exported function of the loaded executable, null when absent or not loaded.
    void* functionPointer(const char* name) const;

private:
    explicit Bundle(std::string path) : m_path(std::move(path)) {}
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    std::atomic<int32_t> m_references{1};
    std::string m_path;
    void* m_handle = nullptr;
    std::string m_loadError;
};

}  // namespace plat
