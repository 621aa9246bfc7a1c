#include "engine/encoder/exponent_strategy.h"

#include <algorithm>
#include <cstdlib>

#include "engine/encoder/bit_packer.h"

namespace ossra::enc {

namespace {

enum : int16_t { kReuse = 0, kD15 = 1, kD25 = 2, kD45 = 3 };

constexpr int kSegmentBins = 128;  // only the lower part of the spectrum decides
constexpr double kThreshold = 0.37037;  // mean weight per exponent that starts a segment

// Weight of an exponent change d: 0 for 0 and 1, 1 for 2, 2 (d - 2) from 3 on.
constexpr auto eswght = [] {
    struct {
        int16_t v[32];
    } t{};
    t.v[2] = 1;
    for (int d = 3; d < 32; ++d) t.v[d] = static_cast<int16_t>(2 * (d - 2));
    return t;
}();

// Strategies from the segment flags: counting blocks back from block 5, each segment start gets the
// strategy its length affords.
void segments_to_strategies(const int16_t* newseg, int16_t* strategy, int stride)
{
    int n = 0;
    for (int b = kBlocks - 1; b >= 0; --b) {
        ++n;
        if (!newseg[b]) {
            strategy[b * stride] = kReuse;
            continue;
        }
        strategy[b * stride] = n == 1 ? kD45 : n <= 3 ? kD25 : kD15;
        n = 0;
    }
}

void chseg(EncoderState& st, int ch)
{
    int16_t* newseg = st.chnewseg[ch];
    newseg[0] = 1;
    for (int b = 1; b < kBlocks; ++b)
        newseg[b] = st.transflag[b][ch] || st.blksw[b][ch] != st.blksw[b - 1][ch] ||
                    st.chincpl[b][ch] != st.chincpl[b - 1][ch] || st.endmant[b][ch] != st.endmant[b - 1][ch];
    for (int b = 0; b < kBlocks; ++b)
        spectralseg(st, 0, std::min<int>(st.endmant[b][ch], kSegmentBins), st.exps[b][ch], &newseg[b]);
}

void calcchstr(EncoderState& st, int ch)
{
    segments_to_strategies(st.chnewseg[ch], &st.chexpstr[0][ch], kMaxFbw);
    for (int b = 0; b < kBlocks; ++b) pack_check(st, !(st.blksw[b][ch] && st.chexpstr[b][ch] == kD15));
}

void cplseg(EncoderState& st)
{
    for (int b = 0; b < kBlocks; ++b) {
        st.cplblksw[b] = st.cpltransflag[b] = 1;
        for (int ch = 0; ch < st.nfchans; ++ch) {
            if (!st.chincpl[b][ch]) continue;
            if (!st.blksw[b][ch]) st.cplblksw[b] = 0;
            if (!st.transflag[b][ch]) st.cpltransflag[b] = 0;
        }
    }
    st.cplnewseg[0] = 1;
    for (int b = 1; b < kBlocks; ++b)
        st.cplnewseg[b] = st.cpltransflag[b] || st.cplblksw[b] != st.cplblksw[b - 1] ||
                          st.cplinu[b] != st.cplinu[b - 1] || st.cplstrtmant[b] != st.cplstrtmant[b - 1] ||
                          st.cplendmant[b] != st.cplendmant[b - 1];
    for (int b = 0; b < kBlocks; ++b)
        if (st.cplinu[b])
            spectralseg(st, st.cplstrtmant[b], st.cplendmant[b], st.exps[b][st.cplchan[b]], &st.cplnewseg[b]);
}

void lfeseg(EncoderState& st)
{
    for (int b = 0; b < kBlocks; ++b) {
        st.lfenewseg[b] = b == 0;
        spectralseg(st, 0, kLfeBins, st.lfeexps[b], &st.lfenewseg[b]);
        st.lfeexpstr[b] = st.lfenewseg[b] ? kD15 : kReuse;
    }
}

}  // namespace

void spectralseg(EncoderState& st, int first, int end, const int16_t* e, int16_t* newseg)
{
    int16_t* p = st.prevspectexp;
    if (*newseg) {
        p[first] = e[first];
        for (int i = first + 1; i < end; ++i) p[i] = std::min<int16_t>(e[i], p[i - 1] + 2);
        return;
    }
    int sum = eswght.v[std::abs(e[first] - p[first])];
    p[first] = e[first];
    for (int i = first + 1; i < end; ++i) {
        const int16_t v = std::min<int16_t>(e[i], p[i - 1] + 2);
        sum += eswght.v[std::abs(v - p[i])];
        p[i] = v;
    }
    if (sum > kThreshold * (end - first)) *newseg = 1;
}

void expstrat(EncoderState& st)
{
    for (int ch = 0; ch < st.nfchans; ++ch) {
        chseg(st, ch);
        calcchstr(st, ch);
    }
    if (std::any_of(st.cplinu, st.cplinu + kBlocks, [](int16_t u) { return u != 0; })) {
        cplseg(st);
        segments_to_strategies(st.cplnewseg, st.cplexpstr, 1);
    }
    if (st.lfeon) lfeseg(st);
}

}  // namespace ossra::enc
