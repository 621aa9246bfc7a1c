#include "engine/encoder/quantisation.h"

#include <algorithm>

#include "engine/common/fixed_point.h"
#include "engine/common/mantissa_tables.h"
#include "engine/encoder/bit_packer.h"

namespace ossra::enc {

using common::exptbl;
using common::qntztab;

namespace {

// Half a step of an n-bit fraction (2^-n) and the mask of its n most significant bits, n = 0..16.
constexpr auto rndtbl = [] {
    struct {
        double v[17];
    } t{};
    double x = 1.0;
    for (double& r : t.v) r = x, x *= 0.5;
    return t;
}();
constexpr uint16_t msktbl(int n) { return static_cast<uint16_t>(0xFFFF0000u >> n); }

// Symmetric quantisers: levels, and the shift that left-justifies a code (or a group code).
struct Grouped {
    int levels;
    int members;  // codes per group (1: not grouped)
    int shift;    // left shift of the (group) code into its field
};
constexpr Grouped kSymmetric[6] = {{0, 0, 0}, {3, 3, 11}, {5, 3, 9}, {7, 1, 13}, {11, 2, 9}, {15, 1, 12}};

// The open group of a grouped quantiser: its members so far and where its code goes.
struct OpenGroup {
    int16_t& count;
    int16_t* values;
    int16_t*& at;
};

OpenGroup open_group(EncoderState& st, int bap) {
    switch (bap) {
        case 1: return {st.count3, st.lev3value, st.lev3ptr};
        case 2: return {st.count5, st.lev5value, st.lev5ptr};
        default: return {st.count11, st.lev11value, st.lev11ptr};
    }
}

// A full group's code, left-justified.
int16_t group_code(const int16_t* values, const Grouped& q) {
    int code = 0;
    for (int m = 0; m < q.members; ++m) code = code * q.levels + values[m];
    return static_cast<int16_t>(code << q.shift);
}

void close_group(const OpenGroup& g, const Grouped& q) {
    *g.at = group_code(g.values, q);
    g.count = 0;
}

}  // namespace

void qntmants(EncoderState& st, const double* coefficients, const int16_t* exponents, const int16_t* baps,
              int16_t* codes, uint8_t* widths, int startbin, int endbin) {
    // The open groups in locals over the range (the codes written meanwhile cannot touch them), given back at
    // its end: 3-level, 5-level, 11-level.
    constexpr int kGroupOf[6] = {-1, 0, 1, -1, 2, -1};
    int count[3] = {st.count3, st.count5, st.count11};
    int16_t values[3][3];
    int16_t* at[3] = {st.lev3ptr, st.lev5ptr, st.lev11ptr};
    std::copy_n(st.lev3value, 3, values[0]);
    std::copy_n(st.lev5value, 3, values[1]);
    std::copy_n(st.lev11value, 2, values[2]);
    for (int bin = startbin; bin < endbin; ++bin) {
        const int bap = baps[bin];
        const double x = coefficients[bin] * exptbl.v[exponents[bin]];
        if (bap == 0) {
            codes[bin] = 0;
            widths[bin] = 0;
        } else if (bap <= 5) {
            const Grouped& q = kSymmetric[bap];
            int level = static_cast<int>(q.levels * (x / 2 + 0.5));
            level = level < 0 ? 0 : level >= q.levels ? q.levels - 1 : level;
            if (q.members == 1) {
                codes[bin] = static_cast<int16_t>(level << q.shift);
                widths[bin] = static_cast<uint8_t>(qntztab[bap]);
                continue;
            }
            const int g = kGroupOf[bap];
            codes[bin] = 0;
            widths[bin] = static_cast<uint8_t>(count[g] == 0 ? qntztab[bap] : 0);
            if (count[g] == 0) at[g] = &codes[bin];
            values[g][count[g]++] = static_cast<int16_t>(level);
            if (count[g] == q.members) {
                *at[g] = group_code(values[g], q);
                count[g] = 0;
            }
        } else if (bap < common::kBaps) {
            const int n = qntztab[bap];
            codes[bin] = static_cast<int16_t>(common::DSPf2s(x + rndtbl.v[n]) & msktbl(n));
            widths[bin] = static_cast<uint8_t>(n);
        } else {
            codes[bin] = 0;
            widths[bin] = 0;
            pack_check(st, false);
        }
    }
    st.count3 = static_cast<int16_t>(count[0]);
    st.count5 = static_cast<int16_t>(count[1]);
    st.count11 = static_cast<int16_t>(count[2]);
    std::copy_n(values[0], 3, st.lev3value);
    std::copy_n(values[1], 3, st.lev5value);
    std::copy_n(values[2], 2, st.lev11value);
    st.lev3ptr = at[0], st.lev5ptr = at[1], st.lev11ptr = at[2];
}

void qntz(EncoderState& st, int blk) {
    st.count3 = st.count5 = st.count11 = 0;
    const BapSet& bap = *st.bap;
    for (int ch = 0; ch < st.nfchans; ++ch) {
        qntmants(st, st.tc[blk][ch], st.exps[blk][ch], bap[blk][ch], st.mant[ch], st.mantwidth[ch], 0,
                 st.endmant[blk][ch]);
        if (st.cplinu[blk] && ch == st.cplchan[blk])
            qntmants(st, st.tc[blk][ch], st.exps[blk][ch], bap[blk][ch], st.mant[ch], st.mantwidth[ch],
                     st.cplstrtmant[blk], st.cplendmant[blk]);
    }
    if (st.lfeon)
        qntmants(st, st.lfetc[blk], st.lfeexps[blk], st.lfebap[blk], st.lfemant, st.lfemantwidth, 0, kLfeBins);

    // Missing members of open groups take the code of the value 0.
    for (int bap_of_group : {1, 2, 4}) {
        const Grouped& q = kSymmetric[bap_of_group];
        const OpenGroup g = open_group(st, bap_of_group);
        if (g.count == 0) continue;
        while (g.count < q.members) g.values[g.count++] = static_cast<int16_t>(q.levels / 2);
        close_group(g, q);
    }
}

void pacmants(EncoderState& st, const int16_t* codes, const uint8_t* widths, const int16_t* baps, int startbin,
              int endbin) {
    bool valid = true;
    PackRun run(st);
    // A field is at most one word, and the word of the current position is stored after each.
    const bool room = run.room() > endbin - startbin + 1;
    for (int bin = startbin; bin < endbin; ++bin) {
        const int bap = baps[bin];
        if (bap < 0 || bap >= common::kBaps) {
            valid = false;
            continue;
        }
        const int width = widths[bin];
        const uint32_t field = static_cast<uint16_t>(codes[bin]) & msktbl(width);
        if (room)
            run.put_unchecked(field, width);
        else
            run.put(field, width);
    }
    run.save(st);
    pack_check(st, valid);
}

}  // namespace ossra::enc
