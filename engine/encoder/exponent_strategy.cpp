/*
 * Finds, block by block, where a run of shared exponents starts and how finely its first block
 * codes them. expstrat takes the full-bandwidth channels one by one, then the coupling channel,
 * then the LFE. Starts forced by the block layout are flagged first, spectralseg adds those where
 * the smoothed envelope moved, and the flags become strategies. The passes share the single
 * prevspectexp buffer, so one channel's blocks must run in ascending order and finish before
 * another channel begins; block 0 is flagged beforehand, so its test only loads the buffer.
 */
#include "engine/encoder/exponent_strategy.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>

#include "engine/encoder/bit_packer.h"

namespace ossra::enc {

namespace {

// The values index groupsize, and kReuse has to stay 0 because dfpe and format_e take any nonzero
// strategy as new exponents.
enum : int16_t { kReuse = 0, kD15 = 1, kD25 = 2, kD45 = 3 };

constexpr double kThreshold = 0.37037;   // mean weight per exponent that starts a segment
constexpr int16_t kMaxRunning = 0x7FFF;  // above any exponent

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
void segments_to_strategies(const int16_t* newseg, int16_t* strategy, int stride) {
    // Flags 1 0 0 1 0 1 give D25, reuse, reuse, D25, reuse, D45. Block 0 must be flagged, or the
    // leading blocks would have nothing to reuse.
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

void chseg(EncoderState& st, int ch) {
    int16_t* newseg = st.chnewseg[ch];
    newseg[0] = 1;
    for (int b = 1; b < kBlocks; ++b)
        newseg[b] = st.transflag[b][ch] || st.blksw[b][ch] != st.blksw[b - 1][ch] ||
                    st.chincpl[b][ch] != st.chincpl[b - 1][ch] || st.endmant[b][ch] != st.endmant[b - 1][ch];
    // Flagged blocks go through the test too, since the next block is compared with the envelope
    // this call leaves in prevspectexp.
    for (int b = 0; b < kBlocks; ++b)
        spectralseg(st, 0, std::min<int>(st.endmant[b][ch], kSegmentBins), st.exps[b][ch], &newseg[b]);
}

void calcchstr(EncoderState& st, int ch) {
    segments_to_strategies(st.chnewseg[ch], &st.chexpstr[0][ch], kMaxFbw);
    for (int b = 0; b < kBlocks; ++b) pack_check(st, !(st.blksw[b][ch] && st.chexpstr[b][ch] == kD15));
}

void cplseg(EncoderState& st) {
    for (int b = 0; b < kBlocks; ++b) {
        // Both start at 1 and a single coupled channel without the property clears them; a block
        // with no coupled channel keeps 1.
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
    // Uncoupled blocks leave an older envelope in prevspectexp, but the change of cplinu has
    // already flagged the next coupled block, so the two are not judged against each other.
    for (int b = 0; b < kBlocks; ++b)
        if (st.cplinu[b])
            spectralseg(st, st.cplstrtmant[b], st.cplendmant[b], st.exps[b][st.cplchan[b]], &st.cplnewseg[b]);
}

void lfeseg(EncoderState& st) {
    for (int b = 0; b < kBlocks; ++b) {
        st.lfenewseg[b] = b == 0;
        spectralseg(st, 0, kLfeBins, st.lfeexps[b], &st.lfenewseg[b]);
        st.lfeexpstr[b] = st.lfenewseg[b] ? kD15 : kReuse;
    }
}

}  // namespace

void spectralseg(EncoderState& st, int first, int end, const int16_t* e, int16_t* newseg) {
    // The smoothed envelope p[i] = min(e[i], p[i-1] + 2) from p[first] = e[first] is
    // 2 (i - first) + the smallest e[j] - 2 (j - first) for j up to i: a running minimum, taken eight bins to a
    // register. The weight of a change d is max(2 d - 4, 0), plus 1 for d = 2 (the eswght table).
    int16_t* p = st.prevspectexp;
    const bool judged = !*newseg;
    int sum = 0;
    int i = first;
    int running = kMaxRunning;
    const __m128i ramp = _mm_setr_epi16(0, 2, 4, 6, 8, 10, 12, 14);
    const __m128i top = _mm_set1_epi16(kMaxRunning);
    __m128i carry = top, weights = _mm_setzero_si128();
    for (; i + 8 <= end; i += 8) {
        const __m128i offset = _mm_add_epi16(ramp, _mm_set1_epi16(static_cast<int16_t>(2 * (i - first))));
        __m128i v = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e + i)), offset);
        // Shifts by one, two and four lanes spread each minimum to all higher lanes. The zeros
        // shifted in could win a minimum, so those lanes are filled with kMaxRunning.
        v = _mm_min_epi16(v, _mm_or_si128(_mm_slli_si128(v, 2), _mm_srli_si128(top, 14)));
        v = _mm_min_epi16(v, _mm_or_si128(_mm_slli_si128(v, 4), _mm_srli_si128(top, 12)));
        v = _mm_min_epi16(v, _mm_or_si128(_mm_slli_si128(v, 8), _mm_srli_si128(top, 8)));
        v = _mm_min_epi16(v, carry);
        carry = _mm_shufflehi_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
        carry = _mm_unpackhi_epi64(carry, carry);
        const __m128i smoothed = _mm_add_epi16(v, offset);
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i d = _mm_max_epi16(_mm_sub_epi16(smoothed, before), _mm_sub_epi16(before, smoothed));
        // The comparison yields -1 where d is 2, so subtracting it adds the extra 1.
        const __m128i w =
            _mm_sub_epi16(_mm_max_epi16(_mm_sub_epi16(_mm_add_epi16(d, d), _mm_set1_epi16(4)), _mm_setzero_si128()),
                          _mm_cmpeq_epi16(d, _mm_set1_epi16(2)));
        weights = _mm_add_epi16(weights, w);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), smoothed);
    }
    if (i > first) running = static_cast<int16_t>(_mm_cvtsi128_si32(carry));
    int16_t lanes[8];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), weights);
    for (int16_t w : lanes) sum += w;
    for (; i < end || i == first; ++i) {  // the bins after the last eight, and a one-bin row
        // Exponents 5, 9, 6, 12 give running minima 5, 5, 2, 2 and so the envelope 5, 7, 6, 8.
        running = std::min(running, e[i] - 2 * (i - first));
        const int v = running + 2 * (i - first);
        sum += eswght.v[std::abs(v - p[i])];
        p[i] = static_cast<int16_t>(v);
    }
    // Over 128 bins the limit is about 47.4, so a sum of 48 starts a segment and 47 does not.
    if (judged && sum > kThreshold * (end - first)) *newseg = 1;
}

void expstrat(EncoderState& st) {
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
