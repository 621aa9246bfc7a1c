/*
 * Copies runs of samples and allocates the channel blocks that CBuffer2D owns. A block is a
 * pointer table from new[] with one calloc area per channel, so deleteBuffer2D frees each area and
 * then the table, and needs the channel count the block was made with. The templates are defined
 * here, so other sources can link only the float versions instantiated at the end.
 */
#include "pluginlib/standardLib/BufferFunctions.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace standardLib {

// memcpy needs areas that do not overlap; move is for those that may. The test also keeps a
// negative n from becoming a huge size_t.
template <typename T>
void copyReal(const T* source, T* destination, int32_t n) {
    if (n > 0) std::memcpy(destination, source, static_cast<size_t>(n) * sizeof(T));
}

template <typename T>
void move(const T* source, T* destination, int32_t n) {
    if (n > 0) std::memmove(destination, source, static_cast<size_t>(n) * sizeof(T));
}

template <typename T>
void copyWithOffset(int32_t channels, T* const* source, int32_t sourceOffset, T* const* destination,
                    int32_t destinationOffset, int32_t n) {
    for (int32_t c = 0; c < channels; ++c) copyReal(source[c] + sourceOffset, destination[c] + destinationOffset, n);
}

template <typename T>
void moveWithOffset(int32_t channels, T* const* source, int32_t sourceOffset, T* const* destination,
                    int32_t destinationOffset, int32_t n) {
    for (int32_t c = 0; c < channels; ++c) move(source[c] + sourceOffset, destination[c] + destinationOffset, n);
}

template <typename T>
void newBuffer2D(T**& buffer, int32_t channels, int32_t frames) {
    // An earlier block is not freed here, so the caller releases it first, as CBuffer2D::resize
    // does.
    buffer = nullptr;
    if (channels <= 0 || frames < 0) return;
    // The () nulls the table, so a failure at the third of six channels can still free all six
    // entries: free ignores null.
    T** pointers = new (std::nothrow) T*[static_cast<size_t>(channels)]();
    if (pointers == nullptr) return;
    // calloc: a large zero-filled block comes as fresh pages, which cost nothing until they are used (a
    // one-second delay line of every channel that an algorithm may never switch on).
    static_assert(std::is_trivial_v<T>);
    for (int32_t c = 0; c < channels; ++c) {
        // At least one sample is requested, since calloc may answer null for a size of zero, which
        // would look like a failure.
        pointers[c] = static_cast<T*>(std::calloc(frames > 0 ? static_cast<size_t>(frames) : 1, sizeof(T)));
        if (pointers[c] == nullptr) {
            deleteBuffer2D(pointers, channels);
            return;
        }
    }
    buffer = pointers;
}

template <typename T>
void deleteBuffer2D(T**& buffer, int32_t channels) {
    if (buffer == nullptr) return;
    for (int32_t c = 0; c < channels; ++c) std::free(buffer[c]);
    delete[] buffer;
    buffer = nullptr;
}

template void copyReal<float>(const float*, float*, int32_t);
template void move<float>(const float*, float*, int32_t);
template void copyWithOffset<float>(int32_t, float* const*, int32_t, float* const*, int32_t, int32_t);
template void moveWithOffset<float>(int32_t, float* const*, int32_t, float* const*, int32_t, int32_t);
template void newBuffer2D<float>(float**&, int32_t, int32_t);
template void deleteBuffer2D<float>(float**&, int32_t);

}  // namespace standardLib
