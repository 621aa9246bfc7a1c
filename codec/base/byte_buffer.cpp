/*
 * Manages one malloc block with two lengths: the allocated size and the fill mark where appends
 * continue. Appends, front inserts and inner copies get their room from setSize, which also pulls
 * the fill mark down to the size, so they test the size afterwards to learn whether memory was
 * found. The block must stay one that free() accepts, since take gives it away.
 */
#include "codec/base/byte_buffer.h"

#include "codec/base/kstring.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Korvandel {

ByteBuffer::ByteBuffer(uint32_t size) { setSize(size); }

ByteBuffer::ByteBuffer(uint32_t size, uint8_t fill) : ByteBuffer(size) { this->fill(fill); }

ByteBuffer::ByteBuffer(const void* bytes, uint32_t size) : ByteBuffer(size) {
    if (data_ && bytes) std::memcpy(data_, bytes, size_);
}

ByteBuffer::ByteBuffer(const ByteBuffer& other) : ByteBuffer(other.data_, other.size_) {
    // The size is 0 if the allocation failed, so the mark is clamped rather than just copied.
    fill_ = std::min(other.fill_, size_);
    growStep_ = other.growStep_;
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    if (&other == this) return *this;
    setSize(other.size_);
    if (size_ && other.data_) std::memcpy(data_, other.data_, size_);
    fill_ = std::min(other.fill_, size_);
    growStep_ = other.growStep_;
    return *this;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (&other == this) return *this;
    std::free(data_);
    data_ = other.data_;
    size_ = other.size_;
    fill_ = other.fill_;
    other.data_ = nullptr;
    other.size_ = other.fill_ = 0;
    return *this;
}

ByteBuffer::~ByteBuffer() { std::free(data_); }

void ByteBuffer::setSize(uint32_t n) {
    if (n == size_) return;
    if (n == 0) {
        std::free(data_);
        data_ = nullptr;
        size_ = 0;
    } else if (!data_) {
        data_ = static_cast<uint8_t*>(std::malloc(n));
        size_ = data_ ? n : 0;
    } else if (auto* grown = static_cast<uint8_t*>(std::realloc(data_, n))) {
        data_ = grown;
        size_ = n;
    } else {
        // A failed realloc leaves the old block valid, so a separate malloc is tried and the kept
        // bytes are copied before the old block is freed.
        auto* fresh = static_cast<uint8_t*>(std::malloc(n));
        if (fresh) std::memcpy(fresh, data_, std::min(size_, n));
        std::free(data_);
        data_ = fresh;
        size_ = fresh ? n : 0;
    }
    fill_ = std::min(fill_, size_);
}

void ByteBuffer::grow(uint32_t minimum) {
    if (size_ < minimum) setSize(minimum);
}

void ByteBuffer::setSizeFilled(uint32_t n, uint8_t fill, bool whole) {
    const uint32_t old = size_;
    setSize(n);
    if (!data_) return;
    if (whole)
        std::memset(data_, fill, size_);
    else if (size_ > old)
        std::memset(data_ + old, fill, size_ - old);
}

int32_t ByteBuffer::setFillSize(uint32_t n) {
    if (n > size_) return 0;
    fill_ = n;
    return 1;
}

int32_t ByteBuffer::put(const void* bytes, uint32_t length) {
    if (!bytes) return 0;
    // Keeps the 32-bit sum fill_ + length from wrapping in the tests below.
    if (length > UINT32_MAX - fill_) return 0;
    if (fill_ + length > size_) {
        // A full buffer of 10 bytes taking 5 more with the default step becomes 10 + 5 + 4096 =
        // 4111 bytes, so small appends that follow need no new allocation. The sums are 64-bit so
        // that the cap at UINT32_MAX can work.
        const uint64_t wanted = std::max<uint64_t>(uint64_t(fill_) + length, uint64_t(size_) + length + growStep_);
        setSize(uint32_t(std::min<uint64_t>(wanted, UINT32_MAX)));
        if (fill_ + length > size_) return 0;
    }
    // With length 0 the block may still be null, so memcpy is skipped.
    if (length) std::memcpy(data_ + fill_, bytes, length);
    fill_ += length;
    return 1;
}

int32_t ByteBuffer::put(const char* text) { return text ? put(text, uint32_t(std::strlen(text))) : 0; }

int32_t ByteBuffer::put(const String& text) { return put(text.text(), uint32_t(text.length()) + 1); }

int32_t ByteBuffer::put(uint8_t byte) {
    if (fill_ >= size_) setSize(size_ + growStep_);
    if (fill_ >= size_) return 0;
    data_[fill_++] = byte;
    return 1;
}

bool ByteBuffer::insertFront(uint32_t count, bool zero) {
    if (count == 0) return true;
    if (count > UINT32_MAX - size_) return false;
    const uint32_t old = size_;
    setSize(old + count);
    if (size_ != old + count) return false;
    // The two ranges overlap when count is below the old size, hence memmove. With size 8, fill 5
    // and count 3, the size becomes 11 and the fill 8.
    std::memmove(data_ + count, data_, old);
    if (zero) std::memset(data_, 0, count);
    fill_ = std::min(fill_ + count, size_);
    return true;
}

int32_t ByteBuffer::prepend(const char* text) {
    const size_t n = text ? std::strlen(text) : 0;
    if (n == 0 || !insertFront(uint32_t(n), false)) return 0;
    std::memcpy(data_, text, n);
    return 1;
}

int32_t ByteBuffer::prepend(uint8_t byte) {
    if (!insertFront(1, false)) return 0;
    data_[0] = byte;
    return 1;
}

void ByteBuffer::fill(uint8_t byte) {
    if (data_) std::memset(data_, byte, size_);
}

void ByteBuffer::fillTail(uint8_t byte) {
    if (data_ && fill_ < size_) std::memset(data_ + fill_, byte, size_ - fill_);
}

int32_t ByteBuffer::copyWithin(uint32_t source, uint32_t destination, uint32_t count) {
    // Summed in 64 bits: source 0xFFFFFFFF with count 2 would otherwise wrap to 1 and pass.
    if (count == 0 || uint64_t(source) + count > size_) return 0;
    if (uint64_t(destination) + count > UINT32_MAX) return 0;
    grow(destination + count);
    if (destination + count > size_) return 0;
    std::memmove(data_ + destination, data_ + source, count);
    return 1;
}

uint8_t* ByteBuffer::byteAt(uint32_t index) const {
    static uint8_t dummy;
    if (index < size_) return data_ + index;
    // Reset on each out-of-range call, so a byte written through an earlier pointer is not read
    // back.
    dummy = 0;
    return &dummy;
}

uint8_t* ByteBuffer::take() {
    uint8_t* d = data_;
    data_ = nullptr;
    size_ = fill_ = 0;
    return d;
}

bool ByteBuffer::equals(const ByteBuffer& other) const {
    if (&other == this) return true;
    // Whole blocks are compared and the fill mark plays no part; the test for size 0 keeps null
    // pointers out of memcmp.
    return size_ == other.size_ && (size_ == 0 || std::memcmp(data_, other.data_, size_) == 0);
}

}  // namespace Korvandel
