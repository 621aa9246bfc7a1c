// Function 16: parse the list, run every stage of the frame encode in its order, fill the out list.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

OSSRA_SIP ac3_enc(EncoderState& st, OSSRA_SIP sip);

}  // namespace ossra::enc
