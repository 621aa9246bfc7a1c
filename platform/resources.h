// Typed resources: a resource map is a directory of files rsrc/<TYPE>/<id>.bin, TYPE spelled with its
// first character first ('vers' 1 lives in rsrc/vers/1.bin). Open maps form one process-wide list with
// one current map, like a resource chain: opening a map makes it current, a host
// switches the current map around calls into a plug-in (currentResourceFile / useResourceFile), and
// lookups read the current map.
//
// Sequence: openResourceMap (current) -> loadResource ... -> useResourceFile(other) ... -> closeResourceMap.
// All functions may be called from any thread; the list is guarded, but "current" is one value for the
// whole process, so callers that switch it must not interleave their switches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Reference number of an open resource map; positive when valid, 0 means no map, -1 a failed open.
using ResourceFile = int16_t;

// Opens the resource map in `directory` and makes it current; -1 when it is not a directory.
ResourceFile openResourceMap(const std::string& directory);

// Closes a map; when it was current, the most recently opened map still open becomes current (or none).
void closeResourceMap(ResourceFile file);

// The current map, 0 when none is open.
ResourceFile currentResourceFile();

// Makes an open map current; unknown numbers and 0 leave the current map as it is.
void useResourceFile(ResourceFile file);

// Reads resource (type, id) of the current map into `bytes`; false (bytes emptied) when there is no
// current map or no such resource. `type` is a four-character constant, first character most significant.
bool loadResource(uint32_t type, int16_t id, std::vector<uint8_t>& bytes);

// The file that holds resource (type, id) inside a map directory (whether or not it exists); empty for a
// type that cannot name a folder (a '/' or a zero byte).
std::string resourceFilePath(const std::string& mapDirectory, uint32_t type, int16_t id);

}  // namespace plat
