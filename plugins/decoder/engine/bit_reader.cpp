// Bit reader over the frame's words, most significant bit first; the reads themselves are inline in
// dec_state.h.
#include <algorithm>
#include <cstdint>

#include "engine/common/frame_sizes.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {

namespace {

// Copies data words [from, to) of the caller's frame and clears the three words after them.
void copy_words(DecState& st, int from, int to) {
    for (int i = from; i < to; ++i) {
        if (st.pkwrdsz == 16) st.pkbuf[i] = st.pkbufptr[i];
        // 8 data bits in the upper byte of each buffer word
        else
            st.pkbuf[i] = static_cast<uint16_t>((st.pkbufptr[2 * i] & 0xFF00u) | st.pkbufptr[2 * i + 1] >> 8);
    }
    for (int i = to; i < to + 3; ++i) st.pkbuf[i] = 0;
    st.pkframewords = to;
}

}  // namespace

void bitstart(DecState& st, const uint16_t* frame, int bitptr, int wordsize_code) {
    static constexpr int pkwrdszary[4] = {16, 16, 8, 0};
    st.pkbufptr = frame;
    st.pkwrdsz = pkwrdszary[(wordsize_code >> 14) & 3];
    // No data bits per word: the reader cannot advance, so it sees an empty frame.
    copy_words(st, 0, st.pkwrdsz == 0 ? 0 : kHeaderWords);
    st.pk = {0, std::clamp(bitptr, 0, 15)};
}

void bitlimit(DecState& st, bool whole_frame) {
    if (st.pkwrdsz == 0) return;
    // A reserved code has no length: the reader stays within the smallest frame.
    const int sized = common::frame_words(st.fscod, st.frmsizecod);
    const int words = sized > 0 ? sized : kMinFrameWords;
    copy_words(st, kHeaderWords, whole_frame ? words : std::min(words, kMinFrameWords));
}

void bitskip(DecState& st, int n) {
    if (n <= 0) return;
    const long bit = static_cast<long>(st.pk.bit) + n;
    const long word = st.pk.word + bit / 16;
    // Beyond the frame the position no longer matters; keep it from growing without bound.
    st.pk.word = static_cast<int>(std::min<long>(word, st.pkframewords + 1L));
    st.pk.bit = static_cast<int>(bit % 16);
}

}  // namespace ossra::dec
