/*
 * Turns the bytes of an uncompressed 24- or 32-bit BMP into an opaque port. decodeBmp first checks
 * the header, so that the pixel reads stay inside the buffer, then settles a mask per component,
 * and only then allocates the port and fills it row by row. In 32-bit pixels field scales each
 * masked component to a byte. A header that fails a check answers null before a port exists.
 */
#include "platform/image_codecs.h"

#include <bit>

#include "platform/image_file.h"

namespace plat::image {
namespace {

// Built byte by byte, so unaligned addresses and the host's byte order do not matter.
uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;

// One component of a pixel word under a bit-field mask, scaled to 0..255 (0 for an empty mask).
uint8_t field(uint32_t word, uint32_t mask) {
    // Must come first: countr_zero(0) is 32, and shifting a 32-bit word that far is undefined.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask >> shift);
    const uint32_t value = (word & mask) >> shift, top = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1);
    // Rounds to nearest: mask 0x7C00 gives top 31, so value 16 becomes (4080 + 15) / 31 = 132. The
    // product needs 64 bits once a mask is wider than 24 bits.
    return uint8_t((uint64_t(value) * 255 + top / 2) / top);
}

}  // namespace

bool isBmp(const uint8_t* bytes, size_t size) { return size >= 2 && bytes[0] == 'B' && bytes[1] == 'M'; }

std::unique_ptr<Port> decodeBmp(const uint8_t* bytes, size_t size) {
    if (size < kFileHeaderBytes + 40) return nullptr;
    const uint32_t dataOffset = le32(bytes + 10);
    const uint8_t* info = bytes + kFileHeaderBytes;
    const uint32_t infoBytes = le32(info);
    if (infoBytes < 40 || infoBytes > size - kFileHeaderBytes) return nullptr;
    const int32_t width = int32_t(le32(info + 4));
    const int32_t rawHeight = int32_t(le32(info + 8));
    const uint32_t bitsPerPixel = le16(info + 14), compression = le32(info + 16);
    // INT32_MIN is refused because negating it below would overflow.
    if (le16(info + 12) != 1 || width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return nullptr;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (width > kMaxImageSide || height > kMaxImageSide) return nullptr;
    if (bitsPerPixel != 24 && bitsPerPixel != 32) return nullptr;

    // Component masks: fixed for plain pixels, from the header (or just after a short one) for bit fields.
    uint32_t red = 0x00FF0000, green = 0x0000FF00, blue = 0x000000FF, alpha = 0;
    if (compression == kBitFields || compression == kAlphaBitFields) {
        if (bitsPerPixel != 32) return nullptr;
        const uint32_t masks = compression == kAlphaBitFields ? 4 : 3;
        const uint8_t* m = info + 40;
        if (size < kFileHeaderBytes + 40 + masks * 4) return nullptr;
        red = le32(m), green = le32(m + 4), blue = le32(m + 8);
        alpha = (infoBytes >= 56 || compression == kAlphaBitFields) ? le32(m + 12) : 0;
    } else if (compression != kRgb) {
        return nullptr;
    }

    // Stored rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes, so the
    // stride is 12.
    const size_t stride = (size_t(width) * bitsPerPixel / 8 + 3) & ~size_t(3);
    // The offset is compared first, so the subtraction cannot wrap.
    if (dataOffset > size || stride * size_t(height) > size - dataOffset) return nullptr;
    auto port = std::make_unique<Port>(width, height);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = bytes + dataOffset + stride * size_t(topDown ? y : height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* out = pixelAt(*port, x, y);
            uint8_t r, g, b, a = 0xFF;
            if (bitsPerPixel == 24) {
                b = row[x * 3], g = row[x * 3 + 1], r = row[x * 3 + 2];
            } else {
                const uint32_t word = le32(row + x * 4);
                r = field(word, red), g = field(word, green), b = field(word, blue);
                // Without an alpha mask the pixel stays opaque, whatever its remaining bits hold.
                if (alpha != 0) a = field(word, alpha);
            }
            // As with every picture, what is transparent shows white.
            out[0] = overWhite(r, a), out[1] = overWhite(g, a), out[2] = overWhite(b, a);
            out[3] = 0xFF;
        }
    }
    return port;
}

}  // namespace plat::image
