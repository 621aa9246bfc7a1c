/*
 * Measures how loud each filtered block is and how high it peaks. pcm_calc weights the channels,
 * takes peaks and mean squares and, from acmod 3 up, builds the down-mixes. drc_calc turns these
 * into log values, so it must follow pcm_calc for the same block, before the next block overwrites
 * the shared buffers. calc_maxrfmix works apart from both and gathers a mono mix channel by
 * channel. Blocks must come in order, because filter states and the previous block's peaks carry
 * over.
 */
#include "engine/encoder/level_analysis.h"

#include <algorithm>

#include "engine/common/fixed_point.h"
#include "engine/encoder/input_filters.h"
#include "engine/encoder/mode_tables.h"

namespace ossra::enc {

using common::DSPf2s;
using common::DSPlog;
using common::DSPmaxabs;
using common::DSPmeansq_rows;
using common::kFracMax;

// Dialnorm 27 gives 4/144. drc_calc adds it whole to a log power but halved, 2/144, to a log
// amplitude, since squaring an amplitude doubles its log.
const double logdialtab[32] = {
    0.0,        30.0 / 144, 29.0 / 144, 28.0 / 144, 27.0 / 144, 26.0 / 144, 25.0 / 144, 24.0 / 144,
    23.0 / 144, 22.0 / 144, 21.0 / 144, 20.0 / 144, 19.0 / 144, 18.0 / 144, 17.0 / 144, 16.0 / 144,
    15.0 / 144, 14.0 / 144, 13.0 / 144, 12.0 / 144, 11.0 / 144, 10.0 / 144, 9.0 / 144,  8.0 / 144,
    7.0 / 144,  6.0 / 144,  5.0 / 144,  4.0 / 144,  3.0 / 144,  2.0 / 144,  1.0 / 144,  0.0 / 144,
};

// Coefficients in biquad's order. With a2 zero there is a single pole, and the b terms sum to
// about zero (0.57501 - 2 * 0.057501 - 0.460008), so a steady offset adds practically no loudness.
const double lwfcoef[3][5] = {
    {-0.4875, 0.0, 0.57501, -0.057501, -0.460008},
    {-0.48638915, 0.0, 0.6895142, -0.1723938, -0.3447876},
    {-0.4812317, 0.0, 0.8249207, -0.3093567, -0.2062378},
};

// Each row has a gain of about 0.2 at DC, (b0 + b1) / (1 + a1), in the first row 0.2316 / 1.158;
// higher frequencies pass louder.
const double premphcoeftab[3][3] = {
    {0.15799, 0.94817056, -0.71657256},
    {0.1581153, 0.88361954, -0.65199648},
    {0.1603119, 0.67723164, -0.44516926},
};

// The centre weight is 5/64: the 5 cancels the pre-emphasis gain of 0.2 at DC and leaves 1/64, as
// in kDmixScale. Left and right lie 3 dB below the centre, the surrounds 6 dB.
const double monomixcoef[5] = {0.055242717265625005, 0.078125, 0.055242717265625005, 0.0390625, 0.0390625};

const double lxrxmixtab[8] = {-0.707106781,  -0.594603557,  -0.5,  -0.4204482075,
                              -0.3535533905, -0.2973017785, -0.25, 0.0};

const int16_t rightchnum[8] = {1, -1, 1, 2, 1, 2, 1, 2};

namespace {

// filtbuf holds about half the input, so 1/64 of it is about 1/128 of the input, the scale
// kPeakScale gives the doubled peaks.
constexpr double kDmixScale = 1.0 / 64;  // k: a front channel's share of a down-mix, in the /128 peak scale
constexpr double kPeakScale = 1.0 / 128;

void scale(const double* __restrict x, double* __restrict out, double k) {
    for (int i = 0; i < kBlockSamples; ++i) out[i] = k * x[i];
}

void accumulate(const double* __restrict x, double* __restrict out, double k) {
    for (int i = 0; i < kBlockSamples; ++i) out[i] += k * x[i];
}

// One down-mix buffer as the sum of its channels' shares, in channel order: scaled from the first (or
// added to zero), each later one added. Summed sample by sample in one pass, each sample's products and
// sums those of adding the channels one after another.
struct MixTerms {
    double* out = nullptr;
    // Adding 0.0 turns a product of -0.0 into +0.0, so the result matches adding to a cleared
    // buffer bit for bit.
    bool from_zero = false;
    int n = 0;
    const double* x[kMaxFbw] = {};
    double k[kMaxFbw] = {};

