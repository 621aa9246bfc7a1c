/*
 * Defines the shared colours and widens colour bytes to 16 bits.
 */
#include "hyx/CColor.h"

const CColor kTransparentCColor = {255, 255, 255, 0};
const CColor kWhiteCColor = {255, 255, 255, 0};
const CColor kGreyCColor = {127, 127, 127, 0};
const CColor kRedCColor = {255, 0, 0, 0};
const CColor kBlackCColor = {0, 0, 0, 0};

void CColor2RGBColor(const CColor& color, plat::RGBColor& out) {
    // Multiplying by 257 repeats the byte in both halves: 127 (0x7F) becomes 32639 (0x7F7F).
    out.red = uint16_t(color.red * 257);
    out.green = uint16_t(color.green * 257);
    out.blue = uint16_t(color.blue * 257);
}
