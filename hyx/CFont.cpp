#include "hyx/CFont.h"

namespace {

const unsigned char kLucidaGrand[] = "\x0c"
                                     "Lucida Grand";
const unsigned char kAndaleMono[] = "\x0b"
                                    "Andale Mono";
const unsigned char kSymbol[] = "\x06"
                                "Symbol";

}  // namespace

const unsigned char* const macXfontNames[kNumFonts] = {kLucidaGrand, kLucidaGrand, kLucidaGrand, kLucidaGrand,
                                                       kAndaleMono,  kAndaleMono,  kAndaleMono,  kSymbol};

const long standardFontSize[kNumFonts] = {12, 18, 14, 12, 10, 9, 9, 12};
