#include "engine/encoder/surround_phase.h"

#include <algorithm>

#include "engine/encoder/fft.h"
#include "engine/encoder/mode_tables.h"
#include "engine/encoder/shifter_kernels.h"

namespace ossra::enc {

const ShifterTables kShifterTables = [] {
    ShifterTables t{};
    for (int i = 1; i < kShifterPoints; ++i) {
        // As phs_mult takes them: bin k from entry k - 1, bins above the middle from the conjugate of their mirror.
        const int k = bitrevtab[i];
        const int e = k <= kShifterPoints / 2 ? k - 1 : kShifterPoints - 1 - k;
        t.mult[2 * i] = ph90firtab[2 * e];
        t.mult[2 * i + 1] = k <= kShifterPoints / 2 ? ph90firtab[2 * e + 1] : -ph90firtab[2 * e + 1];
    }
    for (int d = 1, bits = 0; d < kShifterPoints; d *= 2, ++bits) {
        for (int j = 0; j < d; ++j) {
            const int g = bits == 0 ? 0 : bitrevtab[j << (10 - bits)];  // j reversed in `bits` bits
            FftRotation w = fft_rotation(g);
            w.im_pm = -w.im_pm;
            t.inverse[d - 1 + j] = w;
        }
    }
    for (int i = 0; i < kShifterPoints - 1; ++i)
        t.inverse_pairs[i] = rotation_pair_of(t.inverse[i], t.inverse[i + 1 < kShifterPoints - 1 ? i + 1 : i]);
    for (int g = 0; g < kShifterPoints / 4; ++g) {
        for (int k = 0; k < 2; ++k) {
            const double* m = t.mult + 2 * (4 * g + k);  // positions 4g + k and 4g + k + 2
            t.mult_pairs[2 * g + k] = {LanesOf<4>{m[0], m[0], m[4], m[4]}, LanesOf<4>{-m[1], m[1], -m[5], m[5]}};
        }
    }
    return t;
}();

namespace {

constexpr int kDelayWrap = kPh90PassSamples - kPh90DelaySamples;  // 129

bool is_surround(int slot) { return slot == kSlotLeftSur || slot == kSlotRightSur; }

}  // namespace

void ph90_init(EncoderState& st) {
    if (st.ph90raminit) return;
    for (auto& buf : st.ph90dlybuf) std::fill(std::begin(buf), std::end(buf), 0.0);
    st.ph90raminit = 1;
}

void delaychan(const double* src, int src_stride, double* dst, int dst_stride, int passes, double* buf) {
    for (int p = 0; p < passes; ++p) {
        // y[j] = b[j] for j < 639 (what the last pass left), then the pass's first 129 samples, which wait in
        // b[639..767]; the pass's other samples become b[0..638]. Each sample is read before the output at
        // its position is written, so the pass may run in place.
        for (int j = 0; j < kDelayWrap; ++j) buf[kPh90DelaySamples + j] = src[j * src_stride];
        for (int j = 0; j < kPh90DelaySamples; ++j) {
            const double delayed = buf[j];
            buf[j] = src[(j + kDelayWrap) * src_stride];
            dst[j * dst_stride] = delayed;
        }
        for (int j = kPh90DelaySamples; j < kPh90PassSamples; ++j) dst[j * dst_stride] = buf[j];
        src += kPh90PassSamples * src_stride;
        dst += kPh90PassSamples * dst_stride;
    }
}

void phs_mult(double* z, const double* table, int n) {
    z[0] = z[1] = 0;  // DC
    for (int k = 1; k < n; ++k) {
        // Bins above n/2 take the conjugate of their mirror, so the filter is real.
        const int e = k <= n / 2 ? k - 1 : n - 1 - k;
        const double hr = table[2 * e], hi = k <= n / 2 ? table[2 * e + 1] : -table[2 * e + 1];
        const double zr = 0.5 * z[2 * k], zi = 0.5 * z[2 * k + 1];
        z[2 * k] = zr * hr - zi * hi;
        z[2 * k + 1] = zr * hi + zi * hr;
    }
}

void phasechan(EncoderState& st, const double* src, int src_stride, double* dst, int dst_stride, int passes,
               double* buf) {
    double* fft = st.ph90fftbuf;
    double fresh[kPh90PassSamples];
    for (int p = 0; p < passes; ++p) {
        // The transform's input is the history (buf: the last 1280 input values, already halved) and half of
        // the pass's 768 samples; its first stages read them where they are.
        const double* pass = src;
        if (src_stride != 1) {
            for (int j = 0; j < kPh90PassSamples; ++j) fresh[j] = src[j * src_stride];
            pass = fresh;
        }
        // Even samples as real parts, odd ones as imaginary parts: one complex transform filters both. The
        // result is that of fft_nr, bitrev, phs_mult, ifft_nr and bitrev on the input, times 8: 0.5 (input) x
        // 1/1024 (forward) x 0.5 (phs_mult) x about 0.5 (table) x 8 = unity.
        if (st.avx)
            avx::shift_samples(buf, pass, fft, dst, dst_stride);
        else
            shift_samples<1>(buf, pass, fft, dst, dst_stride);
        src += kPh90PassSamples * src_stride;
        dst += kPh90PassSamples * dst_stride;
    }
}

void suratten(const double* src, int src_stride, double* dst, int dst_stride, int passes, double gain) {
    const int count = passes * kPh90PassSamples;
    for (int j = 0; j < count; ++j) dst[j * dst_stride] = src[j * src_stride] * gain;
}

OSSRA_SIP phase90(EncoderState& st, OSSRA_SIP sip) {
    const auto& list = *static_cast<const AUX_PARAM_LIST*>(sip.list);
    ph90_init(st);
    const AuxModeWord mode = AuxModeWord::unpack(list.modeword);
    const int passes = list.length;
    for (int s = 0; s < kSlots; ++s) {
        if (!common::codes_slot(mode.acmod, mode.lfeon, s)) continue;
        const double* src = list.srcbufptr[s];
        int src_stride = list.srcbufoff[s];
        double* dst = list.dstbufptr[s];
        const int dst_stride = list.dstbufoff[s];
        if (mode.suratten && is_surround(s)) {
            suratten(src, src_stride, dst, dst_stride, passes, kSurroundAttenuation);
            src = dst;
            src_stride = dst_stride;
        }
        if (mode.phase90 && is_surround(s))
            phasechan(st, src, src_stride, dst, dst_stride, passes, st.ph90dlybuf[s]);
        else
            delaychan(src, src_stride, dst, dst_stride, passes, st.ph90dlybuf[s]);
    }
    return {kFnAnswer, kStatusOk, nullptr, 0};
}

}  // namespace ossra::enc
