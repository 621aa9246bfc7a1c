// The bit packer: fields appended most significant bit first into 16-bit words, running across word
// boundaries without gaps. The frame is packed into the engine's own buffer (pkbuf).
// State: reads and writes only the packer's position (pkptr, pkdata, pkbitptr), pkbuf and pkerror.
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

// The packer's position in locals for a run of fields (a block's mantissas): taken from the state, advanced
// field by field as the packer does, and given back. The bits not yet in a word wait at the top of a 64-bit
// register; a word is stored after every field and the position moves on only once it is full, so a run
// takes no branch per field.
class PackRun {
public:
    explicit PackRun(EncoderState& st)
        : ptr_(st.pkptr), end_(st.pkbuf + kMaxFrameWords), acc_(uint64_t{st.pkdata} << 48), bits_(st.pkbitptr) {}

    // Words the buffer still holds from the current one on: a run of that many fields or fewer cannot reach
    // its end, so it may take put_unchecked.
    int room() const { return static_cast<int>(end_ - ptr_); }

    // `field` holds the value in its `width` (0-16) most significant bits, the rest zero.
    void put(uint32_t field, int width) {
        if (ptr_ >= end_) {  // never past the buffer, whatever the counts say
            overflow_ = overflow_ || width > 0;
            return;
        }
        put_unchecked(field, width);
    }

    void put_unchecked(uint32_t field, int width) {
        acc_ |= uint64_t{field} << (48 - bits_);
        bits_ += width;
        *ptr_ = static_cast<uint16_t>(acc_ >> 48);
        const int full = bits_ >> 4;  // 0 or 1
        ptr_ += full;
        acc_ <<= 16 * full;
        bits_ -= 16 * full;
    }

    void save(EncoderState& st) const {
        st.pkptr = ptr_;
        st.pkdata = static_cast<uint16_t>(acc_ >> 48);
        st.pkbitptr = static_cast<int16_t>(bits_);
        if (overflow_) st.pkerror = 1;
    }

private:
    uint16_t* ptr_;
    const uint16_t* end_;
    uint64_t acc_;
    int bits_;
    bool overflow_ = false;
};

// Records a failed count check: the frame is refused instead of written.
inline void pack_check(EncoderState& st, bool ok) {
    if (!ok) st.pkerror = 1;
}

}  // namespace ossra::enc
