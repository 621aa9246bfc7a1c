/*
 * In 2/0 frames, replaces left and right by half their sum and half their difference in each band
 * where that lowers the product of the two powers enough. Decisions run block by block and feed
 * prevrematflg, which also carries over to the next frame. The spectra change in place, so a
 * second run on the same frame would matrix them again.
 */
#include "engine/encoder/rematrixing.h"

#include <algorithm>

#include "engine/common/rematrix_bands.h"

namespace ossra::enc {

using common::rematend;
using common::rematstart;

namespace {

double power(double re, double im) { return re * re + im * im; }

// Whether band k of block b codes sum and difference; bins lo..hi-1. Switching on needs pM pS < pL pR / 8,
// staying on only pM pS < pL pR / 2.
bool rematrix_band(const EncoderState& st, int b, int k, int lo, int hi) {
    const double* lc = st.tc[b][0];
    const double* ls = st.tci[b][0];
    const double* rc = st.tc[b][1];
    const double* rs = st.tci[b][1];
    double pl = 0.0, pr = 0.0, pm = 0.0, ps = 0.0;
    for (int i = lo; i < hi; ++i) {
        pl += power(lc[i], ls[i]);
        pr += power(rc[i], rs[i]);
        pm += power((lc[i] + rc[i]) / 2.0, (ls[i] + rs[i]) / 2.0);
        ps += power((lc[i] - rc[i]) / 2.0, (ls[i] - rs[i]) / 2.0);
    }
    const bool on = st.prevrematflg[k];
    const double h1 = on ? 0.5 : 1.0;
    const double h2 = on ? 1.0 : 0.5;
    // If pl * pr is 16, a band switches on below 2 but stays on below 8. The strict comparison
    // keeps silent or empty bands off.
    return pm * ps * h1 < 0.25 * pl * pr * h2;
}

// Halving lets a decoder restore the pair by plain sum and difference: 6 and 2 become 4 and 2,
// then 4 + 2 and 4 - 2.
void rematrix(double* left, double* right, int lo, int hi) {
    for (int i = lo; i < hi; ++i) {
        const double l = left[i];
        const double r = right[i];
        left[i] = (l + r) / 2.0;
        right[i] = (l - r) / 2.0;
    }
}

}  // namespace

void matrix_e(EncoderState& st) {
    if (st.acmod != 2) return;
    for (int b = 0; b < kBlocks; ++b) {
        const int nbands = st.nrematbnds[b];
        const int limit = std::min(st.endmant[b][0], st.endmant[b][1]);
        // Never where either channel is block-switched or the two differ in dither.
        const bool allowed = st.dithflag[b][0] == st.dithflag[b][1] && !st.blksw[b][0] && !st.blksw[b][1];
        for (int k = 0; k < kRematBands; ++k) {
            const int lo = rematstart[k];
            const int hi = std::min(rematend[k], limit);
            const bool on = k < nbands && allowed && rematrix_band(st, b, k, lo, hi);
            st.rematflg[b][k] = on;
            // A disallowed block clears this too, so the band must pass the stricter test again
            // afterwards.
            st.prevrematflg[k] = on;
            if (!on) continue;
            rematrix(st.tc[b][0], st.tc[b][1], lo, hi);
            rematrix(st.tci[b][0], st.tci[b][1], lo, hi);
        }
    }

    st.rematstr[0] = 1;
    for (int b = 1; b < kBlocks; ++b) {
        const int nbands = st.nrematbnds[b];
        // Flags are sent again only if the band count or a flag within it changed; otherwise the
        // previous block's still hold.
        st.rematstr[b] =
            nbands != st.nrematbnds[b - 1] || !std::equal(st.rematflg[b], st.rematflg[b] + nbands, st.rematflg[b - 1]);
    }
}

}  // namespace ossra::enc
