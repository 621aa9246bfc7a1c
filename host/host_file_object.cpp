/*
 * Keeps a path as text and answers questions about it; only fileExists touches the disk, so the
 * path may name a file that does not exist yet.
 */
#include "host/host_file_object.h"

#include "codec/base/interface_ids.h"
#include "codec/base/kstring.h"

#include <sys/stat.h>

using namespace Korvandel;

namespace host {

tresult HostFileObject::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IHostFileObject)) return handOut<IHostFileObject>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult HostFileObject::setFilePath(const char* path) {
    if (!path) return ResultInvalidArgument;
    path_ = path;
    return ResultOk;
}

tresult HostFileObject::getFileName(char* buffer, int32_t capacity) {
    if (!buffer || capacity <= 0) return ResultInvalidArgument;
    const size_t slash = path_.find_last_of('/');
    // "/a/b.png" has its last slash at 2, so the name starts at 3: "b.png". A path without a slash
    // is its own name, and one ending in a slash gives an empty name.
    copyTerminated(buffer, size_t(capacity), path_.c_str() + (slash == std::string::npos ? 0 : slash + 1));
    return ResultOk;
}

tresult HostFileObject::fileExists() {
    struct stat st;
    // A folder counts as existing too, and a failed lookup of any sort answers ResultFalse.
    return ::stat(path_.c_str(), &st) == 0 ? ResultOk : ResultFalse;
}

tresult HostFileObject::getFilePath(char* path) {
    if (!path) return ResultInvalidArgument;
    // The + 1 counts the terminating null.
    if (path_.size() + 1 > size_t(kMaxPathBytes)) {
        path[0] = 0;  // a cut path would name another file
        return ResultFailed;
    }
    copyTerminated(path, size_t(kMaxPathBytes), path_.c_str());
    return ResultOk;
}

}  // namespace host
