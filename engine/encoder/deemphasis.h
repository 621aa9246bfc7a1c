// De-emphasis of the caller's channel buffers (function 7).
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

OSSRA_SIP deemph(EncoderState& st, OSSRA_SIP sip);

}  // namespace ossra::enc
