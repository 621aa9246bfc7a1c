// Bit reader over the frame's words, most significant bit first. Reads never leave the frame: past its last
// word the reader delivers zero bits.
#include <algorithm>

#include "engine/common/frame_sizes.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {

namespace {

// Data word i of the frame.
uint32_t fetch(const DecState& st, int i)
{
    if (i >= st.pkframewords) return 0;
    if (st.pkwrdsz == 16) return st.pkbufptr[i];
    // 8 data bits per buffer word, in its upper byte.
    return (st.pkbufptr[2 * i] & 0xFF00u) | (st.pkbufptr[2 * i + 1] >> 8);
}

}  // namespace

void bitstart(DecState& st, const uint16_t* frame, int bitptr, int wordsize_code)
{
    static constexpr int pkwrdszary[4] = {16, 16, 8, 0};
    st.pkbufptr = frame;
    st.pkwrdsz = pkwrdszary[(wordsize_code >> 14) & 3];
    // No data bits per word: the reader cannot advance, so it sees an empty frame.
    st.pkframewords = st.pkwrdsz == 0 ? 0 : kMinFrameWords;
    st.pk = {0, std::clamp(bitptr, 0, 15)};
}

void bitlimit(DecState& st)
{
    if (st.pkwrdsz == 0) return;
    if (st.fscod < common::kSampleRateCodes && st.frmsizecod < common::kFrameSizeCodes)
        st.pkframewords = common::frmsizetab[st.frmsizecod][st.fscod];
}

int bitunp_rj(DecState& st, int n)
{
    if (n == 0) return 0;
    const uint32_t window = (fetch(st, st.pk.word) << 16 | fetch(st, st.pk.word + 1)) << st.pk.bit;
    st.pk.bit += n;
    if (st.pk.bit >= 16) {
        st.pk.bit -= 16;
        ++st.pk.word;
    }
    return static_cast<int>(window >> (32 - n));
}

int16_t bitunp_lj(DecState& st, int n)
{
    return static_cast<int16_t>(static_cast<uint16_t>(bitunp_rj(st, n) << (16 - n)));
}

void bitskip(DecState& st, int n)
{
    if (n <= 0) return;
    const long bit = static_cast<long>(st.pk.bit) + n;
    const long word = st.pk.word + bit / 16;
    // Beyond the frame the position no longer matters; keep it from growing without bound.
    st.pk.word = static_cast<int>(std::min<long>(word, st.pkframewords + 1L));
    st.pk.bit = static_cast<int>(bit % 16);
}

}  // namespace ossra::dec
