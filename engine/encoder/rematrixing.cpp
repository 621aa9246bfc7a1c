#include "engine/encoder/rematrixing.h"

namespace ossra::enc {

// Not built yet: no band is rematrixed, and block 0 says so.

void matrix_e(EncoderState& st) { st.rematstr[0] = st.acmod == 2; }

}  // namespace ossra::enc
