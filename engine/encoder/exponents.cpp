/*
 * Turns coefficients into the exponents a block sends, working in place on the exps rows.
 * calc_chexp fills them from magnitudes for the envelope test; bfpe overwrites them with exponents
 * of the cosine coefficients, which it also clamps. With the strategies set, dfpe merges each run
 * of reuse blocks into the block that sends, limits the differences through calc_tentexps and
 * copies the result back over the run. format_e comes last for a block, because it writes the
 * packed groups over the exponents themselves.
 */
#include "engine/encoder/exponents.h"

#include <algorithm>

#include "engine/common/fixed_point.h"
#include "engine/encoder/bit_packer.h"
#include "engine/encoder/exponent_strategy.h"

namespace ossra::enc {

using common::DSPnorm;
using common::DSPnorm4;
using common::kFracMax;
using common::kMaxExp;
using common::Lanes;
using common::load2;
using common::store2;

namespace {

constexpr int kMaxAbsExp = 15;  // four bits carry a channel's first exponent

// Exponents of the complex magnitudes: half the doublings of the power. Four bins at a time.
void calc_magexps(const double* cosine, const double* sine, int16_t* exponents, int count, int limit) {
    const auto power = [&](int at) {
        const Lanes c = load2(cosine + at), s = load2(sine + at);
        // The sum of two squares can pass 1, as 0.8 and 0.8 give 1.28, so it is capped before the
        // doublings are counted.
        const Lanes p = c * c + s * s;
        return p > kFracMax ? Lanes{kFracMax, kFracMax} : p;
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        DSPnorm4(power(i), power(i + 2), limit, exponents + i);
        // Magnitude 0.3 has power 0.09, which takes 3 doublings to reach 0.72; halved and rounded
        // down that is 1, the exponent of 0.3 itself. A limit of 2 * kMaxExp thus becomes kMaxExp.
        for (int k = 0; k < 4; ++k) exponents[i + k] = static_cast<int16_t>(exponents[i + k] >> 1);
    }
    for (; i < count; ++i) {
        double p = cosine[i] * cosine[i] + sine[i] * sine[i];
        if (p > kFracMax) p = kFracMax;
        exponents[i] = static_cast<int16_t>(DSPnorm(p, limit) >> 1);
    }
}

// A reuse block's exponents folded into those of the block it reuses: one set then serves both.
void fold_min(int16_t* kept, const int16_t* reused, int first, int end) {
    // The minimum is needed because a larger exponent would overflow the louder block: 0.3 has
    // exponent 1 and 0.1 has 3, and 0.3 scaled by 8 would be 2.4.
    for (int i = first; i < end; ++i) kept[i] = std::min(kept[i], reused[i]);
}

}  // namespace

void calc_exps(double* coefficients, int16_t* exponents, int count, int limit) {
    const auto limited = [&](int at) {
        Lanes c = load2(coefficients + at);
        c = c >= 1.0 ? Lanes{kFracMax, kFracMax} : c;
        c = c < -1.0 ? Lanes{-1.0, -1.0} : c;
        // Stored back so that later users of the coefficient see the same clamped value its
        // exponent was taken from.
        store2(coefficients + at, c);
        return c;
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) DSPnorm4(limited(i), limited(i + 2), limit, exponents + i);
    for (; i < count; ++i) {
        double& c = coefficients[i];
        if (c >= 1.0)
            c = kFracMax;
        else if (c < -1.0)
            c = -1.0;
        exponents[i] = static_cast<int16_t>(DSPnorm(c, limit));
    }
}

void calc_tentexps(int16_t& r, int16_t* e, int g, int n, bool coupling) {
    // Holds one difference per group, so n may not exceed kExpBins.
    int d[kExpBins];
    for (int i = 0; i < n; ++i) {
        int16_t m = kMaxExp;
        // Starting from kMaxExp also caps the group. Its minimum is kept in the group's first
        // entry until the expansion at the end.
        for (int k = 0; k < g; ++k) m = std::min(m, e[i * g + k]);
        e[i * g] = m;
    }
    int ref = coupling ? r : std::min<int>(r, kMaxAbsExp);
    for (int i = 0; i < n; ++i) d[i] = e[i * g] - (i ? e[(i - 1) * g] : ref);

    // Each correction lowers an exponent: a rise of more than 2 lowers the group itself, a fall of more than
    // 2 lowers the group before (or the reference) and looks back again. The unit steps of one correction
    // are taken at once: in between, nothing else moves.
    for (int i = 0; i < n;) {
        // With reference 4 and exponents 9, 3, 8 the differences 5, -6, 5 become 1, -2, 2, which
        // gives 5, 3, 5. The excess of a rise is passed to the next difference so that the later
        // exponents keep their values.
        if (d[i] > 2) {
            if (i < n - 1) d[i + 1] += d[i] - 2;
            d[i] = 2;
        } else if (d[i] < -2) {
            const int deficit = -2 - d[i];
            if (i > 0) {
                // The group before drops by the deficit while this one stays put. That may make
                // the earlier difference too steep in turn, hence the step back.
                d[i - 1] -= deficit;
                d[i] = -2;
                --i;
            } else {
                // The coupling reference falls by an even amount, rounded up: a first difference
                // of -5 has deficit 3, lowers the reference by 4 and ends at -1. A channel's
                // reference falls by 3 and ends at -2. Either way the reference stays above the
                // first group's exponent.
                const int step = coupling ? 2 : 1;
                const int lowered = (deficit + step - 1) / step * step;
                ref -= lowered;
                d[0] += lowered;
            }
        } else {
            ++i;
        }
    }

    r = static_cast<int16_t>(ref);
    int v = ref;
    for (int i = 0; i < n; ++i) {
        v += d[i];
        for (int k = 0; k < g; ++k) e[i * g + k] = static_cast<int16_t>(v);
    }
}

void calc_chexp(EncoderState& st) {
    // A channel's envelope test reads the magnitude exponents of its lowest bins only, and bfpe replaces the
    // whole row before anything else reads it: the bins above need none.
    for (int b = 0; b < kBlocks; ++b) {
        for (int ch = 0; ch < st.nfchans; ++ch)
            calc_magexps(st.tc[b][ch], st.tci[b][ch], st.exps[b][ch], std::min<int>(st.endmant[b][ch], kSegmentBins),
                         2 * kMaxExp);
        if (st.lfeon) calc_magexps(st.lfetc[b], st.lfetci[b], st.lfeexps[b], kLfeBins, 2 * kMaxExp);
    }
}

void bfpe(EncoderState& st) {
    for (int b = 0; b < kBlocks; ++b) {
        for (int ch = 0; ch < st.nfchans; ++ch) calc_exps(st.tc[b][ch], st.exps[b][ch], st.endmant[b][ch], kMaxExp);
        if (st.cplinu[b]) {
            const int ch = st.cplchan[b], first = st.cplstrtmant[b];
            calc_exps(&st.tc[b][ch][first], &st.exps[b][ch][first], st.ncplmants[b], kMaxExp);
        }
        if (st.lfeon) calc_exps(st.lfetc[b], st.lfeexps[b], kLfeBins, kMaxExp);
    }
}

void dfpe(EncoderState& st) {
    // The strategy stage guarantees what the checks ask; a failure refuses the frame.
    bool new_first = !st.lfeon || st.lfeexpstr[0];
    for (int ch = 0; ch < st.nfchans; ++ch) new_first = new_first && st.chexpstr[0][ch];
    for (int b = 0; b < kBlocks; ++b) {
        if (!st.cplinu[b]) continue;
        new_first = new_first && (st.cplexpstr[b] || (b > 0 && st.cplinu[b - 1]));
    }
    if (!new_first) {
        pack_check(st, false);
        return;
    }

    for (int ch = 0; ch < st.nfchans; ++ch) {
        // The whole channel is folded before any block is coded, because the sending block's
        // differences must be limited on the minimum over its full run. gainrng is shared by its
        // minimum in the same way.
        for (int b = 1, last = 0; b < kBlocks; ++b) {
            if (st.chexpstr[b][ch]) {
                last = b;
                continue;
            }
            pack_check(st, st.chincpl[b][ch] == st.chincpl[last][ch] && st.endmant[b][ch] == st.endmant[last][ch]);
            fold_min(st.exps[last][ch], st.exps[b][ch], 0, st.endmant[last][ch]);
            st.gainrng[last][ch] = std::min(st.gainrng[last][ch], st.gainrng[b][ch]);
        }
        for (int b = 0; b < kBlocks; ++b) {
            const int s = st.chexpstr[b][ch];
            int16_t* e = st.exps[b][ch];
            if (s) {
                const int g = groupsize[s];
                // Bin 0 is sent on its own, so the rest is divided by the group size, rounding up.
                // With endmant 76 and D45, 75 bins make 19 differences and 7 packed groups.
                st.nexpgrps[b][ch] = static_cast<int16_t>((st.endmant[b][ch] - 1 + g - 1) / g);
                st.npkexpgrps[b][ch] = static_cast<int16_t>((st.nexpgrps[b][ch] + 2) / 3);
                calc_tentexps(e[0], e + 1, g, st.nexpgrps[b][ch], false);
            } else {
                // Block b - 1 is final by now, whether coded or copied, so going upwards carries
                // one set through the whole run.
                std::copy_n(st.exps[b - 1][ch], st.endmant[b][ch], e);
                st.gainrng[b][ch] = st.gainrng[b - 1][ch];
            }
        }
    }

    if (st.lfeon) {
        for (int b = 1, last = 0; b < kBlocks; ++b) {
            if (st.lfeexpstr[b])
                last = b;
            else
                fold_min(st.lfeexps[last], st.lfeexps[b], 0, kLfeBins);
        }
        for (int b = 0; b < kBlocks; ++b) {
            if (st.lfeexpstr[b])
                calc_tentexps(st.lfeexps[b][0], st.lfeexps[b] + 1, 1, kLfeBins - 1, false);
            else
                std::copy_n(st.lfeexps[b - 1], kLfeBins, st.lfeexps[b]);
        }
    }

    // The coupling channel lives in the row of the block's first coupled channel, which may change while
    // its exponents are reused.
    auto cplrow = [&](int b) { return st.exps[b][st.cplchan[b]]; };
    // The value 0 for last is only a placeholder when block 0 is uncoupled: the check at the top
    // ensures that the first coupled block sends and sets it.
    for (int b = 0, last = 0; b < kBlocks; ++b) {
        if (!st.cplinu[b]) continue;
        if (st.cplexpstr[b]) {
            last = b;
            continue;
        }
        pack_check(st, st.cplstrtmant[b] == st.cplstrtmant[last] && st.cplendmant[b] == st.cplendmant[last]);
        fold_min(cplrow(last), cplrow(b), st.cplstrtmant[b], st.cplendmant[b]);
    }
    for (int b = 0; b < kBlocks; ++b) {
        if (!st.cplinu[b]) continue;
        const int first = st.cplstrtmant[b], end = st.cplendmant[b];
        if (st.cplexpstr[b]) {
            const int g = groupsize[st.cplexpstr[b]];
            // These divisions drop the remainder: 36 coefficients in D45 make 9 differences and 3
            // packed groups, but a count that is no multiple of 12 would leave some out.
            st.ncplexpgrps[b] = static_cast<int16_t>(st.ncplmants[b] / g);
            st.ncplpkexpgrps[b] = static_cast<int16_t>(st.ncplexpgrps[b] / 3);
            // The reference can only be lowered, so it starts at the ceiling; from there
            // calc_tentexps brings it down to within reach of the first group.
            st.cplabsexp[b] = kMaxExp;
            calc_tentexps(st.cplabsexp[b], cplrow(b) + first, g, st.ncplexpgrps[b], true);
        } else {
            st.cplabsexp[b] = st.cplabsexp[b - 1];
            std::copy(cplrow(b - 1) + first, cplrow(b - 1) + end, cplrow(b) + first);
        }
    }
}

void format_e(EncoderState& st, int blk) {
    for (int ch = 0; ch < st.nfchans; ++ch) {
        const int s = st.chexpstr[blk][ch];
        if (!s) continue;
        int16_t* e = st.exps[blk][ch];
        pack_check(st, fmtexps(e[0], e + 1, groupsize[s], st.nexpgrps[blk][ch], st.npkexpgrps[blk][ch]));
    }
    if (st.lfeon && st.lfeexpstr[blk])
        pack_check(st, fmtexps(st.lfeexps[blk][0], st.lfeexps[blk] + 1, 1, kLfeBins - 1, 2));
    if (st.cplinu[blk] && st.cplexpstr[blk]) {
        int16_t* e = &st.exps[blk][st.cplchan[blk]][st.cplstrtmant[blk]];
        pack_check(st, fmtexps(st.cplabsexp[blk], e, groupsize[st.cplexpstr[blk]], st.ncplexpgrps[blk],
                               st.ncplpkexpgrps[blk]));
        // Halved only after packing, since the first difference is taken from the full value.
        st.cplabsexp[blk] = static_cast<int16_t>(st.cplabsexp[blk] / 2);
    }
}

bool fmtexps(int previous, int16_t* exponents, int step, int count, int ngroups) {
    bool valid = true;
    int p = previous;
    for (int i = 0; i < count; ++i) {
        // Reading at i * step and writing at i does not touch entries still to be read. With step
        // 1 the entry is overwritten at once, which is why p keeps the exponent for the next
        // difference.
        const int e = exponents[i * step];
        const int d = e - p;
        valid = valid && d >= -2 && d <= 2;
        exponents[i] = static_cast<int16_t>(d + 2);
        p = e;
    }
    // The array needs room for 3 * ngroups entries, even where count is smaller.
    for (int i = count; i < 3 * ngroups; ++i) exponents[i] = 0;
    // Mapped values 3, 0, 4 pack to 75 + 0 + 4 = 79, and the largest, 4, 4, 4, to 124, which fits
    // seven bits. Group j lands at or before its own inputs, so later groups are still intact.
    for (int j = 0; j < ngroups; ++j)
        exponents[j] = static_cast<int16_t>(25 * exponents[3 * j] + 5 * exponents[3 * j + 1] + exponents[3 * j + 2]);
    return valid;
}

}  // namespace ossra::enc
