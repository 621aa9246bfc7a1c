/*
 * Keeps the process-wide list of open resource maps and reads resource files through the current
 * one. One mutex guards the list, the current number and the last number given out; the public
 * functions that use them take it, while findMap and nextFreeNumber rely on their caller holding
 * it. loadResource looks up the current directory, builds the path and reads the whole file.
 */
#include "platform/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace plat {
namespace {

struct OpenMap {
    ResourceFile file;
    std::string directory;
};

std::mutex mapsMutex;
std::vector<OpenMap> openMaps;  // in the order they were opened
ResourceFile current = 0;
ResourceFile lastNumber = 0;

// The pointer leads into openMaps, so it holds only under the lock and until the list next
// changes.
const OpenMap* findMap(ResourceFile file) {
    auto it = std::find_if(openMaps.begin(), openMaps.end(), [file](const OpenMap& m) { return m.file == file; });
    return it == openMaps.end() ? nullptr : &*it;
}

ResourceFile nextFreeNumber() {
    do {
        // After 32767 the numbers start again at 1, so 0 and -1 are never given to a map; a number
        // still in use is skipped.
        lastNumber = static_cast<ResourceFile>(lastNumber >= INT16_MAX ? 1 : lastNumber + 1);
    } while (findMap(lastNumber) != nullptr);
    return lastNumber;
}

}  // namespace

ResourceFile openResourceMap(const std::string& directory) {
    std::error_code error;
    if (directory.empty() || !std::filesystem::is_directory(directory, error)) return -1;
    std::lock_guard<std::mutex> lock(mapsMutex);
    // Fewer than 32767 open maps leave at least one number free, without which nextFreeNumber
    // would never return.
    if (openMaps.size() >= static_cast<size_t>(INT16_MAX)) return -1;
    ResourceFile file = nextFreeNumber();
    openMaps.push_back({file, directory});
    current = file;
    return file;
}

void closeResourceMap(ResourceFile file) {
    std::lock_guard<std::mutex> lock(mapsMutex);
    auto it = std::find_if(openMaps.begin(), openMaps.end(), [file](const OpenMap& m) { return m.file == file; });
    if (it == openMaps.end()) return;
    openMaps.erase(it);
    if (current == file) current = openMaps.empty() ? 0 : openMaps.back().file;
}

ResourceFile currentResourceFile() {
    std::lock_guard<std::mutex> lock(mapsMutex);
    return current;
}

void useResourceFile(ResourceFile file) {
    std::lock_guard<std::mutex> lock(mapsMutex);
    if (findMap(file) != nullptr) current = file;
}

std::string resourceFilePath(const std::string& mapDirectory, uint32_t type, int16_t id) {
    std::string typeName;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>((type >> shift) & 0xFF);
        if (c == '/' || c == '\0') return {};
        typeName += c;
    }
    return mapDirectory + "/" + typeName + "/" + std::to_string(id) + ".bin";
}

bool loadResource(uint32_t type, int16_t id, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::string directory;
    {
        // The directory is copied out, so the file is read without holding the lock.
        std::lock_guard<std::mutex> lock(mapsMutex);
        const OpenMap* map = findMap(current);
        if (map == nullptr) return false;
        directory = map->directory;
    }
    std::string path = resourceFilePath(directory, type, id);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace plat
