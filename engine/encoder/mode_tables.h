// Coding-mode tables: which slots each audio coding mode codes, and the down-mix level code maps.
#pragma once

#include <cstdint>

#include "engine/common/mode_tables.h"

namespace ossra::enc {

using common::chanary;
using common::chanetab;
using common::chantab;
using common::has_centre;
using common::has_surround;

// cmixlev / surmixlev (0-3) to Lo/Ro level codes, and back from lorocmixlev / lorosurmixlev (0-7).
extern const int16_t cmix2lxrx_tab[4];
extern const int16_t surmix2lxrx_tab[4];
extern const int16_t lxrx2cmix_tab[8];
extern const int16_t lxrx2surmix_tab[8];

// Bandwidth word for (fscod, data-rate index, column): bit 8 cplenabl, bits 4-7 cplminfcod, bits 0-3 the audio
// bandwidth code minus 3; -1 where the combination is not allowed. The column is 0 for 1+1, else nfchans.
// Reserved rates (index 19 and up) and sample-rate code 3 give 0.
int16_t autobwtab(int fscod, int rate_index, int column);

}  // namespace ossra::enc
