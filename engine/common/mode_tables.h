// Channels of the audio coding modes (acmod 0..7: 1+1, 1/0, 2/0, 3/0, 2/1, 3/1, 2/2, 3/2), the same in both
// engines. Channel slots: 0 L, 1 C, 2 R, 3 Ls (or S), 4 Rs, 5 LFE.
#pragma once

#include <cstdint>

namespace ossra::common {

// Full-bandwidth channels per acmod (nfchans).
extern const int16_t chanary[8];
// Slots in coded order per acmod, the LFE (slot 5) after the full-bandwidth channels; -1 past the end.
extern const int16_t chantab[8][6];
// Slot mask per acmod + 8 x lfeon, slot 0 in the most significant bit.
extern const uint16_t chanetab[16];

// Whether acmod codes a centre channel (three front channels), and one or two surround channels.
inline constexpr bool has_centre(int acmod) { return acmod == 3 || acmod == 5 || acmod == 7; }
inline constexpr bool has_surround(int acmod) { return acmod >= 4; }

}  // namespace ossra::common
