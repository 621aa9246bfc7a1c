// One-time initialisation of the encoder's histories and the parse of a frame's ENC_PARAM_LIST.
// State: reads the caller's list; writes the parsed parameters, frame sizes, profiles, histories, per-frame minima.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// Initialises the histories when ac3raminit is 0, then parses st.ac3_in_ptr; a refusal sets out_stat.
void ac3_init(EncoderState& st);

// Frame-size counts for (fscod, frmsizecod): noutwords (0 for a reserved code, whose frame is refused), the
// five-eighths split and the bit counts.
void set_frame_size(EncoderState& st);

}  // namespace ossra::enc
