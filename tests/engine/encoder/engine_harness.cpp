/*
 * Prepares an encoder call from per-slot sample vectors and a parameter list, sends it to
 * ossra_sub and turns the output words into bytes. The constructor points the list at the
 * harness's own arrays, applies a mode and resets the engine, so an encode can follow at once. The
 * setters only rewrite packed words in the list, which the next encode passes on. The noise and
 * filter-gain functions keep no state.
 */
#include "tests/engine/encoder/engine_harness.h"

#include <complex>
#include <random>
#include <stdexcept>

#include "engine/common/frame_sizes.h"
#include "tests/support/oracle.h"

namespace ossra::enc::test {

int rate_index(int kbps) {
    // Two frame-size codes share each rate, so the search covers half as many entries as there are
    // codes.
    for (int i = 0; i < common::kFrameSizeCodes / 2; ++i)
        if (common::bitratetab[i] == kbps) return i;
    throw std::invalid_argument("no such data rate");
}

void fill_noise(std::vector<double>& samples, double amplitude, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-amplitude, amplitude);
    for (auto& s : samples) s = dist(rng);
}

double cascade_gain(const double* coef, int sections, double f) {
    const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * f), z2 = z1 * z1;
    std::complex<double> h = 1;
    for (int s = 0; s < sections; ++s) {
        const double* c = coef + 5 * s;
        // The doubled terms undo the halved storage of a1 and b1; a2, b0 and b2 are stored whole.
        h *= (c[2] + 2 * c[3] * z1 + c[4] * z2) / (1.0 + 2 * c[0] * z1 + c[1] * z2);
    }
    return std::abs(h);
}

double polezero_gain(const double* coef, double f) {
    const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * f);
    return std::abs((coef[1] + coef[2] * z1) / (1.0 + coef[0] * z1));
}

EngineHarness::EngineHarness(int acmod, int lfeon, int fscod, int kbps) {
    for (int s = 0; s < kSlots; ++s) {
        pcm[s].assign(kFrameSamples, 0.0);
        // The engine reads through these pointers, so tests must change samples in place: a resize
        // that reallocates a vector leaves its slot pointer dangling.
        slot[s] = pcm[s].data();
    }
    list.count = 18;
    list.pcmbufptr = slot;
    list.pcmbufoff = stride;
    list.pcmbufmod = modifier;
    list.pkbufptr = output.data();
    list.bsiwords = bsi;
    list.caller_a = 0x1111;
    list.caller_b = 0x22223333;
    list.caller_c = 0x4444;
    set_mode(acmod, lfeon, fscod, kbps);
    reset();
}

void EngineHarness::set_mode(int acmod, int lfeon, int fscod, int kbps, int padding) {
    // Unpacking first keeps the other fields, such as comp_type, when the mode changes.
    CodingWord cw = CodingWord::unpack(list.codingword);
    cw.acmod = acmod;
    cw.lfeon = lfeon;
    cw.fscod = fscod;
    list.codingword = cw.pack();
    // Rate index 10 gives code 20, or 21 with padding 1.
    list.frmsizeword = FrameSizeWord{.frmsizecod = 2 * rate_index(kbps) + padding}.pack();
}

void EngineHarness::set_filters(bool hpf, bool bwlpf, bool lfelpf) {
    FilterWord fw = FilterWord::unpack(list.filterword);
    fw.hpfon = hpf;
    fw.bwlpfon = bwlpf;
    fw.lfelpfon = lfelpf;
    list.filterword = fw.pack();
}

void EngineHarness::set_comp_type(int comp_type) {
    CodingWord cw = CodingWord::unpack(list.codingword);
    cw.comp_type = comp_type;
    list.codingword = cw.pack();
}

void EngineHarness::set_alternate_syntax(bool on) {
    FilterWord fw = FilterWord::unpack(list.filterword);
    fw.altbsienable = on;
    list.filterword = fw.pack();
}

OSSRA_SIP EngineHarness::reset() { return ossra_sub(st, {kFnReset, 0, nullptr, 0}); }

OSSRA_SIP EngineHarness::encode(int16_t status) {
    last = ossra_sub(st, {kFnEncode, status, &list, 0});
    return last;
}

std::vector<uint8_t> EngineHarness::frame_bytes() const {
    // Reads through last, which encode sets and reset does not, so an encode must come first.
    return ossra::test::words_to_bytes(output.data(), out().noutwords);
}

void EngineHarness::clear_input() {
    for (auto& p : pcm) std::fill(p.begin(), p.end(), 0.0);
}

}  // namespace ossra::enc::test
