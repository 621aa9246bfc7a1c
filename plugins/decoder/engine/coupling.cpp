// Coupled channels: the channel's coordinates, scaled by the private phase correction, normalised into a
// mantissa and an exponent for the mantissa scaling.
#include <cmath>

#include "engine/common/fixed_point.h"
#include "plugins/decoder/engine/dec_state.h"
#include "plugins/decoder/engine/dec_tables.h"

namespace ossra::dec {

double getphssclfac(int acmod, int surmixlev, int m, int ch) {
    // Output mode 7 needs no correction; modes without coupling (1+1, 1/0) have no row.
    if (m < 0 || m >= 7 || acmod < 2 || acmod > 7 || ch < 0 || ch > 5) return 0.0;
    if ((chanmask[ch] & phsscltab_chan[acmod - 2][m]) == 0) return 0.0;
    if (surmixlev == 2 && acmod >= 4) return phsscltab_sml0[acmod - 4][m];
    return phsscltab[acmod - 2][m];
}

void scale_cplco(DecState& st, int ch) {
    const double a = getphssclfac(st.acmod, st.surmixlev, st.outmod, ch);
    const double b = getphssclfac(st.acmod, st.surmixlev, st.phsoutmod, ch);
    for (int sb = st.cplbegf; sb < st.cplendf; ++sb) {
        const int y = st.phscor[sb];
        const int c = static_cast<int>(b * y + 0.5);
        const int d = static_cast<int>(a * y + 0.5);
        const int index = d - c + 15;
        const double g = phscortab[index < 0 ? 0 : index > 30 ? 30 : index];
        const double x = st.cplco[ch][sb] * g;
        const int l = common::DSPnorm(x, 34 - st.cplcoexp[ch][sb]);
        int exponent = st.cplcoexp[ch][sb] + l - 2;
        double mantissa = std::ldexp(x, l);
        if (exponent < 0) {
            exponent = 0;
            mantissa = x > 0 ? 0.999999999 : -1.0;
        }
        st.sclcplco[sb] = mantissa;
        st.sclcplcoexp[sb] = exponent;
    }
}

}  // namespace ossra::dec
