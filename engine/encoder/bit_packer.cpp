/*
 * Shifts or masks each value to the top of a 16-bit field and hands it to pack_field, which takes
 * the position from the state into a PackRun, puts the one field and saves it back. pack_start
 * must come first. A bad width or a full buffer only sets pkerror, and later calls still run.
 */
#include "engine/encoder/bit_packer.h"

namespace ossra::enc {

void pack_start(EncoderState& st) {
    st.pkptr = st.pkbuf;
    st.pkdata = 0;
    st.pkbitptr = 0;
}

namespace {

// `field` holds the value in its `width` most significant bits, the rest zero.
void pack_field(EncoderState& st, uint32_t field, int width) {
    if (width < 0 || width > 16) {
        st.pkerror = 1;
        return;
    }
    PackRun run(st);
    run.put(field, width);
    run.save(st);
}

}  // namespace

void bitpac_rj(EncoderState& st, int value, int width) {
    const bool valid = width > 0 && width <= 16;
    // The mask drops sign bits above the field: -1 in 3 bits gives 0xE000. A bad width skips the
    // shift, and pack_field flags it.
    pack_field(st, valid ? (static_cast<uint32_t>(value) << (16 - width)) & 0xFFFFu : 0, width);
}

void bitpac_rj(EncoderState& st, const int16_t* values, int count, int width) {
    for (int i = 0; i < count; ++i) bitpac_rj(st, values[i], width);
}

void bitpac_lj(EncoderState& st, int value, int width) {
    const bool valid = width > 0 && width <= 16;
    pack_field(st, valid ? static_cast<uint32_t>(value) & (0xFFFFu << (16 - width)) & 0xFFFFu : 0, width);
}

void bitpac_lj(EncoderState& st, const int16_t* values, int count, int width) {
    for (int i = 0; i < count; ++i) bitpac_lj(st, values[i], width);
}

void pack_zeros(EncoderState& st, int bits) {
    if (bits < 0) {
        st.pkerror = 1;
        return;
    }
    for (; bits >= 16; bits -= 16) pack_field(st, 0, 16);
    // 40 bits go as 16, 16 and 8; a remainder of 0 is no overflow even at the buffer's end.
    pack_field(st, 0, bits);
}

int pack_position(const EncoderState& st) { return static_cast<int>(st.pkptr - st.pkbuf) * 16 + st.pkbitptr; }

}  // namespace ossra::enc
