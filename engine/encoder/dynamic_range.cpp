#include "engine/encoder/dynamic_range.h"

#include <algorithm>
#include <initializer_list>

#include "engine/common/fixed_point.h"

namespace ossra::enc {

using common::DSPf2s;
using common::DSPsat;
using common::kFracMax;

namespace {

constexpr double kFullScaleLog = 0.14583333333333334;  // 7/48: full scale in the /128 peak scale
constexpr double kRfMargin = 0.03819444443971;         // 11/288: 11 dB of amplitude

// Shared smoothing of the built-in profiles; only the slow release, the thresholds and the curve differ.
constexpr COMP_PL preset(double attack_thr, double fast_rel, double slow_rel, double release_thr,
                         std::initializer_list<COMP_PL::Point> curve) {
    COMP_PL p{0.5866462, 0.9480639, attack_thr, fast_rel, slow_rel, release_thr, 0.0, 1.0, 10, {}};
    int i = 0;
    for (const auto& pt : curve) p.curve[i++] = pt;
    return p;
}

constexpr double kAttackThr = 0.10381025297867275;
constexpr double kReleaseThr = 0.13841367063823035;

}  // namespace

const COMP_PL comp_preset[5] = {
    preset(kAttackThr, 0.9946809, 0.9982238, kReleaseThr,
           {{1.0, 0.125},
            {0.36008316416535624, 0.125},
            {0.27703496178241804, 0.0},
            {0.24243154412286044, 0.0},
            {0.17322470880374527, -0.10416666666666667},
            {0.034811038165514924, -0.5},
            {0.0, -0.5}}),
    preset(kAttackThr, 0.9946809, 0.9982238, kReleaseThr,
           {{1.0, 0.125},
            {0.4292899994844714, 0.125},
            {0.3462417971015332, 0.0},
            {0.20782812646330284, 0.0},
            {0.1386212911441877, -0.10416666666666667},
            {0.00020762050595734107, -0.5},
            {0.0, -0.5}}),
    preset(kAttackThr, 0.9946809, 0.9994668, kReleaseThr,
           {{1.0, 0.25},
            {0.44313136654829444, 0.25},
            {0.27703496178241804, 0.0},
            {0.24243154412286044, 0.0},
            {0.17322470880374527, -0.10416666666666667},
            {0.034811038165514924, -0.5},
            {0.0, -0.5}}),
    preset(kAttackThr, 0.9946809, 0.9982238, kReleaseThr,
           {{1.0, 0.25},
            {0.5123382018674096, 0.25},
            {0.3462417971015332, 0.0},
            {0.20782812646330284, 0.0},
            {-0.12436468306844994, -0.5}}),
    preset(0.06920683531911517, 0.9736857, 0.9946809, 0.06920683531911517,
           {{1.0, 0.3125},
            {0.40679777800575895, 0.3125},
            {0.27703496178241804, 0.0},
            {0.24243154412286044, 0.0},
            {0.17322470880374527, -0.10416666666666667},
            {0.034811038165514924, -0.5},
            {0.0, -0.5}}),
};

void calc_clip_gain(double level, double& limit, int16_t& hold, double margin, double step, int16_t hold_len) {
    const double target = 6 * (level - kFullScaleLog) - margin;  // 6 turns log values into gain values
    if (target < limit + step) {
        limit = target;
        hold = hold_len;
    } else if (hold != 0) {
        --hold;
    } else {
        limit = limit + step;
    }
}

namespace {

// The profile's static gain at `level`. The curve runs from quiet to loud; a caller's curve that never
// reaches the engine's levels ends at its 16th point.
double curve_gain(const COMP_PL& p, double level) {
    constexpr int kPoints = sizeof p.curve / sizeof p.curve[0];
    if (level >= p.curve[0].level) return p.curve[0].gain;
    int k = 1;
    while (k < kPoints && p.curve[k].level > level) ++k;
    if (k == kPoints) return p.curve[kPoints - 1].gain;
    const COMP_PL::Point& a = p.curve[k - 1];
    const COMP_PL::Point& b = p.curve[k];
    return a.gain + (b.gain - a.gain) * (level - a.level) / (b.level - a.level);
}

}  // namespace

void calc_drc_gain(double level, const COMP_PL* profile, double limit, double& state, int16_t& hold, double& gain) {
    if (!profile) {
        state = 1.0;
        hold = 0;
        gain = std::min(limit, 0.0);
        return;
    }
    const COMP_PL& p = *profile;
    const double c = curve_gain(p, level);
    const double d = level - state;
    double a;
    if (d < 0) {  // louder than the state
        if (c > gain) {
            a = p.slow_release;
        } else {
            hold = p.hold;
            a = -d < p.attack_threshold ? p.slow_attack : p.fast_attack;
        }
    } else if (hold > 0) {
        --hold;
        a = 1;
    } else if (level > p.quiet_threshold) {
        a = p.quiet_release;
    } else {
        a = d < p.release_threshold ? p.slow_release : p.fast_release;
    }
    state = a * state + (1 - a) * level;
    gain = std::min(a * gain + (1 - a) * c, limit);
}

double calc_rflev(const double* values, double rf) {
    double m = rf;
    for (int b = 0; b < kBlocks; ++b) m = std::min(m, values[b]);
    return m - kRfMargin;
}

namespace {

// Shared shape of both word formats: `w` holds log2 of the gain with `step_bits` integer bits (the exponent
// X, signed) above the fraction; the mantissa Y is 2^(f-1) by a quadratic, plus half a mantissa step.
int16_t fmt_word(int16_t w, int step_bits, double rounding, int mant_divisor, int mant_mask) {
    const int frac_bits = 16 - step_bits;
    const int frac_mask = (1 << frac_bits) - 1;
    const int step = 1 << frac_bits;
    int e = w & ~frac_mask;  // keeps the sign
    const double f = static_cast<double>(w & frac_mask) / step;
    double y = 0.9979554 + 0.6674432 * (f - 1) + 0.1713425 * ((f - 1) * (f - 1)) + rounding;
    if (y >= 1) {
        if (e >= 0x8000 - step) {  // the largest exponent: saturate the mantissa
            y = kFracMax;
        } else {
            e += step;
            y = 0;
        }
    }
    return DSPsat(static_cast<int16_t>(e), static_cast<int16_t>((DSPf2s(y) / mant_divisor) & mant_mask));
}

}  // namespace

int16_t fmt_dynrng(double gain) {
    return fmt_word(DSPf2s(2 * gain), 3, 0.0078125, 2, 0x1F00);  // X 3 bits, Y 5 bits
}

int16_t fmt_compr(double gain) {
    const int16_t w = fmt_word(DSPf2s(gain), 4, 0.015625, 4, 0x0F00);  // X 4 bits, Y 4 bits
    return w == 0 ? static_cast<int16_t>(0xFF00) : w;                  // 0 dB is sent as -0.28 dB
}

namespace {

// The words of one channel (the first, or the second of 1+1): its measurements, profiles, smoothing states
// and limits, and the words it sends.
struct DrcChannel {
    const double* maxmix;
    const double* log_loudness;
    const COMP_PL* dynrng_pl;
    const COMP_PL* compr_pl;
    double &dlim_gain, &dyn_state, &dyn_gain, &clim_gain, &compr_state, &compr_gain;
    int16_t &dlim_hold, &dyn_hold, &clim_hold, &compr_hold;
    bool extern_dynrng, extern_compr;
    int16_t* dynrng;
    int16_t* dynrnge;
    int16_t &mindynrng, &compr, &compre;
};

DrcChannel first_channel(EncoderState& st) {
    return {st.maxmix,
            st.log_loudness,
            st.dynrng_pl,
            st.compr_pl,
            st.dlim_gain,
            st.dyn_state,
            st.dyn_gain,
            st.clim_gain,
            st.compr_state,
            st.compr_gain,
            st.dlim_hold,
            st.dyn_hold,
            st.clim_hold,
            st.compr_hold,
            st.extern_dynrng_flag != 0,
            st.extern_compr_flag != 0,
            st.dynrng,
            st.dynrnge,
            st.mindynrng,
            st.compr,
            st.compre};
}

DrcChannel second_channel(EncoderState& st) {
    return {st.maxmix2,
            st.log_loudness2,
            st.dynrng2_pl,
            st.compr2_pl,
            st.dlim_gain2,
            st.dyn_state2,
            st.dyn_gain2,
            st.clim_gain2,
            st.compr_state2,
            st.compr_gain2,
            st.dlim_hold2,
            st.dyn_hold2,
            st.clim_hold2,
            st.compr_hold2,
            st.extern_dynrng2_flag != 0,
            st.extern_compr2_flag != 0,
            st.dynrng2,
            st.dynrng2e,
            st.mindynrng2,
            st.compr2,
            st.compr2e};
}

void channel_words(DrcChannel c, double maxrfmix) {
    c.mindynrng = 0;
    for (int b = 0; b < kBlocks; ++b) {
        calc_clip_gain(c.maxmix[b], c.dlim_gain, c.dlim_hold, 1.0 / 256, 0.000125, 30);
        if (!c.extern_dynrng) {
            calc_drc_gain(c.log_loudness[b], c.dynrng_pl, c.dlim_gain, c.dyn_state, c.dyn_hold, c.dyn_gain);
            c.dynrng[b] = fmt_dynrng(c.dyn_gain);
        } else {
            c.dynrng[b] = std::min(c.dynrng[b], fmt_dynrng(c.dlim_gain));  // the caller's words, limited
        }
        c.mindynrng = std::min(c.mindynrng, c.dynrng[b]);
    }

    calc_clip_gain(calc_rflev(c.maxmix, maxrfmix), c.clim_gain, c.clim_hold, 1.0 / 128, 0.0015, 5);
    if (!c.extern_compr) {
        double g = kFracMax;
        for (int b = 0; b < kBlocks; ++b) {
            calc_drc_gain(c.log_loudness[b], c.compr_pl, c.clim_gain, c.compr_state, c.compr_hold, c.compr_gain);
            g = std::min(g, c.compr_gain);
        }
        c.compr = fmt_compr(g);
    } else {
        c.compr = std::min(c.compr, fmt_compr(c.clim_gain));
    }

    // A block sends its word where it changes (block 0 unless it is 0 dB).
    c.dynrnge[0] = c.dynrng[0] != 0;
    for (int b = 1; b < kBlocks; ++b) c.dynrnge[b] = c.dynrng[b] != c.dynrng[b - 1];
    c.compre = 1;
}

}  // namespace

void comp_e(EncoderState& st) {
    st.mindynrng = st.mindynrng2 = 0;
    channel_words(first_channel(st), st.maxrfmix);
    if (st.acmod == 0) channel_words(second_channel(st), st.maxrfmix);
}

}  // namespace ossra::enc
