// Fonts of the toolkit: a font number 0..7 that picks a family name and a standard size from two tables (a
// number above 7 counts as 0), text-face style bits and horizontal alignment. Text inside the toolkit is
// single-byte Mac OS Roman.
#pragma once

// Font numbers 0..7.
using CFont = unsigned char;
constexpr CFont kNumFonts = 8;

// The family names, each a length byte followed by its characters.
extern const unsigned char* const macXfontNames[kNumFonts];
// The standard size of each font in points (pixels).
extern const long standardFontSize[kNumFonts];

// The platform's font family (platform/text.h) of a font's name; a number above 7 counts as 0.
short fontFamilyOf(CFont font);

// Text-face style bits, passed through unchanged; 0 is plain.
using CTxtFace = unsigned char;
enum : CTxtFace {
    kPlainFace = 0,
    kBoldFace = 1,
    kItalicFace = 2,
    kUnderlineFace = 4,
};

enum CHoriTxtAlign : unsigned char {
    kLeftAlign = 0,
    kCenterAlign = 1,
    kRightAlign = 2,
};
