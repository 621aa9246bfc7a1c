#include "engine/common/bitalloc.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>

#include "engine/common/mantissa_tables.h"

namespace ossra::common {

namespace {

constexpr int kBins = 256;           // bins of a pointer row
constexpr int kSingleBinBands = 28;  // bands 0-27 hold one bin each

// Low-frequency compensation of band b, from its power and the next band's.
int lowcomp_step(int lowcomp, int bndpsd, int next, int band) {
    if (band < 7) {
        if (bndpsd + 256 == next) return 384;
        if (bndpsd > next) return std::max(0, lowcomp - 64);
        return lowcomp;
    }
    if (band < 20) {
        if (bndpsd + 256 == next) return 320;
        if (bndpsd > next) return std::max(0, lowcomp - 64);
        return lowcomp;
    }
    return std::max(0, lowcomp - 128);
}

}  // namespace

int calc_gbarrays(const int16_t* exps, int16_t* psd, int16_t* mask, int startbin, int endbin, int startband,
                  const MaskParams& p, int& fastleak, int& slowleak) {
    if (endbin <= startbin) return startband;
    int bndpsd[kBands + 1] = {};
    for (int bin = startbin; bin < endbin; ++bin) psd[bin] = static_cast<int16_t>(3072 - 128 * exps[bin]);

    // Band powers: the bins of a band log-added into one value.
    int endband = startband;
    for (int bin = startbin; bin < endbin && endband < kBands; ++endband) {
        const int last = std::min<int>(babndtab[endband], endbin);
        int sum = psd[bin++];
        for (; bin < last; ++bin) {
            const int d = sum - psd[bin];
            sum = std::max<int>(sum, psd[bin]) + latab[std::min(std::abs(d) >> 1, kLatabSize - 1)];
        }
        bndpsd[endband] = sum;
    }

    const bool lfe = endbin == 7;  // the LFE skips the compensation look-ahead of band 6
    int excite[kBands] = {};
    int band = startband;
    if (startband == 0) {
        int lowcomp = 0;
        lowcomp = lowcomp_step(lowcomp, bndpsd[0], bndpsd[1], 0);
        excite[0] = bndpsd[0] - p.fgain - lowcomp;
        lowcomp = lowcomp_step(lowcomp, bndpsd[1], bndpsd[2], 1);
        excite[1] = bndpsd[1] - p.fgain - lowcomp;
        // Fast start-up until the spectrum stops falling (band 7 at the latest).
        int begin = 7;
        for (band = 2; band < 7; ++band) {
            const bool look_ahead = !(lfe && band == 6);
            if (look_ahead) lowcomp = lowcomp_step(lowcomp, bndpsd[band], bndpsd[band + 1], band);
            fastleak = bndpsd[band] - p.fgain;
            slowleak = bndpsd[band] - p.sgain;
            excite[band] = fastleak - lowcomp;
            if (look_ahead && bndpsd[band] <= bndpsd[band + 1]) {
                begin = band + 1;
                break;
            }
        }
        for (band = begin; band < std::min(endband, 22); ++band) {
            if (!(lfe && band == 6)) lowcomp = lowcomp_step(lowcomp, bndpsd[band], bndpsd[band + 1], band);
            fastleak = std::max(fastleak - p.fdecay, bndpsd[band] - p.fgain);
            slowleak = std::max(slowleak - p.sdecay, bndpsd[band] - p.sgain);
            excite[band] = std::max(fastleak - lowcomp, slowleak);
        }
        band = 22;
    }
    for (; band < endband; ++band) {
        fastleak = std::max(fastleak - p.fdecay, bndpsd[band] - p.fgain);
        slowleak = std::max(slowleak - p.sdecay, bndpsd[band] - p.sgain);
        excite[band] = std::max(fastleak, slowleak);
    }

    const int16_t* threshold = hth[p.fscod & 3];
    for (band = startband; band < endband; ++band) {
        int e = excite[band];
        if (bndpsd[band] < p.dbknee) e += (p.dbknee - bndpsd[band]) >> 2;
        mask[band] = static_cast<int16_t>(std::max<int>(e, threshold[band >> p.halfratecod]));
    }
    return endband;
}

bool calc_delt(int nseg, const int16_t* offsets, const int16_t* lengths, const int16_t* codes, int startband,
               int16_t* deltas) {
    std::fill(deltas, deltas + kBands, int16_t{0});
    bool inside = true;
    int band = startband;
    for (int seg = 0; seg < nseg; ++seg) {
        band += offsets[seg];
        const int16_t delta = deltatab[codes[seg] & 7];
        for (int k = 0; k < lengths[seg]; ++k, ++band) {
            if (band >= kBands) {
                inside = false;
                break;
            }
            deltas[band] = delta;
        }
    }
    return inside;
}

void apply_delt(int16_t* mask, const int16_t* deltas, int fromband, int toband) {
    for (int b = fromband; b < toband; ++b) mask[b] = static_cast<int16_t>(mask[b] + deltas[b]);
}

namespace {

// One count for each pointer as sixteen 16-bit lanes: adding row p counts pointer p, without a store to
// memory for each bin.
struct PointerCounts {
    alignas(16) int16_t row[kBaps][kBaps];
};

constexpr PointerCounts kPointerCounts = [] {
    PointerCounts c{};
    for (int p = 0; p < kBaps; ++p) c.row[p][p] = 1;
    return c;
}();

}  // namespace

bool calc_gbits(int16_t* bap, const int16_t* mask, const int16_t* psd, int snroffset, int floor, bool allzero,
                int* histogram, int startbin, int endbin, int startband, int endband) {
    if (allzero) {
        std::fill(bap + startbin, bap + endbin, int16_t{0});
        return true;
    }
    // Each bin's floored masking value, band by band (a 16-bit value for every floor of the table), eight
    // bins to a store in the wider bands (the slack takes what runs past a band; the next band overwrites it).
    bool in_range = true;
    int16_t floored[kBins + 8];
    int bin = startbin;
    int b = startband;
    if (startband == 0 && startbin == 0) {
        // The one-bin bands at the bottom, eight to a register (the differences saturate far beyond the
        // limits, so they limit as the exact ones do).
        const int single = std::min({kSingleBinBands, endband, endbin});
        const __m128i offset = _mm_set1_epi16(static_cast<int16_t>(snroffset));
        const __m128i fl = _mm_set1_epi16(static_cast<int16_t>(floor));
        const __m128i limit = _mm_set1_epi16(0x1FE0);
        for (int j = 0; j < single; j += 8) {
            const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + j));
            const __m128i t = _mm_max_epi16(_mm_subs_epi16(_mm_subs_epi16(raw, offset), fl), _mm_setzero_si128());
            const int over = _mm_movemask_epi8(_mm_cmpgt_epi16(t, limit));
            const int lanes = std::min(8, single - j);
            if (over & ((1 << (2 * lanes)) - 1)) in_range = false;
            const __m128i m = _mm_add_epi16(_mm_and_si128(_mm_min_epi16(t, limit), limit), fl);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(floored + j), m);
        }
        bin = b = single;
    }
    for (; b < endband && bin < endbin; ++b) {
        const int last = std::min<int>(babndtab[b], endbin);
        int m = mask[b] - snroffset - floor;
        if (m < 0) m = 0;
        if (m > 0x1FE0) {
            m = 0x1FE0;
            in_range = false;
        }
        m = (m & 0x1FE0) + floor;
        if (last - bin == 1) {
            floored[bin] = static_cast<int16_t>(m);
        } else {
            const __m128i v = _mm_set1_epi16(static_cast<int16_t>(m));
            for (int i = bin; i < last; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(floored + i), v);
        }
        bin = std::max(bin, last);
    }
    const int end = bin;

    // The pointer addresses eight bins to a register: a saturated difference clamps as the exact one does.
    int16_t address[kBins];
    int i = startbin;
    const __m128i top = _mm_set1_epi16(kBapAddresses - 1);
    for (; i + 8 <= end; i += 8) {
        const __m128i d = _mm_subs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(psd + i)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(floored + i)));
        const __m128i a = _mm_min_epi16(_mm_max_epi16(_mm_srai_epi16(d, 5), _mm_setzero_si128()), top);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(address + i), a);
    }
    for (; i < end; ++i)
        address[i] = static_cast<int16_t>(std::clamp((psd[i] - floored[i]) >> 5, 0, kBapAddresses - 1));

    if (!histogram) {
        for (i = startbin; i < end; ++i) bap[i] = pvtab[address[i]];
        return in_range;
    }
    __m128i low = _mm_setzero_si128(), high = _mm_setzero_si128();  // counts of pointers 0-7 and 8-15
    for (i = startbin; i < end; ++i) {
        const int p = pvtab[address[i]];
        bap[i] = static_cast<int16_t>(p);
        low = _mm_add_epi16(low, _mm_load_si128(reinterpret_cast<const __m128i*>(kPointerCounts.row[p])));
        high = _mm_add_epi16(high, _mm_load_si128(reinterpret_cast<const __m128i*>(kPointerCounts.row[p] + 8)));
    }
    int16_t counts[kBaps];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(counts), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(counts + 8), high);
    for (int k = 0; k < kBaps; ++k) histogram[k] += counts[k];
    return in_range;
}

}  // namespace ossra::common
