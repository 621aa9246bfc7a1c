// In-place complex FFT on interleaved doubles (real, imaginary), natural-order input, bit-reversed output;
// used by the analysis transforms and the surround phase shifter.
#pragma once

#include <cstdint>

namespace ossra::enc {

extern const double brcostab[512];     // FFT twiddles in bit-reversed order (pairs of -cos, sin)
extern const int16_t bitrevtab[1024];  // 10-bit bit reversal

inline constexpr int kMaxFftPoints = 1024;

// Forward DFT divided by n; n a power of two up to 1024 (larger n does nothing).
void fft_nr(double* data, int n);

// The same, bit for bit, faster for 64 and 128 points: only where the processor has AVX.
void fft_nr_avx(double* data, int n);

// Inverse DFT, unscaled; same limits.
void ifft_nr(double* data, int n);

// Bit-reversal permutation of n <= 1024 complex values.
void bitrev(double* data, int n);

}  // namespace ossra::enc
