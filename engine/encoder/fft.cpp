#include "engine/encoder/fft.h"

#include <utility>

namespace ossra::enc {

namespace {

// Twiddle of group g: exp(-j pi r(g)) for the forward transform, r(g) the bit-reversed fraction of g.
void twiddle(int g, double* wr, double* wi)
{
    double f, h;
    if ((g & 1) == 0) {
        f = brcostab[g];
        h = -brcostab[g + 1];
    } else {
        f = brcostab[g];
        h = brcostab[g - 1];
    }
    *wr = -f;
    *wi = h;
}

// The butterflies of every stage: forward, x' = (x + y w)/2 and y' = (x - y w)/2; inverse, with the
// conjugate twiddle and no halving, x' = x + y w and y' = 2x - x'.
template <bool Inverse>
void fft_stages(double* data, int n)
{
    if (n > kMaxFftPoints) return;
    for (int groups = 1, half = n / 2; half >= 1; groups *= 2, half /= 2) {
        for (int g = 0; g < groups; ++g) {
            double wr, wi;
            twiddle(g, &wr, &wi);
            if (Inverse) wi = -wi;
            double* x = data + 2 * (g * 2 * half);
            double* y = x + 2 * half;
            for (int i = 0; i < half; ++i) {
                const double ywr = y[2 * i] * wr - y[2 * i + 1] * wi;
                const double ywi = y[2 * i] * wi + y[2 * i + 1] * wr;
                const double xr = x[2 * i], xi = x[2 * i + 1];
                if (Inverse) {
                    x[2 * i] = xr + ywr;
                    x[2 * i + 1] = xi + ywi;
                    y[2 * i] = 2 * xr - x[2 * i];
                    y[2 * i + 1] = 2 * xi - x[2 * i + 1];
                } else {
                    x[2 * i] = (xr + ywr) * 0.5;
                    x[2 * i + 1] = (xi + ywi) * 0.5;
                    y[2 * i] = (xr - ywr) * 0.5;
                    y[2 * i + 1] = (xi - ywi) * 0.5;
                }
            }
        }
    }
}

}  // namespace

void fft_nr(double* data, int n) { fft_stages<false>(data, n); }

void ifft_nr(double* data, int n) { fft_stages<true>(data, n); }

void bitrev(double* data, int n)
{
    if (n > kMaxFftPoints) return;
    const int step = kMaxFftPoints / n;
    for (int i = 0; i < n; ++i) {
        const int j = bitrevtab[i * step];
        if (j < i) {
            std::swap(data[2 * i], data[2 * j]);
            std::swap(data[2 * i + 1], data[2 * j + 1]);
        }
    }
}

}  // namespace ossra::enc
