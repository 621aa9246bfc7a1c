// Small helpers of the framework's editors, in namespace PluginLib: colours and font sizes as control
// descriptions write them, and numbers as text without the locale (a number field reads "3,5" as 3.5 and
// writes a point whatever the user's locale says).
#pragma once

#include <cstddef>

#include "hyx/CColor.h"
#include "hyx/CFont.h"

namespace PluginLib {

// "red,green,blue,fourth": four integers, each cut to a byte (300 gives 44, -1 gives 255). Numbers the text
// does not hold (fewer than four, or none) are 0; a null text is all 0.
CColor rgbString2CColor(const char* text);
// The fallback for an empty or null text, otherwise rgbString2CColor(text).
CColor chooseColor(const char* text, CColor fallback);
// The first font number whose standard size is `size`; 5 when none has it (12 gives 0, 9 gives 5).
CFont getFontOfSize(int size);

// The number at the start of `text` as "%f" reads it (leading blanks, a sign, digits with "," or "." as the
// decimal point, an exponent), without the locale. False, and `number` untouched, when the text holds none.
bool readNumber(const char* text, float& number);
// `value` with `decimals` digits after a point, at least `width` characters (blanks in front), as "%*.*f"
// writes it in the C locale; cut to fit `size` bytes with its terminator.
void writeNumber(float value, int width, int decimals, char* text, size_t size);

}  // namespace PluginLib
