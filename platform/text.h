// Text: Mac OS Roman bytes drawn with the fonts of the system's font families, measured with the same glyphs.
//
// A port's text settings choose the font: textFont (a family number from fontFamilyNumber), textSize (pixels;
// 0 takes the family's standard size of 12) and textFace (the bold bit is drawn, other style bits are kept but
// not drawn). Glyphs are anti-aliased; "ink" is every pixel a glyph touches. The families and their fonts:
//   0 the system font, 1 "Lucida Grand", 3 "Symbol": a sans face; 2 "Andale Mono": a mono face.
//
// Sequence: set the port's text settings -> fontMetrics / textWidth -> move the pen to the baseline's start ->
// drawText. Main thread only. A font file that cannot be read draws and measures nothing (width 0).
#pragma once

#include "platform/port.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

enum : int16_t {
    kTextFaceBold = 1,
};

// The family of a font name (the name without a length byte); 0, the system font, for a name it does not know.
int16_t fontFamilyNumber(std::string_view name);

// The font file a family draws with; bold is drawn by thickening its outlines.
std::string fontFilePath(int16_t family);

struct FontMetrics {
    int16_t ascent = 0;   // pixels above the baseline
    int16_t descent = 0;  // pixels below it
    int16_t widMax = 0;   // the widest character's advance
    int16_t leading = 0;  // extra space between lines

    bool operator==(const FontMetrics&) const = default;
};

// The metrics of the font the settings choose.
FontMetrics fontMetrics(const DrawingState& settings);

// The advance of the text in pixels.
int32_t textWidth(const DrawingState& settings, std::string_view text);
// The same for Unicode text: the symbols (marks, arrows, key signs) that Mac OS Roman lacks.
int32_t textWidth(const DrawingState& settings, std::u32string_view text);

// Draws the text from the pen's location on its baseline in the port's text mode, foreground colour (ink) and
// background colour (the character cells, in copy mode), clipped like every other drawing call; the pen moves
// by the text's width.
void drawText(Port& port, std::string_view text);
void drawText(Port& port, std::u32string_view text);

}  // namespace plat
