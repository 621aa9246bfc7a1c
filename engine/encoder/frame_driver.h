// Function 16: parse the list, run every stage of the frame encode in its order, fill the out list.
// State: reads and writes the whole state through the stages, in their order; writes the out list.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

OSSRA_SIP ac3_enc(EncoderState& st, OSSRA_SIP sip);

// Every stage of the frame encode on the parsed state; writes the frame to pkbufptr, or sets out_stat to
// kStatusInternal and writes nothing.
void encode_frame(EncoderState& st);

}  // namespace ossra::enc
