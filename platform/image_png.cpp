#include "platform/image_codecs.h"

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <vector>

#include "platform/image_file.h"

namespace plat::image {
namespace {

struct Reader {
    const uint8_t* bytes;
    size_t size;
    size_t at = 0;
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    Reader* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (count > r->size - r->at) png_error(png, "truncated");
    std::memcpy(out, r->bytes + r->at, count);
    r->at += count;
}

// Failures end the decode silently: the caller only learns that there is no picture.
[[noreturn]] void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet(png_structp, png_const_charp) {}

// Everything that must survive a longjmp out of libpng lives outside the frame that calls setjmp.
struct Decode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    ~Decode() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
};

// Reads the picture as 8-bit RGBA rows; false on any failure.
bool read(Decode& d, Reader& reader, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(d.png))) return false;
    png_set_read_fn(d.png, &reader, readBytes);
    png_set_user_limits(d.png, kMaxImageSide, kMaxImageSide);
    png_read_info(d.png, d.info);
    width = png_get_image_width(d.png, d.info);
    height = png_get_image_height(d.png, d.info);
    const int colorType = png_get_color_type(d.png, d.info);
    png_set_expand(d.png);  // palettes, low bit depths and tRNS
    png_set_strip_16(d.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
    png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != size_t(width) * 4) return false;
    d.rgba.resize(size_t(width) * size_t(height) * 4);
    d.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) d.rows[y] = d.rgba.data() + size_t(y) * width * 4;
    png_read_image(d.png, d.rows.data());
    png_read_end(d.png, nullptr);
    return true;
}

}  // namespace

bool isPng(const uint8_t* bytes, size_t size) { return size >= 8 && png_sig_cmp(bytes, 0, 8) == 0; }

std::unique_ptr<Port> decodePng(const uint8_t* bytes, size_t size) {
    Decode d;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, quiet);
    if (d.png == nullptr) return nullptr;
    d.info = png_create_info_struct(d.png);
    if (d.info == nullptr) return nullptr;
    Reader reader{bytes, size};
    png_uint_32 width = 0, height = 0;
    if (!read(d, reader, width, height) || width == 0 || height == 0) return nullptr;

    auto port = std::make_unique<Port>(int32_t(width), int32_t(height));
    uint8_t* out = port->pixels();
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i) {
        const uint8_t* p = d.rgba.data() + i * 4;
        // Flattened over white: what shows through a partly transparent pixel is the white behind it.
        for (int k = 0; k < 3; ++k) out[i * 4 + k] = overWhite(p[k], p[3]);
        out[i * 4 + 3] = 0xFF;
    }
    return port;
}

}  // namespace plat::image
