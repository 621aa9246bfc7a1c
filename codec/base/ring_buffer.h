// CmTRingBuffer: a ring of samples, the decoder's output queue.
//
// Empty when the read position equals the write position; the producer stops one sample short of the read
// position, so a ring of capacity n queues at most n - 1 samples. Only a ring whose resizable flag is set may
// change its capacity. One thread at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>

namespace Korvandel {

template <class T>
class CmTRingBuffer {
public:
    CmTRingBuffer() = default;
    CmTRingBuffer(const CmTRingBuffer&) = delete;
    CmTRingBuffer& operator=(const CmTRingBuffer&) = delete;
    // Frees the samples whether or not the ring is resizable.
    virtual ~CmTRingBuffer() { delete[] data_; }

    void setResizable(bool resizable) { resizable_ = resizable; }
    bool resizable() const { return resizable_; }

    // Discards what is queued and makes room for n samples (none for n <= 0); 0 when the ring is not resizable
    // or memory runs out (then the ring is left empty, with no samples).
    int32_t setCapacity(int32_t n) {
        if (!resizable_) return 0;
        delete[] data_;
        data_ = nullptr;
        capacity_ = read_ = write_ = 0;
        if (n > 0) {
            data_ = new (std::nothrow) T[size_t(n)];
            if (!data_) return 0;
            capacity_ = n;
        }
        return 1;
    }

    // Makes the ring hold at least `total` queued samples, keeping those queued in their order. 1 when it
    // already does or was enlarged; 0 when the ring is not resizable or memory runs out (nothing lost).
    int32_t reserve(int32_t total) {
        if (total <= 0 || total < capacity_) return 1;
        if (!resizable_) return 0;
        T* fresh = new (std::nothrow) T[size_t(total) + 1];
        if (!fresh) return 0;
        const int32_t n = take(fresh, queued());
        delete[] data_;
        data_ = fresh;
        capacity_ = total + 1;
        read_ = 0;
        write_ = n;
        return 1;
    }

    int32_t capacity() const { return capacity_; }
    int32_t readPosition() const { return read_; }
    int32_t writePosition() const { return write_; }
    int32_t queued() const { return write_ - read_ + (read_ > write_ ? capacity_ : 0); }
    int32_t space() const { return capacity_ > 0 ? capacity_ - 1 - queued() : 0; }

    // Queues up to n samples; the number queued.
    int32_t put(const T* samples, int32_t n) {
        n = std::clamp(n, 0, space());
        // In at most two runs: up to the end of the block, then from its start.
        const int32_t first = std::min(n, capacity_ - write_);
        std::copy(samples, samples + first, data_ + write_);
        std::copy(samples + first, samples + n, data_);
        write_ = n - first > 0 ? n - first : (write_ + first == capacity_ ? 0 : write_ + first);
        return n;
    }

    // Takes up to n samples in their order; the number taken.
    int32_t take(T* samples, int32_t n) {
        n = std::clamp(n, 0, queued());
        const int32_t first = std::min(n, capacity_ - read_);
        std::copy(data_ + read_, data_ + read_ + first, samples);
        std::copy(data_, data_ + (n - first), samples + first);
        read_ = n - first > 0 ? n - first : (read_ + first == capacity_ ? 0 : read_ + first);
        return n;
    }

private:
    T* data_ = nullptr;
    int32_t capacity_ = 0;
    int32_t write_ = 0;
    int32_t read_ = 0;
    bool resizable_ = false;
};

}  // namespace Korvandel
