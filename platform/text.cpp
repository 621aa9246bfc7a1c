/*
 * Turns characters into pixels through FreeType: a port's settings resolve to a Font, each
 * character becomes a cached Glyph, and drawCharacters blends that glyph's coverage into the
 * port's pixels. Measuring and drawing add up the same rounded advances from the same cache, so
 * the width textWidth gives is the distance drawText moves the pen. Byte text is translated from
 * Mac OS Roman on the way; Unicode text goes straight in. Open faces and finished glyphs are
 * shared state in the one Fonts object, without a lock.
 */
#include "platform/text.h"

#include "platform/mac_roman.h"
#include "platform/raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace plat {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr int16_t kStandardSize = 12;
constexpr int16_t kLargestSize = 512;  // sizes above are drawn at this one

enum : int16_t { kSystemFamily = 0, kLucidaGrandFamily = 1, kAndaleMonoFamily = 2, kSymbolFamily = 3 };

// Left at its defaults it stands for a glyph that could not be made: it has no ink and does not
// move the pen.
struct Glyph {
    int32_t advance = 0;
    int32_t left = 0;  // ink's offset from the pen
    int32_t top = 0;   // ink's first row above the baseline
    int32_t width = 0;
    int32_t rows = 0;
    std::vector<uint8_t> coverage;  // rows x width, 0..255
};

// The font library with its open faces and the glyphs drawn so far; lives as long as the process.
class Fonts {
public:
    static Fonts& instance() {
        static Fonts fonts;
        return fonts;
    }

    // The face of a file at a pixel size, or null when the file cannot be read.
    FT_Face face(const std::string& path, int32_t size) {
        if (m_library == nullptr) return nullptr;
        auto it = m_faces.find(path);
        if (it == m_faces.end()) {
            FT_Face f = nullptr;
            // A failed open is stored as null too, so an unreadable file is tried once and not
            // again while the process lives.
            if (FT_New_Face(m_library, path.c_str(), 0, &f) != 0) f = nullptr;
            it = m_faces.emplace(path, f).first;
        }
        FT_Face f = it->second;
        if (f == nullptr) return nullptr;
        // One face serves all sizes of its file, so the size is set again whenever the last
        // request was for another. What a caller reads from the face holds only until the next
        // request for that file.
        if (f->size->metrics.y_ppem != size && FT_Set_Pixel_Sizes(f, 0, FT_UInt(size)) != 0) return nullptr;
        return f;
    }

    // Renders a glyph on its first request and answers from the cache afterwards. The reference
    // stays valid while other glyphs are added, because map nodes do not move.
    const Glyph& glyph(const std::string& path, int32_t size, bool bold, char32_t c) {
        auto key = std::make_tuple(path, size, bold, c);
        auto it = m_glyphs.find(key);
        if (it != m_glyphs.end()) return it->second;
        // Entered before loading, so a character that fails stays cached as an empty glyph and is
        // not tried again.
        Glyph& g = m_glyphs[key];
        FT_Face f = face(path, size);
        if (f == nullptr || FT_Load_Char(f, FT_ULong(c), FT_LOAD_DEFAULT) != 0) return g;
        // Must come before rendering to work on the outline. It also widens the advance, which is
        // therefore read afterwards.
        if (bold) FT_GlyphSlot_Embolden(f->glyph);
        if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
        const FT_GlyphSlot slot = f->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        // FreeType counts in 1/64 pixel, and adding 32 rounds to the nearest pixel: 480 (7.5
        // pixels) gives 512 >> 6 = 8.
        g.advance = int32_t((slot->advance.x + 32) >> 6);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int32_t(bm.width);
        g.rows = int32_t(bm.rows);
        g.coverage.resize(size_t(g.width) * size_t(g.rows));
        // Row by row, because FreeType may pad its rows (pitch) while coverage is packed. The copy
        // is needed since the next load reuses the slot.
        for (int32_t y = 0; y < g.rows; ++y)
            std::copy_n(bm.buffer + ptrdiff_t(y) * bm.pitch, g.width, g.coverage.begin() + ptrdiff_t(y) * g.width);
        return g;
    }

private:
    Fonts() {
        if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
    }
    ~Fonts() {
        // Faces go first: closing the library frees its faces, and these pointers would then
        // dangle.
        for (auto& [path, f] : m_faces)
            if (f != nullptr) FT_Done_Face(f);
        if (m_library != nullptr) FT_Done_FreeType(m_library);
    }

    FT_Library m_library = nullptr;
    std::map<std::string, FT_Face> m_faces;
    std::map<std::tuple<std::string, int32_t, bool, char32_t>, Glyph> m_glyphs;
};

struct Font {
    std::string path;
    int32_t size;
    bool bold;
};

// Sizes are settled here, before they become cache keys: 0 and -3 give 12, 600 gives 512.
Font fontOf(const DrawingState& s) {
    const bool bold = (s.textFace & kTextFaceBold) != 0;
    const int32_t size = s.textSize <= 0 ? kStandardSize : std::min(s.textSize, kLargestSize);
    return {fontFilePath(s.textFont), size, bold};
}

