#include "engine/common/bitalloc.h"

#include <algorithm>
#include <cstdlib>

namespace ossra::common {

namespace {

// Low-frequency compensation of band b, from its power and the next band's.
int lowcomp_step(int lowcomp, int bndpsd, int next, int band)
{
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
                  const MaskParams& p, int& fastleak, int& slowleak)
{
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
               int16_t* deltas)
{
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

void apply_delt(int16_t* mask, const int16_t* deltas, int fromband, int toband)
{
    for (int b = fromband; b < toband; ++b) mask[b] = static_cast<int16_t>(mask[b] + deltas[b]);
}

bool calc_gbits(int16_t* bap, const int16_t* mask, const int16_t* psd, int snroffset, int floor, bool allzero,
                int* histogram, int startbin, int endbin, int startband, int endband)
{
    if (allzero) {
        std::fill(bap + startbin, bap + endbin, int16_t{0});
        return true;
    }
    bool in_range = true;
    int bin = startbin;
    for (int b = startband; b < endband && bin < endbin; ++b) {
        const int last = std::min<int>(babndtab[b], endbin);
        int m = mask[b] - snroffset - floor;
        if (m < 0) m = 0;
        if (m > 0x1FE0) {
            m = 0x1FE0;
            in_range = false;
        }
        m = (m & 0x1FE0) + floor;
        for (; bin < last; ++bin) {
            const int address = std::clamp((psd[bin] - m) >> 5, 0, kBapAddresses - 1);
            bap[bin] = pvtab[address];
            if (histogram) ++histogram[bap[bin]];
        }
    }
    return in_range;
}

}  // namespace ossra::common
