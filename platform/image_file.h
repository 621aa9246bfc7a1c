// Image files: PNG, JPEG and BMP pictures decoded into ports, and ports written as PNG snapshots.
//
// The format is recognised from the bytes, not from a file name. A decoded picture is opaque: PNG
// transparency is flattened over white at load, so a copy that leaves out white drops it. Supported: PNG of
// every colour type and depth (16-bit components keep their high byte), baseline and progressive JPEG in grey,
// RGB or YCbCr, and uncompressed BMP of 24 and 32 bits (and 32 bits with bit-field masks) stored bottom-up or
// top-down. Any thread; the ports made belong to the caller.
#pragma once

#include "platform/port.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// The largest side a decoded picture may have; larger ones are refused rather than allocated.
constexpr int32_t kMaxImageSide = 16384;

// A port holding the picture, or null for bytes that are no readable picture.
std::unique_ptr<Port> decodeImage(const uint8_t* bytes, size_t size);
std::unique_ptr<Port> readImageFile(const std::string& path);

// Writes the port's pixels as an 8-bit RGB PNG (through a temporary file, so a failed write leaves no partial
// file); false when it cannot be written.
bool writePng(const Port& port, const std::string& path);
// The same PNG as bytes; empty on failure.
std::vector<uint8_t> encodePng(const Port& port);

}  // namespace plat
