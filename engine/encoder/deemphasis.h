// De-emphasis of the caller's channel buffers (function 7): the 50/15 microsecond shelf on every
// full-bandwidth slot of the mode, with its state running on from call to call.
// State: reads and writes only its own (dmphfiltvar, dmphraminit); the samples are the caller's.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// Per fscod (48, 44.1, 32 kHz): c0, c1, c2 of y := c1 x + c2 x1 - c0 y1.
extern const double dmphcoeftab[3][3];

void dmph_init(EncoderState& st);

OSSRA_SIP deemph(EncoderState& st, OSSRA_SIP sip);

}  // namespace ossra::enc
