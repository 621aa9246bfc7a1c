// The 2/0 rematrixing bands, the same in both engines.
#pragma once

namespace ossra::common {

inline constexpr int kRematBands = 4;
// First and one-past-last bin of each band.
inline constexpr int rematstart[kRematBands] = {13, 25, 37, 61};
inline constexpr int rematend[kRematBands] = {25, 37, 61, 253};

}  // namespace ossra::common
