#include "engine/encoder/coupling.h"

#include <algorithm>
#include <cmath>

#include "engine/common/fixed_point.h"
#include "engine/encoder/exponents.h"
#include "engine/encoder/mode_tables.h"

namespace ossra::enc {

using common::DSPf2s;
using common::DSPnorm;
using common::DSPsqrtdiv;
using common::exptbl;
using common::kFracMax;
using common::Lanes;
using common::load2;
using common::store2;

namespace {

constexpr int kSubbandBins = 12;
constexpr int kFirstCplBin = 37;  // sub-band k covers bins 37 + 12 k .. 48 + 12 k
constexpr int kCoordExpLimit = 24;
constexpr int kPowExpLimit = 48;
constexpr double kMixWeight = 0.125;  // each coupled channel's share of the mix; a decoder undoes it with 8
constexpr double kMinFineGain = -1.1920928955078125e-07;  // -2^-23: a bin gain never reaches 0
constexpr int kNormWindow = 5;

// Default band structure: 1 where a sub-band joins the band below.
constexpr int16_t defcplbndstrc[kCplSubbands] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1};

// Smoothing windows over five bins, each summing to 1: tcwind2 weighs the powers, tcwind spreads the gains.
constexpr double tcwind2[kNormWindow] = {0.004852294921875, 0.228485107421875, 0.5333251953125, 0.228485107421875,
                                         0.004852294921875};
constexpr double tcwind[kNormWindow] = {0.0382080078125, 0.261810302734375, 0.39996337890625, 0.261810302734375,
                                        0.0382080078125};

constexpr int kMantMask = 0xF000;  // the 4-bit coordinate mantissa in the top nibble

int subband_bin(int k) { return kFirstCplBin + kSubbandBins * k; }

// Calls fn(band, first bin, end bin) for every coupling band of block b, in ascending frequency.
template <class Fn>
void for_each_band(const EncoderState& st, int b, Fn fn) {
    int band = 0;
    for (int k = st.cplbegf[b]; k < st.cplendf[b]; ++k) {
        const int width = st.cplfrqshrsz[b][k];
        if (width) fn(band++, subband_bin(k), subband_bin(k + width));
    }
}

bool group_start_with_coupling(const EncoderState& st, int b) { return st.cpltimshrsz[b] && st.cplinu[b]; }

double calc_pow(double c, double s) {
    const double p = c * c + s * s;
    return p >= 1.0 ? kFracMax : p;
}

// Magnitude exponents of powers: half the doublings that normalise each power (already below 1).
void calc_pexps(const double* power, int16_t* exponents, int count, int limit) {
    for (int i = 0; i < count; ++i) exponents[i] = static_cast<int16_t>(DSPnorm(power[i], limit) >> 1);
}

// Time groups: walking down from block 5, a group starts at block 0, at a block without coupling and at a
// block that sends new coordinates; its first block carries the group's size.
void set_time_groups(EncoderState& st) {
    int n = 0;
    for (int b = kBlocks - 1; b >= 0; --b) {
        ++n;
        const bool start = b == 0 || !st.cplinu[b] || st.cplcoe[b][st.cplchan[b]];
        st.cpltimshrsz[b] = static_cast<int16_t>(start ? n : 0);
        if (start) n = 0;
    }
}

// Per band: (1/8) x the sum over the group's blocks of (1/256) x the band's summed powers.
void timefreqavg(const EncoderState& st, const double (*power)[kExpBins], double* out, int g) {
    for_each_band(st, g, [&](int band, int lo, int hi) {
        double sum = 0.0;
        for (int b = g; b < g + st.cpltimshrsz[g]; ++b) {
            double bins = 0.0;
            for (int i = lo; i < hi; ++i) bins += power[b][i];
            sum += bins * (1.0 / 256.0);
        }
        out[band] = sum * 0.125;
    });
}

// Per band: the largest magnitude of the coupling channel's cosine and sine coefficients over the group.
void timefreqmax(EncoderState& st, int g) {
    const int row = st.cplchan[g];
    for_each_band(st, g, [&](int band, int lo, int hi) {
        double peak = 0.0;
        for (int b = g; b < g + st.cpltimshrsz[g]; ++b)
            for (int i = lo; i < hi; ++i)
                peak = std::max({peak, std::abs(st.tc[b][row][i]), std::abs(st.tci[b][row][i])});
        st.peakcpltc[g][band] = peak;
    });
}

// A channel's share of the total band power, as an amplitude scaled by the mix weight.
void calccplscale(const double* power, const double* total, double* coords, int bands) {
    for (int band = 0; band < bands; ++band) {
        const double a = power[band];
        const double t = total[band];
        if (a >= t)
            coords[band] = kMixWeight;
        else if (a != 0.0)
            coords[band] = kMixWeight * DSPsqrtdiv(a, t);
        else
            coords[band] = 0.0;
    }
}

// Band powers and coordinates of every coupled channel at every group start.
void form_coordinates(EncoderState& st) {
    for (int g = 0; g < kBlocks; ++g) {
        if (!group_start_with_coupling(st, g)) continue;
        const int bands = st.ncplfrqshr[g];
        std::fill_n(st.maxcplcoords[g], bands, 0.0);
        for (int ch = 0; ch < st.nfchans; ++ch) {
            if (!st.chincpl[g][ch]) continue;
            timefreqavg(st, st.tcpow[ch], st.cplcoordstemp[ch][g], g);
            for (int band = 0; band < bands; ++band) st.maxcplcoords[g][band] += st.cplcoordstemp[ch][g][band];
        }
        for (int ch = 0; ch < st.nfchans; ++ch) {
            if (st.chincpl[g][ch])
                calccplscale(st.cplcoordstemp[ch][g], st.maxcplcoords[g], st.cplcoords[g][ch], bands);
        }
    }
}

// Whether a coordinate moved far enough from the previous block's to be sent again.
bool coordinate_changed(double now, double before) {
    const double x = 8.0 * now;
    const double y = 8.0 * before;
    if (x == 0.0 && y == 0.0) return false;
    if (x == 0.0 || y == 0.0) return true;
    return x * x * x / 4.0 > y * y || x * x < y * y * y / 4.0;
}

// New coordinates where the coupling strategy is new or any coordinate changed noticeably.
void decide_new_coordinates(EncoderState& st) {
    for (int b = 0; b < kBlocks; ++b) {
        bool changed = st.cplstre[b];
        if (!changed && st.cplinu[b]) {
            for (int ch = 0; ch < st.nfchans && !changed; ++ch) {
                if (!st.chincpl[b][ch]) continue;
                for (int band = 0; band < st.ncplfrqshr[b] && !changed; ++band)
                    changed = coordinate_changed(st.cplcoords[b][ch][band], st.cplcoords[b - 1][ch][band]);
            }
        }
        for (int ch = 0; ch < st.nfchans; ++ch) st.cplcoe[b][ch] = static_cast<int16_t>(st.chincpl[b][ch] && changed);
    }
}

// The coupling channel: the weighted sum of the coupled channels, into cplchan's row.
void cplmix(EncoderState& st, int b) {
    double* ctc = st.tc[b][st.cplchan[b]];
    double* cti = st.tci[b][st.cplchan[b]];
    for (int i = st.cplstrtmant[b]; i < st.cplendmant[b]; ++i) {
        double c = 0.0, s = 0.0;
        for (int ch = 0; ch < st.nfchans; ++ch) {
            if (!st.chincpl[b][ch]) continue;
            c += kMixWeight * st.tc[b][ch][i];
            s += kMixWeight * st.tci[b][ch][i];
        }
        ctc[i] = c;
        cti[i] = s;
    }
}

// Scales the mix bin by bin, smoothly, down to at most the summed power of its parts; never amplifies.
void calc_finecplnorm(EncoderState& st, int b) {
    const int c0 = st.cplstrtmant[b];
    const int c1 = st.cplendmant[b];
    double* ctc = st.tc[b][st.cplchan[b]];
    double* cti = st.tci[b][st.cplchan[b]];
    double parts[kExpBins];  // A: windowed power of the coupled channels, weighted like the mix
    double mix[kExpBins];    // W: windowed power of the mix
    double pmix[kExpBins];
    for (int i = c0; i < c1; ++i) pmix[i] = calc_pow(ctc[i], cti[i]);
    const auto windowed = [&](int m) {
        const int lo = std::max(m, c0);
        const int hi = std::min(m + kNormWindow, c1);
        double a = 0.0;
        for (int ch = 0; ch < st.nfchans; ++ch) {
            if (!st.chincpl[b][ch]) continue;
            for (int i = lo; i < hi; ++i) a += (1.0 / 64.0) * tcwind2[i - m] * st.tcpow[ch][b][i];
        }
        double w = 0.0;
        for (int i = lo; i < hi; ++i) w += tcwind2[i - m] * pmix[i];
        parts[m] = a;
        mix[m] = w;
    };
    // Where the whole window lies in the range, positions m and m + 1 go side by side in the lanes of a
    // register, each lane summing exactly as windowed does.
    int m = c0 - 4;
    for (; m < c0; ++m) windowed(m);
    for (; m + 1 + kNormWindow <= c1; m += 2) {
        Lanes a = {0.0, 0.0};
        for (int ch = 0; ch < st.nfchans; ++ch) {
            if (!st.chincpl[b][ch]) continue;
            const double* power = st.tcpow[ch][b] + m;
            for (int j = 0; j < kNormWindow; ++j) a += (1.0 / 64.0) * tcwind2[j] * load2(power + j);
        }
        Lanes w = {0.0, 0.0};
        for (int j = 0; j < kNormWindow; ++j) w += tcwind2[j] * load2(pmix + m + j);
        store2(parts + m, a);
        store2(mix + m, w);
    }
    for (; m < c1; ++m) windowed(m);

    double norm[kExpBins];  // bin gain of the mix, negated
    std::fill(norm + c0, norm + c1, 0.0);
    double u = -1.0 / 3.0;
    for (int m = c0 - 4; m < c1; ++m) {
        double g;
        if (parts[m] >= mix[m])
            g = -1.0;
        else if (parts[m] <= 0.0)
            g = u;
        else
            g = -DSPsqrtdiv(parts[m], mix[m]);
        g = std::max(g, 3.0 * u);  // the gain grows by at most a factor 3 from one position to the next
        if (g == 0.0) g = kMinFineGain;
        for (int i = std::max(m, c0); i < std::min(m + kNormWindow, c1); ++i) norm[i] += g * tcwind[i - m];
        u = g;
    }
    for (int i = c0; i < c1; ++i) {
        ctc[i] *= -norm[i];
        cti[i] *= -norm[i];
    }
}

// Power of the coupling channel in every coupled block, and its band power per time group.
void calc_compcoords(EncoderState& st) {
    for (int b = 0; b < kBlocks; ++b) {
        if (!st.cplinu[b]) continue;
        const double* ctc = st.tc[b][st.cplchan[b]];
        const double* cti = st.tci[b][st.cplchan[b]];
        for (int i = st.cplstrtmant[b]; i < st.cplendmant[b]; ++i) st.cplpow[b][i] = calc_pow(ctc[i], cti[i]);
    }
    for (int g = 0; g < kBlocks; ++g)
        if (group_start_with_coupling(st, g)) timefreqavg(st, st.cplpow, st.compcoords[g], g);
}

// Band gain that brings the coupling channel's power to the coupled channels' total; where the result would
// peak above full scale the gain is limited and the coordinates raised by the same factor.
void calccplnorm(EncoderState& st, int g) {
    for (int band = 0; band < st.ncplfrqshr[g]; ++band) {
        const double t = st.maxcplcoords[g][band] / 64.0;
        const double p = st.compcoords[g][band];
        double norm;
        if (t >= p)
            norm = -1.0;
        else if (t == 0.0)
            norm = 0.0;
        else
            norm = -DSPsqrtdiv(t, p);
        const double d = st.peakcpltc[g][band];
        if (-norm * d > 0.125) {
            const double f = 8.0 * (-norm * d);
            norm = -0.125 / d;
            for (int ch = 0; ch < st.nfchans; ++ch)
                if (st.chincpl[g][ch]) st.cplcoords[g][ch][band] *= f;
        }
        st.cplnorm[g][band] = norm;
    }
}

// Applies the band gains (and undoes the mix weight) over the group's blocks.
void timefreqnorm(EncoderState& st, int g) {
    const int row = st.cplchan[g];
    for_each_band(st, g, [&](int band, int lo, int hi) {
        const double gain = -8.0 * st.cplnorm[g][band];
        for (int b = g; b < g + st.cpltimshrsz[g]; ++b)
            for (int i = lo; i < hi; ++i) {
                st.tc[b][row][i] *= gain;
                st.tci[b][row][i] *= gain;
            }
    });
}

// Master exponent from the smallest exponent; every exponent is capped at what the master code can reach.
int16_t calc_mastexp(int16_t* exponents, int count) {
    int16_t m = kCoordExpLimit;
    for (int i = 0; i < count; ++i) m = std::min(m, exponents[i]);
    const int16_t mstr = m < 3 ? 0 : m < 6 ? 1 : m < 9 ? 2 : 3;
    const int16_t cap = static_cast<int16_t>(3 * mstr + 15);
    for (int i = 0; i < count; ++i) exponents[i] = std::min(exponents[i], cap);
    return mstr;
}

}  // namespace

