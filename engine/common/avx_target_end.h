// Closes the region avx_target_begin.h opened. (g++'s target switch lasts to the end of the file, where this
// header stands.)
#if defined(__clang__)
#pragma clang attribute pop
#endif
