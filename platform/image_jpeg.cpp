/*
 * Decodes a JPEG held in memory into a port through libjpeg, whose errors come back as a longjmp.
 * decodeJpeg owns the Decode object and sets up its error manager, then read does the libjpeg work
 * under setjmp and leaves the pixels in rgb. Whichever way read ends, the destructor of Decode
 * releases the decompressor.
 */
#include "platform/image_codecs.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

#include "platform/image_file.h"

namespace plat::image {
namespace {

struct ErrorExit {
    // Keep this member first: fail casts the manager's address back to the whole ErrorExit.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so this jumps back into read.
void fail(j_common_ptr info) { longjmp(reinterpret_cast<ErrorExit*>(info->err)->jump, 1); }
void quiet(j_common_ptr) {}

// Everything that must survive a longjmp out of libjpeg lives outside the frame that calls setjmp.
struct Decode {
    jpeg_decompress_struct info{};
    ErrorExit error{};
    // Set only after creation has returned, so an error during creation does not lead to a
    // destroy.
    bool created = false;
    std::vector<uint8_t> rgb;
    ~Decode() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

// Keep locals with destructors out of this function, since a longjmp would skip them.
bool read(Decode& d, const uint8_t* bytes, size_t size) {
    if (setjmp(d.error.jump)) return false;
    jpeg_create_decompress(&d.info);
    d.created = true;
    jpeg_mem_src(&d.info, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
    if (d.info.image_width == 0 || d.info.image_height == 0 || d.info.image_width > kMaxImageSide ||
        d.info.image_height > kMaxImageSide)
        return false;
    // libjpeg has no conversion from these two colour spaces to RGB.
    if (d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK) return false;
    d.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.info);
    if (d.info.output_components != 3) return false;
    const size_t stride = size_t(d.info.output_width) * 3;
    d.rgb.resize(stride * d.info.output_height);
    while (d.info.output_scanline < d.info.output_height) {
        // jpeg_read_scanlines advances output_scanline, which therefore serves as both row index
        // and loop counter.
        JSAMPROW row = d.rgb.data() + stride * d.info.output_scanline;
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

}  // namespace

bool isJpeg(const uint8_t* bytes, size_t size) {
    return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::unique_ptr<Port> decodeJpeg(const uint8_t* bytes, size_t size) {
    Decode d;
    // The error manager must be in place before read creates the decompressor, which may already
    // report an error.
    d.info.err = jpeg_std_error(&d.error.manager);
    d.error.manager.error_exit = fail;
    d.error.manager.output_message = quiet;
    if (!read(d, bytes, size)) return nullptr;
    const int32_t width = int32_t(d.info.output_width), height = int32_t(d.info.output_height);
    auto port = std::make_unique<Port>(width, height);
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
        for (int k = 0; k < 3; ++k) port->pixels()[i * 4 + k] = d.rgb[i * 3 + k];
    return port;
}

}  // namespace plat::image
