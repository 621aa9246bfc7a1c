/*
 * Turns a toolkit font number into a platform font family by way of two parallel tables of names
 * and standard sizes.
 */
#include "hyx/CFont.h"

#include <string_view>

#include "platform/text.h"

namespace {

const unsigned char kLucidaGrand[] = "\x0c"
                                     "Lucida Grand";
// The length byte stands in its own literal: joined to the name, the hex escape would swallow the
// A as another digit.
const unsigned char kAndaleMono[] = "\x0b"
                                    "Andale Mono";
const unsigned char kSymbol[] = "\x06"
                                "Symbol";

}  // namespace

const unsigned char* const macXfontNames[kNumFonts] = {kLucidaGrand, kLucidaGrand, kLucidaGrand, kLucidaGrand,
                                                       kAndaleMono,  kAndaleMono,  kAndaleMono,  kSymbol};

const long standardFontSize[kNumFonts] = {12, 18, 14, 12, 10, 9, 9, 12};

short fontFamilyOf(CFont font) {
    const unsigned char* name = macXfontNames[font < kNumFonts ? font : 0];
    return plat::fontFamilyNumber(std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
}
