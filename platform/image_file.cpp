/*
 * Joins the format decoders to memory and files, and writes ports out as PNG. Reading a file loads
 * it whole and hands the bytes to decodeImage, which picks a decoder by signature. In the other
 * direction encodePng builds the complete PNG in memory, and writePng touches the disk only once
 * that has succeeded. An empty vector is the failure signal between those two.
 */
#include "platform/image_file.h"

#include "platform/image_codecs.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <png.h>

namespace plat {

std::unique_ptr<Port> decodeImage(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr) return nullptr;
    if (image::isPng(bytes, size)) return image::decodePng(bytes, size);
    if (image::isJpeg(bytes, size)) return image::decodeJpeg(bytes, size);
    if (image::isBmp(bytes, size)) return image::decodeBmp(bytes, size);
    return nullptr;
}

std::unique_ptr<Port> readImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return nullptr;
    return decodeImage(bytes.data(), bytes.size());
}

std::vector<uint8_t> encodePng(const Port& port) {
    if (port.width() <= 0 || port.height() <= 0) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(port.width());
    image.height = png_uint_32(port.height());
    // Opaque pixels: written without the alpha channel.
    std::vector<uint8_t> rgb(size_t(port.width()) * size_t(port.height()) * 3);
    for (size_t i = 0, n = size_t(port.width()) * size_t(port.height()); i < n; ++i)
        for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = port.pixels()[i * Port::kBytesPerPixel + k];
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size; the second call writes the bytes. A row
    // stride of 0 means tightly packed rows, as rgb is laid out.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

bool writePng(const Port& port, const std::string& path) {
    const std::vector<uint8_t> bytes = encodePng(port);
    if (bytes.empty()) return false;
    // Placed beside the target, so the rename stays within one directory.
    const std::string temporary = path + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closed before the test below: closing flushes the buffered bytes, and a full disk may
        // show only then.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace plat
