// ByteBuffer: a growable block of bytes from the C allocator with a fill mark (bytes in use, never above the
// size). Appends grow the block by what they need plus the grow step. One thread at a time.
#pragma once

#include <cstdint>

namespace Korvandel {

class String;

class ByteBuffer {
public:
    static constexpr uint32_t kDefaultGrowStep = 4096;

    ByteBuffer() = default;
    explicit ByteBuffer(uint32_t size);  // contents undefined; size 0 when allocation fails
    ByteBuffer(uint32_t size, uint8_t fill);
    ByteBuffer(const void* bytes, uint32_t size);
    ByteBuffer(const ByteBuffer& other);  // also takes the other's grow step
    ByteBuffer& operator=(const ByteBuffer& other);
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;  // takes data, size and fill; the other is left empty
    ~ByteBuffer();

    uint8_t* data() const { return data_; }
    uint32_t size() const { return size_; }
    uint32_t fillSize() const { return fill_; }
    uint32_t growStep() const { return growStep_; }
    void setGrowStep(uint32_t step) { growStep_ = step; }

    // Reallocates to n bytes (the contents up to min(old, n) kept); when memory runs out the buffer ends up
    // empty. A fill size above n becomes n.
    void setSize(uint32_t n);
    void grow(uint32_t minimum);  // setSize only when the size is smaller
    // setSize, then fills every byte (whole) or only the bytes added behind the old size.
    void setSizeFilled(uint32_t n, uint8_t fill, bool whole);
    int32_t setFillSize(uint32_t n);  // 0 when n exceeds the size
    void resetFill() { fill_ = 0; }

    // Appends at the fill mark. 1, or 0 for a null pointer or when memory runs out.
    int32_t put(const void* bytes, uint32_t length);
    int32_t put(const char* text);    // the characters without the terminator
    int32_t put(const String& text);  // the characters with the terminator (a null text: one 0 byte)
    int32_t put(uint8_t byte);        // 0 when the buffer cannot grow

    // Moves the whole block up by count bytes (optionally zeroing the front) and raises the fill size; false
    // and nothing changes when the block cannot grow.
    bool insertFront(uint32_t count, bool zero);
    int32_t prepend(const char* text);  // 0 for an empty text or when the block cannot grow
    int32_t prepend(uint8_t byte);

    void fill(uint8_t byte);      // every byte of the block
    void fillTail(uint8_t byte);  // the bytes from the fill mark to the end of the block
    // Copies count bytes inside the block (overlap allowed), growing it to destination + count when needed.
    // 0 when count is 0, the source range passes the size or the block cannot grow.
    int32_t copyWithin(uint32_t source, uint32_t destination, uint32_t count);
    // The byte at index, or a module-wide dummy byte reading 0 for an index not below the size.
    uint8_t* byteAt(uint32_t index) const;

    uint8_t* take();  // hands the block to the caller (free()) and leaves the buffer empty
    bool equals(const ByteBuffer& other) const;

private:
    uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t fill_ = 0;
    uint32_t growStep_ = kDefaultGrowStep;
};

}  // namespace Korvandel
