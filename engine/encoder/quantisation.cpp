#include "engine/encoder/quantisation.h"

#include "engine/common/fixed_point.h"
#include "engine/common/mantissa_tables.h"
#include "engine/encoder/bit_packer.h"

namespace ossra::enc {

using common::qntztab;

namespace {

constexpr int kMaxExp = 24;

// 2^e for e = 0..24.
constexpr auto exptbl = [] {
    struct {
        double v[kMaxExp + 1];
    } t{};
    double x = 1.0;
    for (double& e : t.v) e = x, x *= 2.0;
    return t;
}();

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
    int members;   // codes per group (1: not grouped)
    int shift;     // left shift of the (group) code into its field
};
constexpr Grouped kSymmetric[6] = {{0, 0, 0}, {3, 3, 11}, {5, 3, 9}, {7, 1, 13}, {11, 2, 9}, {15, 1, 12}};

// The open group of a grouped quantiser: its members so far and where its code goes.
struct OpenGroup {
    int16_t& count;
    int16_t* values;
    int16_t*& at;
};

OpenGroup open_group(EncoderState& st, int bap)
{
    switch (bap) {
    case 1: return {st.count3, st.lev3value, st.lev3ptr};
    case 2: return {st.count5, st.lev5value, st.lev5ptr};
    default: return {st.count11, st.lev11value, st.lev11ptr};
    }
}

void close_group(const OpenGroup& g, const Grouped& q)
{
    int code = 0;
    for (int m = 0; m < q.members; ++m) code = code * q.levels + g.values[m];
    *g.at = static_cast<int16_t>(code << q.shift);
    g.count = 0;
}

}  // namespace

void qntmants(EncoderState& st, const double* coefficients, const int16_t* exponents, const int16_t* baps,
              int16_t* codes, int startbin, int endbin)
{
    for (int bin = startbin; bin < endbin; ++bin) {
        const int bap = baps[bin];
        const double x = coefficients[bin] * exptbl.v[exponents[bin]];
        if (bap == 0) {
            codes[bin] = 0;
        } else if (bap <= 5) {
            const Grouped& q = kSymmetric[bap];
            int level = static_cast<int>(q.levels * (x / 2 + 0.5));
            level = level < 0 ? 0 : level >= q.levels ? q.levels - 1 : level;
            if (q.members == 1) {
                codes[bin] = static_cast<int16_t>(level << q.shift);
                continue;
            }
            const OpenGroup g = open_group(st, bap);
            codes[bin] = 0;
            if (g.count == 0) g.at = &codes[bin];
            g.values[g.count++] = static_cast<int16_t>(level);
            if (g.count == q.members) close_group(g, q);
        } else if (bap < common::kBaps) {
            const int n = qntztab[bap];
            codes[bin] = static_cast<int16_t>(common::DSPf2s(x + rndtbl.v[n]) & msktbl(n));
        } else {
            codes[bin] = 0;
            pack_check(st, false);
        }
    }
}

void qntz(EncoderState& st, int blk)
{
    st.count3 = st.count5 = st.count11 = 0;
    const BapSet& bap = *st.bap;
    for (int ch = 0; ch < st.nfchans; ++ch) {
        qntmants(st, st.tc[blk][ch], st.exps[blk][ch], bap[blk][ch], st.mant[ch], 0, st.endmant[blk][ch]);
        if (st.cplinu[blk] && ch == st.cplchan[blk])
            qntmants(st, st.tc[blk][ch], st.exps[blk][ch], bap[blk][ch], st.mant[ch], st.cplstrtmant[blk],
                     st.cplendmant[blk]);
    }
    if (st.lfeon) qntmants(st, st.lfetc[blk], st.lfeexps[blk], st.lfebap[blk], st.lfemant, 0, kLfeBins);

    // Missing members of open groups take the code of the value 0.
    for (int bap_of_group : {1, 2, 4}) {
        const Grouped& q = kSymmetric[bap_of_group];
        const OpenGroup g = open_group(st, bap_of_group);
        if (g.count == 0) continue;
        while (g.count < q.members) g.values[g.count++] = static_cast<int16_t>(q.levels / 2);
        close_group(g, q);
    }
}

void pacmants(EncoderState& st, const int16_t* codes, const int16_t* baps, int startbin, int endbin)
{
    // Members of the open 3-, 5- and 11-level groups; a group's code goes out with its first member. Kept in
    // registers and chosen without branches: the pointers of neighbouring bins follow no pattern.
    int open3 = st.count3, open5 = st.count5, open11 = st.count11;
    PackRun run(st);
    for (int bin = startbin; bin < endbin; ++bin) {
        const int bap = baps[bin];
        if (bap < 0 || bap >= common::kBaps) {
            pack_check(st, false);
            continue;
        }
        const bool in3 = bap == 1, in5 = bap == 2, in11 = bap == 4;
        const int before = in3 ? open3 : in5 ? open5 : in11 ? open11 : 0;
        const int width = before == 0 ? qntztab[bap] : 0;
        open3 = in3 ? (open3 + 1) % kSymmetric[1].members : open3;
        open5 = in5 ? (open5 + 1) % kSymmetric[2].members : open5;
        open11 = in11 ? (open11 + 1) % kSymmetric[4].members : open11;
        run.put(static_cast<uint16_t>(codes[bin]) & msktbl(width), width);
    }
    run.save(st);
    st.count3 = static_cast<int16_t>(open3);
    st.count5 = static_cast<int16_t>(open5);
    st.count11 = static_cast<int16_t>(open11);
}

bool fmtexps(int previous, int16_t* exponents, int step, int count, int ngroups)
{
    bool valid = true;
    int p = previous;
    for (int i = 0; i < count; ++i) {
        const int e = exponents[i * step];
        const int d = e - p;
        valid = valid && d >= -2 && d <= 2;
        exponents[i] = static_cast<int16_t>(d + 2);
        p = e;
    }
    for (int i = count; i < 3 * ngroups; ++i) exponents[i] = 0;
    for (int j = 0; j < ngroups; ++j)
        exponents[j] = static_cast<int16_t>(25 * exponents[3 * j] + 5 * exponents[3 * j + 1] + exponents[3 * j + 2]);
    return valid;
}

}  // namespace ossra::enc
