// Atomic counter operations on a signed 32-bit integer: each one read-modify-write with full barriers. They
// are the only way FObject's reference count changes.
#pragma once

#include <atomic>
#include <cstdint>

namespace Korvandel {

// The value before adding 1.
inline int32_t atomicIncrement(int32_t* value) { return std::atomic_ref<int32_t>(*value).fetch_add(1); }

// The value before subtracting 1.
inline int32_t atomicDecrement(int32_t* value) { return std::atomic_ref<int32_t>(*value).fetch_sub(1); }

// The value before adding the amount.
inline int32_t atomicAdd(int32_t* value, int32_t amount) { return std::atomic_ref<int32_t>(*value).fetch_add(amount); }

// True when the value equalled `expected` and was replaced by `desired`.
inline bool atomicCompareAndSwap(int32_t* value, int32_t expected, int32_t desired) {
    return std::atomic_ref<int32_t>(*value).compare_exchange_strong(expected, desired);
}

}  // namespace Korvandel
