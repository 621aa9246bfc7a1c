// Buffer functions of the signal-processing library, instantiated for float samples.
#pragma once

#include <cstdint>

namespace standardLib {

template <typename T>
void copyReal(const T* source, T* destination, int32_t n);
template <typename T>
void move(const T* source, T* destination, int32_t n);  // areas may overlap
template <typename T>
void copyWithOffset(int32_t channels, T* const* source, int32_t sourceOffset, T* const* destination,
                    int32_t destinationOffset, int32_t n);
template <typename T>
void moveWithOffset(int32_t channels, T* const* source, int32_t sourceOffset, T* const* destination,
                    int32_t destinationOffset, int32_t n);
// [channels][frames], zero-filled; on a failed allocation everything is freed and buffer stays null.
template <typename T>
void newBuffer2D(T**& buffer, int32_t channels, int32_t frames);
template <typename T>
void deleteBuffer2D(T**& buffer, int32_t channels);  // a null buffer is ignored

// The smaller of two integers, b when they are equal.
inline const int32_t& calculateMin(const int32_t& a, const int32_t& b) { return a < b ? a : b; }

}  // namespace standardLib