void cpl_init(EncoderState& st) {
    const bool kara = karaoke(st);
    for (int b = 0; b < kBlocks; ++b) {
        st.cplinu[b] = st.acmod == 0 ? 0 : st.cplenabl;
        // A channel is coupled only where it keeps its dither (not in a switched block or the one after it).
        std::fill_n(st.chincpl[b], kMaxFbw, 0);
        int coupled = 0;
        for (int ch = 0; ch < st.nfchans && st.cplinu[b]; ++ch) {
            const int slot = chantab[st.acmod][ch];
            const bool kept_apart = kara && (slot == kSlotCentre || slot == kSlotLeftSur || slot == kSlotRightSur);
            st.chincpl[b][ch] = static_cast<int16_t>(st.dithflag[b][ch] == 1 && !kept_apart);
            coupled += st.chincpl[b][ch];
        }
        if (coupled < 2) st.cplinu[b] = 0;

        st.phsflginu[b] = 0;
        std::fill_n(st.phsflg[b], kCplSubbands, 0);
        std::fill_n(st.cplbndstrc[b], kCplSubbands, 0);
        std::fill_n(st.cplfrqshrsz[b], kCplSubbands, 0);
        st.ncplfrqshr[b] = 0;
        if (st.cplinu[b]) {
            st.cplchan[b] = static_cast<int16_t>(std::find(st.chincpl[b], st.chincpl[b] + kMaxFbw, 1) - st.chincpl[b]);
            st.cplbegf[b] = st.cplminfcod;
            st.cplendf[b] = st.audbwcod;
            for (int k = st.cplbegf[b] + 1; k < st.cplendf[b]; ++k) st.cplbndstrc[b][k] = defcplbndstrc[k];
            // Bands: walking down, a band closes at every sub-band that does not join the one below.
            int n = 0;
            for (int k = st.cplendf[b] - 1; k >= st.cplbegf[b]; --k) {
                ++n;
                if (st.cplbndstrc[b][k] == 0) {
                    st.cplfrqshrsz[b][k] = static_cast<int16_t>(n);
                    ++st.ncplfrqshr[b];
                    n = 0;
                }
            }
        } else {
            std::fill_n(st.chincpl[b], kMaxFbw, 0);  // fewer than two: nobody is coupled
            st.cplchan[b] = 0;
            st.cplbegf[b] = st.cplendf[b] = 0;
        }
        st.ncplbnds[b] = static_cast<int16_t>(st.cplendf[b] - st.cplbegf[b]);
        st.cplstrtmant[b] = static_cast<int16_t>(st.cplinu[b] ? subband_bin(st.cplbegf[b]) : 0);
        st.cplendmant[b] = static_cast<int16_t>(st.cplinu[b] ? subband_bin(st.cplendf[b]) : 0);
        st.ncplmants[b] = static_cast<int16_t>(st.cplendmant[b] - st.cplstrtmant[b]);
        std::copy_n(st.chincpl[b], kMaxFbw, st.cplcoe[b]);
    }

    // A new coupling strategy wherever anything of the set-up changes.
    st.cplstre[0] = 1;
    for (int b = 1; b < kBlocks; ++b) {
        bool same = st.cplinu[b] == st.cplinu[b - 1];
        if (same && st.cplinu[b]) {
            same = std::equal(st.chincpl[b], st.chincpl[b] + kMaxFbw, st.chincpl[b - 1]) &&
                   st.phsflginu[b] == st.phsflginu[b - 1] && st.cplbegf[b] == st.cplbegf[b - 1] &&
                   st.cplendf[b] == st.cplendf[b - 1] &&
                   std::equal(st.cplbndstrc[b] + st.cplbegf[b], st.cplbndstrc[b] + st.cplendf[b],
                              st.cplbndstrc[b - 1] + st.cplbegf[b]);
        }
        st.cplstre[b] = same ? 0 : 1;
    }
}

