#include "engine/encoder/coupling.h"

namespace ossra::enc {

// Not built yet: no block uses coupling, and block 0 says so.

void cpl_init(EncoderState& st) { st.cplstre[0] = 1; }

void couple_e(EncoderState&) {}

void format_cplcoords(EncoderState&) {}

}  // namespace ossra::enc
