// 2/0 rematrixing undone: the bands sent as sum and difference become left and right again.
#include <algorithm>

#include "engine/common/rematrix_bands.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {

using namespace ossra::common;

void matrix_d(DecState& st) {
    const int limit = std::min(st.endmant[0], st.endmant[1]);
    for (int b = 0; b < st.nrematbnds; ++b) {
        if (!st.rematflg[b]) continue;
        const int end = std::min(rematend[b], limit);
        for (int k = rematstart[b]; k < end; ++k) {
            const double l = st.tc[0][k];
            const double r = st.tc[1][k];
            st.tc[0][k] = l + r;
            st.tc[1][k] = l - r;
        }
    }
}

}  // namespace ossra::dec