// Mixes ink over the old value, rounded to nearest. Coverage 0 keeps dst and 255 gives ink; ink 0
// over 255 at coverage 128 gives (255 * 127 + 127) / 255 = 127.
uint8_t blend(uint8_t ink, uint8_t dst, unsigned coverage) {
    return uint8_t((ink * coverage + dst * (255 - coverage) + 127) / 255);
}

// A character of either kind of text as Unicode.
char32_t unicodeOf(char b) { return macRomanToUnicode(uint8_t(b)); }
char32_t unicodeOf(char32_t c) { return c; }

template <class Text>
int32_t widthOf(const DrawingState& settings, Text text) {
    const Font font = fontOf(settings);
    int32_t width = 0;
    for (auto b : text) width += Fonts::instance().glyph(font.path, font.size, font.bold, unicodeOf(b)).advance;
    return width;
}

template <class Text>
void drawCharacters(Port& port, Text text) {
    DrawingState& s = port.state();
    const Font font = fontOf(s);
    const FontMetrics metrics = fontMetrics(s);
    const Rect clip = s.clip.intersected(port.bounds());
    // Taken before the loop, so the exchange of foreColor in copy mode does not change the ink.
    const uint8_t ink[3] = {component8(s.foreColor.red), component8(s.foreColor.green), component8(s.foreColor.blue)};
    const bool opaque = s.textMode == kModeSourceCopy;
    const int32_t baseline = s.pen.location.v;
    // Kept in 64 bits so that a long text cannot overflow the sum; it is clamped only when it goes
    // back to the pen.
    int64_t x = s.pen.location.h;
    Rect drawn;
    for (auto b : text) {
        const Glyph& g = Fonts::instance().glyph(font.path, font.size, font.bold, unicodeOf(b));
        if (x > clip.right || x + g.advance + g.width < clip.left) {
            x += g.advance;  // far off: only the pen moves
            continue;
        }
        const int32_t h = int32_t(x);
        if (opaque) {
            static constexpr uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
            const RGBColor fore = s.foreColor;
            // fillRect paints in the foreground colour, so the back colour takes its place for
            // this one call.
            s.foreColor = s.backColor;
            const Rect cell{h, baseline - metrics.ascent, h + g.advance, baseline + metrics.descent};
            fillRect(port, cell, kSolid);
            s.foreColor = fore;
        }
        // top counts upwards while v grows downwards: with the baseline at 20 and top 9, the ink
        // starts at row 11.
        const Rect inkBox{h + g.left, baseline - g.top, h + g.left + g.width, baseline - g.top + g.rows};
        const Rect visible = inkBox.intersected(clip);
        for (int32_t v = visible.top; v < visible.bottom; ++v) {
            for (int32_t px = visible.left; px < visible.right; ++px) {
                const unsigned c = g.coverage[size_t(v - inkBox.top) * size_t(g.width) + size_t(px - inkBox.left)];
                if (c == 0) continue;
                uint8_t* p = port.pixels() + (size_t(v) * size_t(port.width()) + size_t(px)) * Port::kBytesPerPixel;
                for (int k = 0; k < 3; ++k) p[k] = blend(ink[k], p[k], c);
                p[3] = 0xFF;
            }
        }
        drawn = drawn.united(visible);
        x += g.advance;
    }
    s.pen.location.h = int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
    port.addDirty(drawn);
}

}  // namespace

int16_t fontFamilyNumber(std::string_view name) {
    if (name == "Lucida Grand") return kLucidaGrandFamily;
    if (name == "Andale Mono") return kAndaleMonoFamily;
    if (name == "Symbol") return kSymbolFamily;
    return kSystemFamily;
}

std::string fontFilePath(int16_t family) {
    return std::string(kFontFolder) + (family == kAndaleMonoFamily ? "DejaVuSansMono.ttf" : "DejaVuSans.ttf");
}

// All zeros when the font file cannot be opened. Fractions are rounded up so that ascent and
// descent cover the whole glyph height: 717/64 gives 780 >> 6 = 12.
FontMetrics fontMetrics(const DrawingState& settings) {
    const Font font = fontOf(settings);
    FT_Face f = Fonts::instance().face(font.path, font.size);
    if (f == nullptr) return {};
    const FT_Size_Metrics& m = f->size->metrics;
    FontMetrics out;
    out.ascent = int16_t((m.ascender + 63) >> 6);
    // FreeType gives the descender as a negative number below the baseline.
    out.descent = int16_t((-m.descender + 63) >> 6);
    out.widMax = int16_t((m.max_advance + 63) >> 6);
    // The parts are rounded separately and can exceed the line height: height 14 with ascent 12
    // and descent 3 would give -1, so 0 is the floor.
    out.leading = int16_t(std::max<long>(0, ((m.height + 63) >> 6) - out.ascent - out.descent));
    return out;
}

int32_t textWidth(const DrawingState& settings, std::string_view text) { return widthOf(settings, text); }
int32_t textWidth(const DrawingState& settings, std::u32string_view text) { return widthOf(settings, text); }

void drawText(Port& port, std::string_view text) { drawCharacters(port, text); }
void drawText(Port& port, std::u32string_view text) { drawCharacters(port, text); }

}  // namespace plat
