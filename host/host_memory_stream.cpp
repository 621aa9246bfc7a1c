/*
 * Keeps the whole stream in one byte vector with a single position that reads, writes and seeks
 * share. A seek may put the position behind the end: a read there gives no bytes, and a write
 * first grows the vector up to it. Refused calls leave both the bytes and the position as they
 * were.
 */
#include "host/host_memory_stream.h"

#include "codec/base/interface_ids.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace Korvandel;

namespace host {

namespace {
// Where a seek lands: -1 for an unknown mode, an overflow or a target before the start.
int64_t seekTarget(int64_t offset, int32_t mode, int64_t current, int64_t size) {
    int64_t base;
    switch (mode) {
        case IHostByteStream::SeekFromStart: base = 0; break;
        case IHostByteStream::SeekFromCurrent: base = current; break;
        case IHostByteStream::SeekFromEnd: base = size; break;
        default: return -1;
    }
    int64_t target;
    // The built-in reports overflow instead of wrapping, which signed addition would leave
    // undefined.
    if (__builtin_add_overflow(base, offset, &target)) return -1;
    // A target before the start comes back as its own negative number, such as -3 for offset -5
    // from position 2; seek refuses anything below zero.
    return target;
}
}  // namespace

tresult HostMemoryStream::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IHostByteStream)) return handOut<IHostByteStream>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult HostMemoryStream::read(void* buffer, int32_t count, int32_t* done) {
    if (done) *done = 0;
    if (count < 0 || (count > 0 && !buffer)) return ResultInvalidArgument;
    const int64_t size = int64_t(bytes_.size());
    // With 10 bytes, position 8 and count 5, this gives 2. The first test keeps the difference
    // from going negative when the position lies behind the end.
    const int32_t n = position_ >= size ? 0 : int32_t(std::min<int64_t>(count, size - position_));
    if (n) std::memcpy(buffer, bytes_.data() + position_, size_t(n));
    position_ += n;
    if (done) *done = n;
    return ResultOk;
}

tresult HostMemoryStream::write(const void* buffer, int32_t count, int32_t* done) {
    if (done) *done = 0;
    if (count < 0 || (count > 0 && !buffer)) return ResultInvalidArgument;
    // Subtracting on this side avoids overflow: the position can be near the int64 limit after a
    // seek, while kMaxBytes - count stays small.
    if (position_ > kMaxBytes - count) return ResultFailed;
    const int64_t end = position_ + count;
    try {
        // Growing comes before copying, so a failed allocation changes nothing. The new bytes are
        // zeros, which fills the gap. Even a write of no bytes extends the stream when the
        // position is behind the end.
        if (size_t(end) > bytes_.size()) bytes_.resize(size_t(end));
    } catch (const std::bad_alloc&) {  // more than memory holds: nothing written
        return ResultFailed;
    }
    if (count) std::memcpy(bytes_.data() + position_, buffer, size_t(count));
    position_ += count;
    if (done) *done = count;
    return ResultOk;
}

tresult HostMemoryStream::seek(int64_t position, int32_t mode, int64_t* result) {
    const int64_t target = seekTarget(position, mode, position_, int64_t(bytes_.size()));
    if (target < 0) return ResultInvalidArgument;
    position_ = target;
    if (result) *result = position_;
    return ResultOk;
}

tresult HostMemoryStream::tell(int64_t* position) {
    if (!position) return ResultInvalidArgument;
    *position = position_;
    return ResultOk;
}

}  // namespace host