void couple_e(EncoderState& st) {
    for (int b = 0; b < kBlocks; ++b) {
        if (!st.cplinu[b]) continue;
        for (int ch = 0; ch < st.nfchans; ++ch) {
            if (!st.chincpl[b][ch]) continue;
            for (int i = st.cplstrtmant[b]; i < st.cplendmant[b]; ++i)
                st.tcpow[ch][b][i] = calc_pow(st.tc[b][ch][i], st.tci[b][ch][i]);
        }
    }

    // First pass: every coupled block is its own group (cplcoe still equals chincpl). The coordinates it
    // yields decide where new ones are sent; the second pass averages each over the blocks that share it.
    set_time_groups(st);
    form_coordinates(st);
    decide_new_coordinates(st);
    set_time_groups(st);
    form_coordinates(st);

    for (int b = 0; b < kBlocks; ++b)
        if (st.cplinu[b]) cplmix(st, b);
    for (int b = 0; b < kBlocks; ++b)
        if (st.cplinu[b]) calc_finecplnorm(st, b);
    calc_compcoords(st);

    // Magnitude exponents of the coupling channel for the strategy stage.
    for (int b = 0; b < kBlocks; ++b) {
        if (!st.cplinu[b]) continue;
        const int c0 = st.cplstrtmant[b];
        calc_pexps(st.cplpow[b] + c0, st.exps[b][st.cplchan[b]] + c0, st.ncplmants[b], kPowExpLimit);
    }

    for (int g = 0; g < kBlocks; ++g) {
        if (!group_start_with_coupling(st, g)) continue;
        timefreqmax(st, g);
        calccplnorm(st, g);
        timefreqnorm(st, g);
    }
    calc_compcoords(st);  // compcoords now describe the final coupling channel
}

void format_cplcoords(EncoderState& st) {
    for (int g = 0; g < kBlocks; ++g) {
        if (!group_start_with_coupling(st, g)) continue;
        const int bands = st.ncplfrqshr[g];
        for (int ch = 0; ch < st.nfchans; ++ch) {
            if (!st.chincpl[g][ch]) continue;
            double* coords = st.cplcoords[g][ch];
            int16_t* exps = st.cplcoexp[g][ch];
            calc_exps(coords, exps, bands, kCoordExpLimit);  // also limits each coordinate to [-1, 0.99999999]
            const int16_t mstr = calc_mastexp(exps, bands);
            const int cap = 3 * mstr + 15;
            st.mstrcplco[g][ch] = mstr;
            for (int band = 0; band < bands; ++band) {
                const int e = exps[band];
                const double x = coords[band] * exptbl.v[e];
                // At the cap the mantissa has no implied leading one; otherwise the leading one is dropped.
                const int scale = e == cap ? 2 : 4;
                st.cplco[g][ch][band] = static_cast<int16_t>((DSPf2s(x) * scale) & kMantMask);
                exps[band] = static_cast<int16_t>(e - 3 * mstr);
            }
        }
    }
}

}  // namespace ossra::enc
