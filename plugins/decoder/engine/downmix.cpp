// Down-mix matrix, dynamic range and channel gain, and the mixing of each channel's transform output.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/common/fixed_point.h"
#include "engine/common/mode_tables.h"
#include "plugins/decoder/engine/dec_state.h"
#include "plugins/decoder/engine/dec_tables.h"

namespace ossra::dec {

using namespace ossra::common;

namespace {

// Turns channel layout and compression words into a mixing matrix and gains, then adds each
// channel's transform output into the output buffers. setup_downmix must come first: it fills
// dnmixtab, indexed [output slot][input slot], and derives the overload flag and log gains from
// it. calc_gain splits a channel's gain into gainmant and gainexp for the mantissa scaling and
// leaves a shift in appgainrng, which downmix takes back out. After the last channel, clr_downmix
// silences outputs that received nothing.
enum Slot { L = 0, C = 1, R = 2, LS = 3, RS = 4, LFE = 5, S = 3 };

constexpr double kMinus3dB = 0.707106781;
constexpr double kCompBoost = 7509.0 / 32768;  // about 11 dB in the log-gain domain

// Slots L and R hold the two independent programmes of 1+1. One programme sent to two speakers
// gets 0.707 in each, which keeps its power; both mixed into one output get 0.5 each, so the row
// sums to exactly 1 and does not count as overload.
void dual_mono_matrix(DecState& st, int fout) {
    auto& m = st.dnmixtab;
    if (fout == 1) {
        if (st.dualmod == 1)
            m[C][L] = 1;
        else if (st.dualmod == 2)
            m[C][R] = 1;
        else
            m[C][L] = m[C][R] = 0.5;
    } else if (fout == 2) {
        switch (st.dualmod) {
            case 0: m[L][L] = m[R][R] = 1; break;
            case 1: m[L][L] = m[R][L] = kMinus3dB; break;
            case 2: m[L][R] = m[R][R] = kMinus3dB; break;
            default: m[L][L] = m[L][R] = m[R][L] = m[R][R] = 0.5; break;
        }
    } else {
        switch (st.dualmod) {
            case 0: m[L][L] = m[R][R] = 1; break;
            case 1: m[C][L] = 1; break;
            case 2: m[C][R] = 1; break;
            default: m[C][L] = m[C][R] = 0.5; break;
        }
    }
}

void karaoke_matrix(DecState& st, int fout, int rin, double cmix, double smix) {
    auto& m = st.dnmixtab;
    const double c = kMinus3dB;
    if (fout == 1) {
        m[C][L] = m[C][R] = c;
        m[C][C] = 2 * c * cmix;
        m[C][LS] = m[C][RS] = c * smix;
    } else if (fout == 2) {
        m[L][L] = m[R][R] = 1;
        m[L][C] = m[R][C] = cmix;
        if (rin == 1) m[L][S] = m[R][S] = c * smix;
        if (rin == 2) m[L][LS] = m[R][RS] = smix;
    } else {
        m[L][L] = m[C][C] = m[R][R] = 1;
        if (rin == 1) m[C][S] = smix;
        if (rin == 2) m[L][LS] = m[R][RS] = smix;
    }
}

void standard_matrix(DecState& st, int fin, int rin, int fout, int rout, double cmix, double smix) {
    auto& m = st.dnmixtab;
    const double c = kMinus3dB;
    for (int s = 0; s < 5; ++s) {
        const uint16_t bit = static_cast<uint16_t>(0x8000 >> s);
        if ((chanetab[st.acmod] & bit) && (chanetab[st.outmod] & bit)) m[s][s] = 1;
    }
    const bool centre_in = (chanetab[st.acmod] & 0x4000) != 0;
    if (st.outmod == 0) {  // two channels carrying centre and surrounds in matrix-surround form
        if (centre_in) m[L][C] = m[R][C] = c;
        if (rin == 1) {
            // Opposite signs put the surround out of phase between the two outputs, which is how a
            // matrix decoder tells it from the in-phase centre.
            m[L][S] = -c;
            m[R][S] = c;
        } else if (rin == 2) {
            m[L][LS] = m[L][RS] = -c;
            m[R][LS] = m[R][RS] = c;
        }
    } else if (st.outmod == 1) {
        if (fin != 1) m[C][L] = m[C][R] = c;
        if (fin == 3) m[C][C] = 2 * c * cmix;
        if (rin == 1) m[C][S] = c * smix;
        if (rin == 2) m[C][LS] = m[C][RS] = c * smix;
    } else {
        if (fout == 2 && fin == 1) m[L][C] = m[R][C] = c;
        if (fout == 2 && fin == 3) m[L][C] = m[R][C] = cmix;
        if (rin == 1 && rout == 0) m[L][S] = m[R][S] = c * smix;
        // S and LS are the same index, so this replaces the 1 that the loop above may have put at
        // [3][3]; it has to come after that loop.
        if (rin == 1 && rout == 2) m[LS][S] = m[RS][S] = c;
        if (rin == 2 && rout == 0) m[L][LS] = m[R][RS] = smix;
        if (rin == 2 && rout == 1) m[S][LS] = m[S][RS] = c;
    }
}

// The block's log gain (one eighth of log2) from one set of compression words.
double compression(const DecState& st, int compre, int16_t compr, int16_t dynrng) {
    const double cw = compr / 32768.0;
    const double d = dynrng / 32768.0;
    switch (st.compmod) {
        case 3:
            if (compre) return compr != 0 ? kCompBoost + cw : kCompBoost + d;
            return st.overload ? d - kCompBoost : d;
        case 2:
            if (dynrng > 0) return d * st.dynscalelow;
            // On overload a cut applies in full, so a small dynscalehigh cannot weaken it.
            return st.overload ? d : d * st.dynscalehigh;
        default: return d * (dynrng > 0 ? st.dynscalelow : st.dynscalehigh) - (st.overload ? kCompBoost : 0.0);
    }
}

}  // namespace

void setup_downmix(DecState& st) {
    std::memset(st.dnmixtab, 0, sizeof st.dnmixtab);
    if (st.ext_dnmixtab) {
        std::memcpy(st.dnmixtab, st.ext_dnmixtab, sizeof st.dnmixtab);
    } else {
        const int fin = nfront[st.acmod], rin = nrear[st.acmod];
        const int fout = nfront[st.outmod], rout = nrear[st.outmod];
        const double cmix = cmixtab[st.cmixlev], smix = surmixtab[st.surmixlev];
        if (st.acmod == 0)
            dual_mono_matrix(st, fout);
        else if (st.karaokeflag)
            karaoke_matrix(st, fout, rin, cmix, smix);
        else
            standard_matrix(st, fin, rin, fout, rout, cmix, smix);
        if (st.lfeon && st.outlfe) st.dnmixtab[LFE][LFE] = 1;
    }

    // Overload has to be settled before the compression calls below read it. Magnitudes are summed
    // because terms of opposite sign can still add up: a row of 1 and -0.707 counts as 1.707 and
    // sets the flag.
    st.overload = st.karaokeflag;
    for (const auto& row : st.dnmixtab) {
        double sum = 0;
        for (double v : row) sum += std::fabs(v);
        if (sum > 1.0) st.overload = 1;
    }

    st.compfact = compression(st, st.compre, st.compr, st.dynrng);
    if (st.acmod == 0) st.compfact2 = compression(st, st.compr2e, st.compr2, st.dynrng2);
    st.digdialnorm = st.compmod != 0;
}

void calc_gain(DecState& st, int ch, double compfact, int dialnorm) {
    // 8 x compfact as 3.20 fixed point: integer part the octave, fraction the linear step within it.
    double scaled = compfact * 8388608.0;
    if (!(scaled > -1073741824.0)) scaled = -1073741824.0;  // also catches NaN from a caller's scale
    if (!(scaled < 1073741824.0)) scaled = 1073741824.0;
    const int32_t c = static_cast<int32_t>(scaled);
    // The shift rounds down and the mask leaves a non-negative fraction, so cuts work like boosts:
    // compfact -0.0625 gives c = -524288, gainexp 0 and gainmant 0.75, a gain of 0.75. compfact 0
    // gives 0.5 x 2^1 = 1.
    st.gainexp = (c >> 20) + 1;
    st.gainmant = 0.5 + (c & 0xFFFFF) / 2097152.0;
    if (st.digdialnorm) {
        st.gainexp += dialexp[dialnorm & 31];
        st.gainmant *= dialmant[dialnorm & 31];
    }
    st.gainmant *= st.pcmscale;
    const int n = common::DSPnorm(st.gainmant, 32);
    st.gainmant = std::ldexp(st.gainmant, n);
    st.gainexp -= n;
    // Gain ranging only moves the working range: the shift comes back out in the mix.
    const int b = std::clamp(st.appgainrng[ch] - st.gainexp + (st.gainmant == 0.5 ? 1 : 0), 0, 3);
    // Example: range 2 at unity gain (gainmant 0.5, gainexp 1) gives b = 2 - 1 + 1 = 2. gainexp
    // becomes 3, the coefficients come out four times larger, and downmix multiplies them by 0.25.
    st.appgainrng[ch] = b;
    st.gainexp += b;
}

void downmix(DecState& st, int slot_in, int ch, const double* tc) {
    static constexpr double kRange[4] = {1.0, 0.5, 0.25, 0.125};  // 2^-gain range, the range being 0 to 3
    const double range = kRange[st.appgainrng[ch] & 3];
    for (int o = 0; o < st.outnchans; ++o) {
        const double x = st.dnmixtab[chantab[st.outmod][o]][slot_in] * range;
        if (x == 0) continue;
        double* mix = st.dnmix_buf[o];
        if (!st.dnmixbufinu[o]) {
            if (x == 1.0) {
                // A first contribution at exactly 1 is borrowed, not copied, so tc must stay
                // unchanged until the output is consumed or another channel joins it.
                st.dnmix_src[o] = tc;
            } else {
                for (int k = 0; k < kCoefs; ++k) mix[k] = tc[k] * x;
                st.dnmix_src[o] = mix;
            }
            st.dnmixbufinu[o] = 1;
            continue;
        }
        // A borrowed source is copied before anything is added; otherwise the sum would overwrite
        // that channel's coefficients, which other outputs may be borrowing too.
        if (st.dnmix_src[o] != mix) {
            std::memcpy(mix, st.dnmix_src[o], sizeof st.dnmix_buf[o]);
            st.dnmix_src[o] = mix;
        }
        for (int k = 0; k < kCoefs; ++k) mix[k] += tc[k] * x;
    }
}

// Call it after the block's last downmix: an output nothing was mixed into would otherwise keep an
// old dnmix_src.
void clr_downmix(DecState& st) {
    for (int o = 0; o < st.outnchans; ++o) {
        if (st.dnmixbufinu[o]) continue;
        std::memset(st.dnmix_buf[o], 0, sizeof st.dnmix_buf[o]);
        st.dnmix_src[o] = st.dnmix_buf[o];
    }
}

}  // namespace ossra::dec
