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

// The packer's position in locals for a run of fields (a block's mantissas): taken from the state, advanced
// field by field as the packer does, and given back.
class PackRun {
public:
    explicit PackRun(EncoderState& st)
        : ptr_(st.pkptr), end_(st.pkbuf + kMaxFrameWords), data_(st.pkdata), bits_(st.pkbitptr)
    {
    }

    // `field` holds the value in its `width` (0-16) most significant bits, the rest zero.
    void put(uint32_t field, int width)
    {
        data_ = static_cast<uint16_t>(data_ | field >> bits_);
        bits_ += width;
        if (bits_ < 16) return;
        if (ptr_ < end_)
            *ptr_++ = data_;
        else
            overflow_ = true;  // never past the buffer, whatever the counts say
        bits_ -= 16;
        data_ = static_cast<uint16_t>(field << (width - bits_));  // the bits that did not fit
    }

    void save(EncoderState& st) const
    {
        st.pkptr = ptr_;
        st.pkdata = data_;
        st.pkbitptr = static_cast<int16_t>(bits_);
        if (overflow_) st.pkerror = 1;
    }

private:
    uint16_t* ptr_;
    const uint16_t* end_;
    uint16_t data_;
    int bits_;
    bool overflow_ = false;
};

// Records a failed count check: the frame is refused instead of written.
inline void pack_check(EncoderState& st, bool ok)
{
    if (!ok) st.pkerror = 1;
}

}  // namespace ossra::enc
