// The host's interleaved 16-bit samples and the effect plug-ins' float channels (full scale 1.0), both ways.
#pragma once

#include <cstdint>

namespace pcm {

// Sample t of channel c, samples[t * channels + c], times 2^-15 into out[c][t], t < frames (an exact
// conversion).
void toChannels(const int16_t* samples, int32_t frames, int32_t channels, float* const* out);

// A float at full scale 1.0 as a 16-bit sample: x * 32767 rounded half away from zero (in float arithmetic),
// 1.0 and above 32767, below -1.0 -32768; NaN reads as silence.
int16_t clip(float x);

// clip(sources[p][t]) into samples[t * channels + p], t < frames; a null source is silence.
void fromChannels(const float* const* sources, int32_t frames, int32_t channels, int16_t* samples);

}  // namespace pcm