    // Resets n, so a term added before the start would be lost.
    void start(double* buf, const double* first, double coef) { out = buf, from_zero = false, n = 0, add(first, coef); }
    void zero(double* buf) { out = buf, from_zero = true, n = 0; }
    void add(const double* from, double coef) { x[n] = from, k[n] = coef, ++n; }
};

// The terms are summed in the order they were added, because floating-point rounding depends on
// it. out must not overlap an input, as __restrict promises.
template <int N>
void mix_terms(const MixTerms& t) {
    double* __restrict out = t.out;
    const double* x[N];
    double k[N];
    for (int j = 0; j < N; ++j) x[j] = t.x[j], k[j] = t.k[j];
    for (int i = 0; i < kBlockSamples; ++i) {
        double v = t.from_zero ? 0.0 + k[0] * x[0][i] : k[0] * x[0][i];
        for (int j = 1; j < N; ++j) v += k[j] * x[j][i];
        out[i] = v;
    }
}

void mix(const MixTerms& t) {
    switch (t.n) {
        // A mix that received no term must still be silent, or drc_calc would measure the samples
        // of an earlier block.
        case 0: std::fill(t.out, t.out + kBlockSamples, 0.0); break;
        case 1: mix_terms<1>(t); break;
        case 2: mix_terms<2>(t); break;
        case 3: mix_terms<3>(t); break;
        case 4: mix_terms<4>(t); break;
        default: mix_terms<5>(t); break;
    }
}

// The Lt/Rt, Lo/Ro (and karaoke) down-mixes of the block of every full-bandwidth channel, by slot.
void downmix(EncoderState& st) {
    const bool kara = karaoke(st);
    const double k = kDmixScale;
    // The table holds minus half the gain, so -1/32 leaves gain / 64: code 4 gives 0.35355 / 32 =
    // 0.01105, which is 0.7071 * k.
    const double t = -(1.0 / 32) * lxrxmixtab[st.ltrtcmixlev];
    const double o = -(1.0 / 32) * lxrxmixtab[st.lorocmixlev];
    const double u = -(1.0 / 32) * lxrxmixtab[st.ltrtsurmixlev];
    const double v = -(1.0 / 32) * lxrxmixtab[st.lorosurmixlev];
    MixTerms lt, rt, lo, ro, lk, rk;
    for (int ch = 0; ch < st.nfchans; ++ch) {
        const double* x = st.filtbuf[ch];
        const int slot = chantab[st.acmod][ch];
        switch (slot) {
            case kSlotLeft:  // first in every mode with a down-mix: starts the block's buffers
                lt.start(st.dmixLt, x, k);
                lo.start(st.dmixLo, x, k);
                rt.zero(st.dmixRt);
                ro.zero(st.dmixRo);
                if (kara) {
                    lk.start(st.dmixLk, x, k);
                    rk.zero(st.dmixRk);
                }
                break;
            case kSlotCentre:
                lt.add(x, t);
                rt.add(x, t);
                lo.add(x, o);
                ro.add(x, o);
                break;
            case kSlotRight:
                rt.add(x, k);
                ro.add(x, k);
                break;
            case kSlotLeftSur:
                // Lt takes the surrounds inverted and Rt takes them upright, so a matrix decoder
                // can recover them from the difference. Lo and Ro keep the sign.
                lt.add(x, -u);
                rt.add(x, u);
                lo.add(x, v);
                break;
            case kSlotRightSur:
                lt.add(x, -u);
                rt.add(x, u);
                ro.add(x, v);
                break;
        }
        // The karaoke pair ignores the mix levels: Lk takes all but right and Rk all but left,
        // each at the full weight k.
        if (kara && slot != kSlotLeft) {
            if (slot != kSlotRight) lk.add(x, k);
            rk.add(x, k);
        }
    }
    for (const MixTerms* m : {&lt, &rt, &lo, &ro, &lk, &rk})
        if (m->out) mix(*m);
}

}  // namespace

void pcm_calc(EncoderState& st, int b) {
    // Loudness weighting of every full-bandwidth channel at once.
    const double* in[kMaxFbw];
    double* out[kMaxFbw];
    double* state[kMaxFbw];
    for (int ch = 0; ch < st.nfchans; ++ch)
        in[ch] = st.filtbuf[ch], out[ch] = st.lwfbuf[ch], state[ch] = st.lwfstate[ch];
    // lwfstate carries the filter history into the next block, so a second call for the same block
    // would disturb it.
    biquad_multi(in, out, state, lwfcoef[st.fscod], 1, st.nfchans, kBlockSamples, st.avx);

    // The mean squares of every block and every weighted block at once.
    const double* rows[kMaxChans + kMaxFbw];
    double meansq[kMaxChans + kMaxFbw];
    for (int ch = 0; ch < st.nchans; ++ch) rows[ch] = st.filtbuf[ch];
    // The weighted rows follow the plain ones: with 6 coded channels, 5 of them full-bandwidth,
    // channel 2 has its plain mean square at 2 and its weighted one at 8.
    for (int ch = 0; ch < st.nfchans; ++ch) rows[st.nchans + ch] = st.lwfbuf[ch];
    DSPmeansq_rows(rows, st.nchans + st.nfchans, kBlockSamples, meansq);

    for (int ch = 0; ch < st.nchans; ++ch) {
        const double* buf = st.filtbuf[ch];
        const int slot = chantab[st.acmod][ch];
        const double p = 2 * DSPmaxabs(buf, 1, kBlockSamples);  // doubled: undoes the input scaling
        st.maxpcm[b][ch] = std::max(p, st.lastmaxpcm[ch]);      // the 512 samples the block's transform covers
        st.lastmaxpcm[ch] = p;
        st.pcmmeansq[b][ch] = meansq[ch];
        st.frame_maxpcm[slot] = std::max(st.frame_maxpcm[slot], DSPf2s(st.maxpcm[b][ch]));
        // The LFE counts for peaks and mean squares but has no weighted row, so it stays out of
        // the loudness.
        if (ch >= st.nfchans) continue;
        st.loudness_chan[ch] = meansq[st.nchans + ch];
    }
    if (st.acmod >= 3) downmix(st);
}

// Needs ch from 0 to nfchans - 1 in order: channel 0 overwrites the mix buffer, and the last one
// triggers the filter and the peak search.
void calc_maxrfmix(EncoderState& st, int b, int ch) {
    if (!st.rfpremphon) {
        st.maxrfmix = kFracMax;
        return;
    }
    const double k = monomixcoef[chantab[st.acmod][ch]];
    if (ch == 0)
        scale(st.filtbuf[ch], st.rfmixbuf, k);
    else
        accumulate(st.filtbuf[ch], st.rfmixbuf, k);
    if (ch != st.nfchans - 1) return;

    polezero(st.rfmixbuf, 1, st.rfmixbuf, 1, st.premphval, premphcoeftab[st.fscod], kBlockSamples);
    if (b == 0) st.maxrfmix = 0;
    st.maxrfmix = std::max(st.maxrfmix, DSPmaxabs(st.rfmixbuf, 1, kBlockSamples));
    // maxrfmix is a linear peak until the last block and a log value after it, so it must not be
    // read in mid-frame.
    if (b == kBlocks - 1) st.maxrfmix = std::min(DSPlog(st.maxrfmix) + logdialtab[st.dialnorm] / 2, kFracMax);
}

void drc_calc(EncoderState& st, int b) {
    // Loudness: powers take the full dialogue offset.
    double power;
    // Mode 0 carries two separate programmes: channel 1 is measured with dialnorm2 into the fields
    // ending in 2, channel 0 with dialnorm.
    if (st.acmod == 0) {
        st.log_loudness2[b] = std::min(DSPlog(st.loudness_chan[1]) + logdialtab[st.dialnorm2], kFracMax);
        st.mindynms2 = std::min(st.mindynms2, DSPf2s(st.log_loudness2[b]));
        power = st.loudness_chan[0];
    } else {
        if (karaoke(st)) {
            // Only left and right count for karaoke loudness; acmod 7 reads channels 0 and 2.
            power = st.loudness_chan[0] + st.loudness_chan[rightchnum[st.acmod]];
        } else {
            power = 0;
            for (int ch = 0; ch < st.nfchans; ++ch) power += st.loudness_chan[ch];
        }
        // A sum over channels can exceed full scale, so it is capped before the log.
        power = std::min(power, kFracMax);
    }
    st.log_loudness[b] = std::min(DSPlog(power) + logdialtab[st.dialnorm], kFracMax);
    st.mindynms = std::min(st.mindynms, DSPf2s(st.log_loudness[b]));

    // Peak: amplitudes take half the dialogue offset.
    double peak;
    if (st.acmod == 0) {
        st.maxmix2[b] = std::min(DSPlog(st.maxpcm[b][1] * kPeakScale) + logdialtab[st.dialnorm2] / 2, kFracMax);
        peak = st.maxpcm[b][0] * kPeakScale;
    } else {
        peak = 0;
        // Runs to nchans, so the LFE counts here, unlike in the loudness.
        for (int ch = 0; ch < st.nchans; ++ch) peak = std::max(peak, st.maxpcm[b][ch] * kPeakScale);
        if (st.acmod >= 3) {
            double mix = std::max({DSPmaxabs(st.dmixLt, 1, kBlockSamples), DSPmaxabs(st.dmixLo, 1, kBlockSamples),
                                   DSPmaxabs(st.dmixRt, 1, kBlockSamples), DSPmaxabs(st.dmixRo, 1, kBlockSamples)});
            if (karaoke(st))
                mix = std::max({mix, DSPmaxabs(st.dmixLk, 1, kBlockSamples), DSPmaxabs(st.dmixRk, 1, kBlockSamples)});
            // maxpcm already spans two blocks, and lastmaxmix gives the mixes the same span: mix
            // peaks of 0.3, 0.1, 0.1 count as 0.3, 0.3, 0.1. The mixes are already in the /128
            // scale.
            peak = std::max({peak, st.lastmaxmix, mix});
            st.lastmaxmix = mix;
        } else {
            st.lastmaxmix = 0;
        }
    }
    st.maxmix[b] = std::min(DSPlog(peak) + logdialtab[st.dialnorm] / 2, kFracMax);
}

}  // namespace ossra::enc
