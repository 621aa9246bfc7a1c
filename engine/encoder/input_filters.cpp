#include "engine/encoder/input_filters.h"

#include "engine/encoder/mode_tables.h"

namespace ossra::enc {

namespace {

constexpr double kInputGain = 0.49975;  // just under one half: headroom for the later stages
constexpr double kHpfCoef = 0.0001;     // DC high-pass pole at 0.9999

}  // namespace

const double lfecoef[4][5] = {
    {-0.994436, 0.988917, 0.063059, -0.063037, 0.063059},
    {-0.9974555, 0.995118, 0.222851, -0.222748, 0.222851},
    {-0.9957155, 0.99155, 0.008162, -0.008103, 0.008162},
    {-0.999094, 0.998448, 0.134852, -0.1347225, 0.134852},
};

void hpf(EncoderState& st, const double* src, int src_stride, double* dst, int ch)
{
    if (st.hpfon)
        hpfsamps(src, src_stride, dst, 1, kBlockSamples, kInputGain, kHpfCoef, &st.hpfval[ch]);
    else
        sclsamps(src, src_stride, dst, 1, kBlockSamples, kInputGain);
}

void hpfsamps(const double* src, int src_stride, double* dst, int dst_stride, int count, double gain, double coef,
              double* state)
{
    double s = *state;
    for (int i = 0; i < count; ++i) {
        const double y = gain * src[i * src_stride] - s;
        dst[i * dst_stride] = y;
        s = s + coef * y;
    }
    *state = s;
}

void sclsamps(const double* src, int src_stride, double* dst, int dst_stride, int count, double gain)
{
    for (int i = 0; i < count; ++i) dst[i * dst_stride] = gain * src[i * src_stride];
}

void lpf(EncoderState& st, double* buf, int ch)
{
    const bool fbw = ch < st.nfchans;
    // The LFE low-pass delays the LFE about as much as the ring delays the other channels.
    if (st.acmod >= 3 && (fbw || !st.lfelpfon)) chan_delay(st, buf, ch);
    if (fbw && st.bwlpfon)
        biquad(buf, 1, buf, 1, st.bwlpfval[ch], bwlpfcoef[st.audbwcod - 3], 3, kBlockSamples);
    else if (!fbw && st.lfelpfon)
        biquad(buf, 1, buf, 1, st.lfeval, &lfecoef[0][0], 4, kBlockSamples);
}

void chan_delay(EncoderState& st, double* buf, int ch)
{
    const int slot = chantab[st.acmod][ch];
    double* ring = st.chan_dly_buf[slot];
    int in = st.dly_in_ptr[slot];
    for (int i = 0; i < kBlockSamples; ++i) {
        ring[in] = buf[i];
        if (--in < 0) in = kDelayRing - 1;
    }
    int out = st.dly_out_ptr[slot];
    for (int i = 0; i < kBlockSamples; ++i) {
        buf[i] = ring[out];
        if (--out < 0) out = kDelayRing - 1;
    }
    st.dly_in_ptr[slot] = static_cast<int16_t>(in);
    st.dly_out_ptr[slot] = static_cast<int16_t>(out);
}

namespace {

// All N sections advance sample by sample, so that their recursions overlap in the processor; each section
// still computes exactly its own sum in its own order.
template <int N>
void biquad_cascade(const double* src, int src_stride, double* dst, int dst_stride, double* state, const double* coef,
                    int count)
{
    double y1[N], y2[N], x1[N], x2[N];
    for (int sec = 0; sec < N; ++sec) {
        const double* s = state + 4 * sec;
        y1[sec] = s[0], y2[sec] = s[1], x1[sec] = s[2], x2[sec] = s[3];
    }
    for (int i = 0; i < count; ++i) {
        double x = src[i * src_stride];
        for (int sec = 0; sec < N; ++sec) {
            const double* c = coef + 5 * sec;
            // The halved middle coefficients are doubled again here; the order of the sum is the result.
            const double y = 2 * (-y1[sec] * c[0]) - y2[sec] * c[1] + x * c[2] + 2 * (x1[sec] * c[3]) + x2[sec] * c[4];
            x2[sec] = x1[sec];
            x1[sec] = x;
            y2[sec] = y1[sec];
            y1[sec] = y;
            x = y;
        }
        dst[i * dst_stride] = x;
    }
    for (int sec = 0; sec < N; ++sec) {
        double* s = state + 4 * sec;
        s[0] = y1[sec], s[1] = y2[sec], s[2] = x1[sec], s[3] = x2[sec];
    }
}

}  // namespace

void biquad(const double* src, int src_stride, double* dst, int dst_stride, double* state, const double* coef,
            int sections, int count)
{
    switch (sections) {
    case 1: return biquad_cascade<1>(src, src_stride, dst, dst_stride, state, coef, count);
    case 2: return biquad_cascade<2>(src, src_stride, dst, dst_stride, state, coef, count);
    case 3: return biquad_cascade<3>(src, src_stride, dst, dst_stride, state, coef, count);
    case 4: return biquad_cascade<4>(src, src_stride, dst, dst_stride, state, coef, count);
    default: return;
    }
}

void polezero(const double* src, int src_stride, double* dst, int dst_stride, double* state, const double* coef,
              int count)
{
    double y1 = state[0], x1 = state[1];
    for (int i = 0; i < count; ++i) {
        const double x = src[i * src_stride];
        const double y = x * coef[1] + x1 * coef[2] - y1 * coef[0];
        x1 = x;
        y1 = y;
        dst[i * dst_stride] = y;
    }
    state[0] = y1;
    state[1] = x1;
}

}  // namespace ossra::enc
