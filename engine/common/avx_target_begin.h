// Switches the rest of a kernel file to AVX code, with g++ and with clang (the fuzz builds); include it after
// every other header but the kernels', and close it with avx_target_end.h. Never FMA, which would round
// differently. No include guard: each kernel file opens its own region.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#else
#pragma GCC target("avx")
#endif
