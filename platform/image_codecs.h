// The decoders behind image_file.h, one per format; each answers null for bytes it cannot read.
#pragma once

#include "platform/port.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat::image {

bool isPng(const uint8_t* bytes, size_t size);
bool isJpeg(const uint8_t* bytes, size_t size);
bool isBmp(const uint8_t* bytes, size_t size);

std::unique_ptr<Port> decodePng(const uint8_t* bytes, size_t size);
std::unique_ptr<Port> decodeJpeg(const uint8_t* bytes, size_t size);
std::unique_ptr<Port> decodeBmp(const uint8_t* bytes, size_t size);

// A component of a partly transparent pixel as it shows over white.
inline uint8_t overWhite(unsigned component, unsigned alpha) {
    return uint8_t((component * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Pixel (h, v) of a port made by a decoder.
inline uint8_t* pixelAt(Port& port, int32_t h, int32_t v) {
    return port.pixels() + (size_t(v) * size_t(port.width()) + size_t(h)) * Port::kBytesPerPixel;
}

}  // namespace plat::image
