// HyxPreset: an owned copy of a plug-in chunk (a program or the whole bank). The bytes are opaque here; the
// plug-in defines their layout.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

class HyxPreset {
public:
    const uint8_t* data() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    uint8_t* data() { return bytes_.empty() ? nullptr : bytes_.data(); }
    int32_t size() const { return int32_t(bytes_.size()); }

    // n bytes, zero-filled; a negative n counts as 0.
    bool setSize(int32_t n) {
        bytes_.assign(size_t(n > 0 ? n : 0), 0);
        return true;
    }
    bool assign(const void* source, int32_t n) {
        setSize(n);
        if (n > 0 && source) std::memcpy(bytes_.data(), source, size_t(n));
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
};
