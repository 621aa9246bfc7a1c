// Exponent unpacking: each 7-bit group holds three differences (-2..2) from the previous exponent.
#include "plugins/decoder/engine/dec_state.h"
#include "plugins/decoder/engine/dec_tables.h"

namespace ossra::dec {

bool unpexps(DecState& st, const PKEXPS& rec, int16_t* exps, int start, int end) {
    const BitPos saved = st.pk;
    st.pk = rec.pos;
    bool valid = true;
    int e = rec.absexp;
    int bin = start;
    if (start == 0 && end > 0) exps[bin++] = static_cast<int16_t>(e);
    for (int g = 0; g < rec.ngrps; ++g) {
        const int code = bitunp_rj(st, 7);
        if (code >= static_cast<int>(ungrpexp.size())) {
            valid = false;
            break;
        }
        for (const int8_t digit : ungrpexp[code]) {
            e += digit - 2;
            // Groups may run past the range's end with fill values; only the range itself must be valid.
            for (int k = 0; k < rec.grpsize && bin < end; ++k) {
                if (e < 0 || e > 24) valid = false;
                exps[bin++] = static_cast<int16_t>(e);
            }
        }
    }
    st.pk = saved;
    return valid;
}

}  // namespace ossra::dec
