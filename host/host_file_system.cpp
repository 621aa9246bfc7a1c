/*
 * Maps the host's file services onto POSIX calls, one call for most methods, and keeps no state
 * between them. Null arguments are refused first, and a failed system call becomes ResultFailed.
 * ResultFalse is kept for two plain answers: fileExists found nothing, or renameFile found the new
 * name taken.
 */
#include "host/host_file_system.h"

#include "codec/base/interface_ids.h"
#include "fileio/output_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Korvandel;

namespace host {

namespace {

tresult answer(bool done) { return done ? ResultOk : ResultFailed; }

}  // namespace

tresult HostFileSystem::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IHostFileSystem)) return handOut<IHostFileSystem>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult HostFileSystem::fileExists(const char* path) {
    if (!path) return ResultInvalidArgument;
    struct stat st;
    // Folders count as well, and a path that cannot be looked up is reported as absent.
    return ::stat(path, &st) == 0 ? ResultOk : ResultFalse;
}

tresult HostFileSystem::removeFile(const char* path) {
    if (!path) return ResultInvalidArgument;
    return answer(::unlink(path) == 0);
}

tresult HostFileSystem::fileSize(const char* path, int64_t* size) {
    if (!path || !size) return ResultInvalidArgument;
    struct stat st;
    if (::stat(path, &st) != 0) return ResultFailed;
    *size = st.st_size;
    return ResultOk;
}

tresult HostFileSystem::makeFolder(const char* path) {
    if (!path) return ResultInvalidArgument;
    // The mode is narrowed by the process's umask. A folder that already exists is a failure here.
    return answer(::mkdir(path, 0777) == 0);
}

tresult HostFileSystem::removeFolder(const char* path) {
    if (!path) return ResultInvalidArgument;
    return answer(::rmdir(path) == 0);
}

tresult HostFileSystem::renameFile(IHostFileObject* file, const char* newPath) {
    if (!file || !newPath) return ResultInvalidArgument;
    char from[IHostFileObject::kMaxPathBytes];
    // Fails when the file object's path does not fit the buffer, before anything is renamed.
    if (file->getFilePath(from) != ResultOk) return ResultFailed;
    // Never replaces a file there.
    const int error = fileio::renameNoReplace(from, newPath);
    // The object follows its file only once the rename has succeeded; otherwise it still names the
    // old place.
    if (error == 0) file->setFilePath(newPath);
    return error == 0 ? ResultOk : error == EEXIST ? ResultFalse : ResultFailed;
}

}  // namespace host
