// Surround 90-degree phase shift or matching delay, optional 3 dB surround attenuation (function 15).
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

OSSRA_SIP phase90(EncoderState& st, OSSRA_SIP sip);

}  // namespace ossra::enc
