// Mantissas of one channel: exponents unpacked, pointers recomputed where the block asks for it, mantissas
// read (with dither for zero-bit mantissas) and scaled by exponent, gain and, in the coupling range, the
// channel's coupling coordinates.
#include <algorithm>
#include <bit>

#include "engine/common/bitalloc.h"
#include "engine/common/mantissa_tables.h"
#include "plugins/decoder/engine/dec_state.h"
#include "plugins/decoder/engine/dec_tables.h"

namespace ossra::dec {

using namespace ossra::common;

namespace {

// The next dither value in -1..1 before scaling: two steps of the generator.
double dither(uint16_t& reg) {
    const auto step = [](uint16_t r) { return static_cast<uint16_t>(r * 0xBB75u); };  // r x -17547
    const uint16_t r1 = step(reg);
    const uint16_t r2 = step(r1);
    reg = r2;
    return (static_cast<int16_t>(r1) + static_cast<int16_t>(r2)) / 65536.0;
}

// Dither region of a bin, from the start of its band: below bin 29, below bin 37, above.
int dither_region(int bin) { return bin < 31 ? 0 : bin < 37 ? 1 : 2; }

// The hot loop works on copies of the reader position, grouping state and dither register.
struct MantissaReader {
    const uint16_t* words;
    int nwords;
    uint32_t bitpos;  // bits of the frame consumed; the word index stops at the zero tail
    GroupState g;
    uint16_t dithreg;

    MantissaReader(const DecState& st)
        : words(st.pkbuf), nwords(st.pkframewords), bitpos(16u * st.pk.word + st.pk.bit), g(st.groups),
          dithreg(st.dithreg) {}

    BitPos pos() const { return {std::min<int>(bitpos >> 4, nwords + 1), static_cast<int>(bitpos & 15)}; }

    int bits(int n) {
        const uint32_t i = std::min<uint32_t>(bitpos >> 4, nwords);
        const uint32_t window = (uint32_t{words[i]} << 16 | words[i + 1]) << (bitpos & 15);
        bitpos += n;
        return static_cast<int>(window >> (32 - n));
    }

    // The next level of group k (0: 3-level, 1: 5-level, 2: 11-level codes), a new group's code of `code_bits`
    // read first when the last is spent.
    template <int K, int CodeBits, int Size, class Table>
    double grouped(const Table& table) {
        if (g.count[K] == 0) {
            g.next[K] = table[bits(CodeBits)].data();
            g.count[K] = Size;
        }
        --g.count[K];
        return *g.next[K]++;
    }

