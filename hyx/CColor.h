// The toolkit's colour: red, green, blue and a fourth byte that is stored and copied but never drawn.
#pragma once

#include "platform/port.h"

struct CColor {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    unsigned char alpha = 0;  // the fourth byte

    bool operator==(const CColor&) const = default;
};

// The platform's 16-bit colour: each component times 257 (0..255 becomes 0..65535).
void CColor2RGBColor(const CColor& color, plat::RGBColor& out);

// kTransparentCColor is what CBitmap leaves out when it draws transparently; it has kWhiteCColor's bytes.
extern const CColor kTransparentCColor;
extern const CColor kWhiteCColor;
extern const CColor kGreyCColor;
extern const CColor kRedCColor;
extern const CColor kBlackCColor;
