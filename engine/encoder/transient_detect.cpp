#include "engine/encoder/transient_detect.h"

#include "engine/common/fixed_point.h"
#include "engine/encoder/input_filters.h"

namespace ossra::enc {

using common::DSPmaxabs;

const double trhpfcoef[3][10] = {
    {-0.394592285, 0.186553955, 0.350158691, -0.348388672, 0.350158691, -0.5060424805, 0.561157227, 0.461608887,
     -0.448150635, 0.461608887},
    {-0.3563842775, 0.159912109, 0.332061768, -0.3300476075, 0.332061768, -0.459503174, 0.542602539, 0.442779541,
     -0.4274902345, 0.442779541},
    {-0.1886291505, 0.075439453, 0.258361816, -0.2552490235, 0.258361816, -0.2405700685, 0.48236084, 0.359375,
     -0.334838867, 0.359375},
};

namespace {

// Per time resolution (whole block, halves, quarters): peak ratio over the preceding segment that counts.
constexpr double trthresh[3] = {0.4, 0.25, 0.15};
constexpr double bsthresh[3] = {0.1, 0.075, 0.05};
constexpr int kSegments[3] = {1, 2, 4};
constexpr double kSilencePeak = 0.0015259;  // about 50 / 32768

// Peak history: row r at 6 r; current segments from position 2, the previous block's last ones before them.
bool attack(const double* peak, const double* thresh) {
    for (int r = 0; r < 3; ++r) {
        const double* row = peak + 6 * r;
        for (int k = 2; k < 2 + kSegments[r]; ++k)
            if (row[k] * thresh[r] > row[k - 1]) return true;
    }
    return false;
}

// Flags of one channel from its high-passed block.
void detect(EncoderState& st, int b, int ch) {
    const double ms = st.pcmmeansq[b][ch];
    double* peak = st.trpeak[ch];
    double* halves = peak + 6;
    double* quarters = peak + 12;
    for (int q = 0; q < 4; ++q) quarters[2 + q] = DSPmaxabs(st.trhpfbuf[ch] + 64 * q, 1, 64);
    halves[2] = quarters[3] > quarters[2] ? quarters[3] : quarters[2];
    halves[3] = quarters[5] > quarters[4] ? quarters[5] : quarters[4];
    peak[2] = halves[3] > halves[2] ? halves[3] : halves[2];

    int16_t transflag = attack(peak, trthresh) ? 1 : 0;
    if (peak[2] < kSilencePeak || ms < st.trprevsumsq[ch]) transflag = 0;
    int16_t blksw = attack(peak, bsthresh) ? 1 : 0;
    if (peak[2] < kSilencePeak || 0.5 * ms < st.trprevsumsq[ch]) blksw = 0;  // energy must at least double

    st.trprevsumsq[ch] = ms;
    peak[0] = peak[1];
    peak[1] = peak[2];
    halves[0] = halves[2];
    halves[1] = halves[3];
    quarters[0] = quarters[4];
    quarters[1] = quarters[5];
    st.transflag[b][ch] = transflag;
    st.blksw[b][ch] = blksw;
}

}  // namespace

void tr_det(EncoderState& st, int b) {
    // The high-pass of every full-bandwidth channel at once.
    const double* in[kMaxFbw];
    double* out[kMaxFbw];
    double* state[kMaxFbw];
    for (int ch = 0; ch < st.nfchans; ++ch)
        in[ch] = st.filtbuf[ch], out[ch] = st.trhpfbuf[ch], state[ch] = st.trhpfval[ch];
    biquad_multi(in, out, state, trhpfcoef[st.fscod], 2, st.nfchans, kBlockSamples, st.avx);
    for (int ch = 0; ch < st.nfchans; ++ch) detect(st, b, ch);
}

void calc_dithflgs(EncoderState& st, int b, int ch) {
    st.dithflag[b][ch] = (st.blksw[b][ch] == 0 && st.disabldith[ch] == 0) ? 1 : 0;
    st.disabldith[ch] = st.blksw[b][ch];
}

}  // namespace ossra::enc
