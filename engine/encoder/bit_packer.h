// The bit packer: fields appended most significant bit first into 16-bit words, running across word
// boundaries without gaps. The frame is packed into the engine's own buffer (pkbuf).
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// Starts a frame at pkbuf.
void pack_start(EncoderState& st);

// Appends `count` values, each as its `width` (0-16) least significant bits.
void bitpac_rj(EncoderState& st, const int16_t* values, int count, int width);
void bitpac_rj(EncoderState& st, int value, int width);

// Appends `count` values, each as its `width` most significant bits (dynamic-range words, coupling-coordinate
// mantissas, filler bytes).
void bitpac_lj(EncoderState& st, const int16_t* values, int count, int width);
void bitpac_lj(EncoderState& st, int value, int width);

// Appends `bits` zero bits (any count).
void pack_zeros(EncoderState& st, int bits);

// Bits packed since pack_start.
int pack_position(const EncoderState& st);

// Records a failed count check: the frame is refused instead of written.
inline void pack_check(EncoderState& st, bool ok)
{
    if (!ok) st.pkerror = 1;
}

}  // namespace ossra::enc
