// The encoder-information message: 13 bytes describing the encoder's settings, sent one bit per frame in the
// alternate syntax's encinfo bit, most significant bit first, rebuilt each time it has been sent.
// State: reads the settings the message describes; writes encinfo_buf, encinfo and the message position.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// Rebuilds encinfo_buf from the current settings.
void update_encinfo(EncoderState& st);

// Takes the frame's encinfo bit and advances the position.
void next_encinfo(EncoderState& st);

// Sum of n values.
int checksum(const uint8_t* values, int n);

}  // namespace ossra::enc
