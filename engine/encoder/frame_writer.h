// The AC-3 sync frame as written: sync information and bit-stream information, the six audio blocks (side
// information, skip field, mantissas), the auxiliary field and both CRCs. Each writer checks its bit count
// against the budget; a mismatch marks the frame (pkerror) so that it is refused, not sent.
// State: reads every field the frame carries; writes pkbuf through the packer, randreg, the code groups, pkerror.
#pragma once

#include "engine/encoder/encoder_state.h"

namespace ossra::enc {

// Starts the frame and packs the sync information and the BSI.
void bsi_e(EncoderState& st);

// Side information and skip field of block blk; must take fixedbits + skipbits.
void xcall(EncoderState& st, int blk);

// Mantissas of block blk; must take mantbits.
void mcall(EncoderState& st, int blk);

// Waste bits, auxiliary data, auxdatal, auxdatae and crcrsv; must end 16 bits before the frame's end.
void auxdat_e(EncoderState& st);

// CRC1 over the first five-eighths after the sync word, CRC2 over the rest, both so that the frame checks.
void crc_e(EncoderState& st);

}  // namespace ossra::enc