    // One mantissa's level by its pointer (1..15): one jump on the pointer, the fractions sharing one case.
    double level(int bap) {
        switch (bap) {
            case 1: return grouped<0, 5, 3>(ungrp3);
            case 2: return grouped<1, 7, 3>(ungrp5);
            case 3: return lev7[bits(3)];
            case 4: return grouped<2, 7, 2>(ungrp11);
            case 5: return lev15[bits(4)];
            default: {  // n bits left-justified in a 16-bit two's-complement word
                const int n = qntztab[bap];
                const uint32_t i = std::min<uint32_t>(bitpos >> 4, nwords);
                const uint32_t window = (uint32_t{words[i]} << 16 | words[i + 1]) << (bitpos & 15);
                bitpos += n;
                return static_cast<int16_t>(window >> 16 & (0xFFFF0000u >> n)) / 32768.0;
            }
        }
    }
};

// Mantissas of bins [start, end) into tc, each scaled by factor x 2^-(exponent + eoffset). The levels are read
// first; the scaling is a loop of its own that the compiler can vectorise.
void unpack_run(MantissaReader& reader, int halfratecod, double* tc, const int16_t* exps, const int16_t* bap, int start,
                int end, bool dith, double factor, int eoffset) {
    // The coded levels first (the bins without bits listed on the way), then the dither of those bins, the
    // generator stepped in bin order, then the scaling: each in a loop of its own.
    MantissaReader r = reader;  // a local copy stays in registers
    int16_t unbitted[kCoefs];
    int nunbitted = 0;
    for (int bin = start; bin < end; ++bin) {
        if (bap[bin] != 0) {
            tc[bin] = r.level(bap[bin]);
        } else {
            tc[bin] = 0.0;
            unbitted[nunbitted++] = static_cast<int16_t>(bin);
        }
    }
    if (dith) {
        const double* dscale = dithscaletab + 3 * halfratecod;
        for (int k = 0; k < nunbitted; ++k) {
            const int bin = unbitted[k];
            tc[bin] = dither(r.dithreg) * dscale[dither_region(bin)];
        }
    }
    reader = r;
    for (int bin = start; bin < end; ++bin) {
        // 2^-e built from its exponent bits; 0 from e = 32 on (a corrupt exponent cannot reach further).
        const int e = std::clamp(exps[bin] + eoffset, -64, 32);
        const double scale = e >= 32 ? 0.0 : std::bit_cast<double>(static_cast<uint64_t>(1023 - e) << 52);
        tc[bin] = tc[bin] * factor * scale;
    }
}

// Mantissas of bins [start, end) into tc. In a coupling range the scaled coordinate of each 12-bin sub-band
// joins the exponent and gain.
void unpmants(DecState& st, double* tc, const int16_t* exps, const int16_t* bap, int start, int end, bool dith,
              bool coupling) {
    MantissaReader r(st);
    if (!coupling) {
        unpack_run(r, st.halfratecod, tc, exps, bap, start, end, dith, st.gainmant, -st.gainexp);
    } else {
        for (int bin = start; bin < end;) {
            const int sb = (bin - 37) / 12;
            const int stop = std::min(end, 37 + 12 * (sb + 1));
            unpack_run(r, st.halfratecod, tc, exps, bap, bin, stop, dith, st.gainmant * st.sclcplco[sb],
                       st.sclcplcoexp[sb] - st.gainexp);
            bin = stop;
        }
    }
    st.pk = r.pos();
    st.groups = r.g;
    st.dithreg = r.dithreg;
}

// Exponents and pointers of the coupling channel, once per block (every coupled channel shares them).
void coupling_allocation(DecState& st) {
    if (st.cplexpstr && !unpexps(st, st.cplpkexps, st.cplexps, st.cplstrtmant, st.cplendmant)) st.corrupt = true;
    const bool newbitalloc =
        st.cplexpstr || st.baie || st.snroffste || st.cplleake || (st.deltbaie && st.cpldelt.bae != 0);
    if (!newbitalloc) return;
    const AllocRange r{st.cplstrtmant,
                       st.cplendmant,
                       cplbndtab[st.cplbegf],
                       st.cplfgaincod,
                       snr_offset(st.csnroffst, st.cplfsnroffst),
                       &st.cpldelt,
                       st.cplfleak,
                       st.cplsleak};
    bitalloc_d(st, r, st.cplexps, st.cplbap);
}

}  // namespace

void chmants_d(DecState& st, int ch, double* tc) {
    st.appgainrng[ch] = st.rematinu ? std::min(st.gainrng[0], st.gainrng[1]) : st.gainrng[ch];
    const bool second = st.acmod == 0 && ch == 1;  // the second channel of 1+1 has its own gain words
    calc_gain(st, ch, second ? st.compfact2 : st.compfact, second ? st.dialnorm2 : st.dialnorm);

    const int end = st.endmant[ch];
    if (st.chexpstr[ch] && !unpexps(st, st.chpkexps[ch], st.exps[ch], 0, end)) st.corrupt = true;
    if (st.chexpstr[ch] || st.baie || st.snroffste || (st.deltbaie && st.chdelt[ch].bae != 0)) {
        const AllocRange r{0, end, 0, st.fgaincod[ch], snr_offset(st.csnroffst, st.fsnroffst[ch]), &st.chdelt[ch],
                           0, 0};
        bitalloc_d(st, r, st.exps[ch], st.bap[ch]);
    }
    unpmants(st, tc, st.exps[ch], st.bap[ch], 0, end, st.dithflag[ch], false);

    int last = end;
    if (st.cplinu && st.chincpl[ch]) {
        // The coupling mantissas follow the first coupled channel; later coupled channels read them again.
        BitPos own_end{};
        GroupState own_groups;
        if (ch == st.cplchan) {
            st.cplpk = st.pk;
            st.cplgroups = st.groups;
            coupling_allocation(st);
        } else {
            own_end = st.pk;
            own_groups = st.groups;
            st.pk = st.cplpk;
            st.groups = st.cplgroups;
        }
        st.gainexp += 3;  // coupled coefficients carry a factor 8
        scale_cplco(st, ch);
        std::fill(tc + std::min(end, st.cplstrtmant), tc + st.cplstrtmant, 0.0);
        unpmants(st, tc, st.cplexps, st.cplbap, st.cplstrtmant, st.cplendmant, st.dithflag[ch], true);
        if (ch != st.cplchan) {
            st.pk = own_end;
            st.groups = own_groups;
        }
        last = st.cplendmant;
    }
    std::fill(tc + last, tc + kCoefs, 0.0);
}

void lfemants_d(DecState& st, double* tc) {
    st.appgainrng[kLfeSlot] = 0;
    calc_gain(st, kLfeSlot, st.compfact, st.dialnorm);
    if (st.lfeexpstr && !unpexps(st, st.lfepkexps, st.lfeexps, 0, kLfeBins)) st.corrupt = true;
    if (st.lfeexpstr || st.baie || st.snroffste) {
        const AllocRange r{0, kLfeBins, 0, st.lfefgaincod, snr_offset(st.csnroffst, st.lfefsnroffst), nullptr, 0, 0};
        bitalloc_d(st, r, st.lfeexps, st.lfebap);
    }
    unpmants(st, tc, st.lfeexps, st.lfebap, 0, kLfeBins, false, false);
    std::fill(tc + kLfeBins, tc + kCoefs, 0.0);
}

}  // namespace ossra::dec
