/*
 * Wraps a file descriptor as a host byte stream. The open function is the way to get one, and the
 * descriptor then belongs to the stream until close() or the destructor gives it back. Reads and
 * writes repeat the system call until the whole count is moved, and they keep the error number of
 * a failure for lastError(). Call close() explicitly after writing, because the destructor drops
 * its answer.
 */
#include "host/host_file_stream.h"

#include "codec/base/interface_ids.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Korvandel;

namespace host {

HostFileStream* HostFileStream::open(const char* path, Mode mode) {
    if (!path) {
        // Set by hand so that a null path reports its reason through errno, just as a failed open
        // does.
        errno = EINVAL;
        return nullptr;
    }
    // O_EXCL makes the creation fail when the path exists, in one step with the check, so no other
    // process can slip a file in between.
    const int flags = mode == ReadOnly ? O_RDONLY : mode == Existing ? O_RDWR : O_RDWR | O_CREAT | O_EXCL;
    const int fd = ::open(path, flags | O_CLOEXEC, 0666);
    return fd < 0 ? nullptr : new HostFileStream(fd);
}

HostFileStream::~HostFileStream() { close(); }

bool HostFileStream::close() {
    if (fd_ < 0) return true;
    const bool synced = ::fsync(fd_) == 0 || errno == EINVAL;  // EINVAL: a stream that cannot be synced
    // When both steps fail, the sync error is the one kept, since it came first.
    if (!synced) lastError_ = errno;
    const bool closed = ::close(fd_) == 0;
    if (!closed && synced) lastError_ = errno;
    // Cleared even after a failed close, so that a second close() does nothing and cannot hit a
    // descriptor number the system has since given to another file.
    fd_ = -1;
    return synced && closed;
}

tresult HostFileStream::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IHostByteStream)) return handOut<IHostByteStream>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult HostFileStream::read(void* buffer, int32_t count, int32_t* done) {
    if (done) *done = 0;
    if (count < 0 || (count > 0 && !buffer)) return ResultInvalidArgument;
    int32_t total = 0;
    while (total < count) {
        const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + total, size_t(count - total));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            lastError_ = errno;
            if (done) *done = total;
            return ResultFailed;
        }
        // Reaching the end is no failure: the answer is ResultOk, and only `done` shows that fewer
        // bytes came.
        if (n == 0) break;  // the end of the file
        total += int32_t(n);
    }
    if (done) *done = total;
    return ResultOk;
}

tresult HostFileStream::write(const void* buffer, int32_t count, int32_t* done) {
    if (done) *done = 0;
    if (count < 0 || (count > 0 && !buffer)) return ResultInvalidArgument;
    int32_t total = 0;
    while (total < count) {
        // A write may take only a part: if 60 of 100 bytes go out, the next round offers the other
        // 40 from byte 60.
        const ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + total, size_t(count - total));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {  // the device is full or failing
            lastError_ = n < 0 ? errno : ENOSPC;
            break;
        }
        total += int32_t(n);
    }
    if (done) *done = total;
    return total == count ? ResultOk : ResultFailed;
}

tresult HostFileStream::seek(int64_t position, int32_t mode, int64_t* result) {
    const int whence = mode == SeekFromStart     ? SEEK_SET
                       : mode == SeekFromCurrent ? SEEK_CUR
                       : mode == SeekFromEnd     ? SEEK_END
                                                 : -1;
    if (whence < 0) return ResultInvalidArgument;
    const off_t reached = ::lseek(fd_, off_t(position), whence);
    // lseek reports EINVAL for a target before the start, which is the caller's mistake; other
    // errors, such as a closed descriptor, are failures of the stream.
    if (reached < 0) return errno == EINVAL ? ResultInvalidArgument : ResultFailed;
    if (result) *result = reached;
    return ResultOk;
}

tresult HostFileStream::tell(int64_t* position) {
    if (!position) return ResultInvalidArgument;
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) return ResultFailed;
    *position = at;
    return ResultOk;
}

}  // namespace host
