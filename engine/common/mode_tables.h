// Channels of the audio coding modes (acmod 0..7: 1+1, 1/0, 2/0, 3/0, 2/1, 3/1, 2/2, 3/2), the same in both
// engines, and where each channel stands in a WAVE file's order.
#pragma once

#include <cstdint>

namespace ossra::common {

// Channel slots of both engines and of the decoder's output: left (first channel of 1+1), centre (the single
// channel of 1/0), right (second channel of 1+1), left surround (the single surround of 2/1 and 3/1), right
// surround, LFE.
enum : int { kSlotLeft = 0, kSlotCentre = 1, kSlotRight = 2, kSlotLeftSur = 3, kSlotRightSur = 4, kSlotLfe = 5 };
inline constexpr int kSlots = 6;

// Full-bandwidth channels per acmod (nfchans).
extern const int16_t chanary[8];
// Slots in coded order per acmod, the LFE (slot 5) after the full-bandwidth channels; -1 past the end.
extern const int16_t chantab[8][6];
// Slot mask per acmod + 8 x lfeon, slot 0 in the most significant bit.
extern const uint16_t chanetab[16];

// Whether acmod codes a centre channel (three front channels), and one or two surround channels.
inline constexpr bool has_centre(int acmod) { return acmod == 3 || acmod == 5 || acmod == 7; }
inline constexpr bool has_surround(int acmod) { return acmod >= 4; }

// Whether acmod (with the LFE when lfeon) codes the slot.
inline bool codes_slot(int acmod, int lfeon, int slot) {
    return chanetab[(acmod & 7) + 8 * (lfeon & 1)] & (0x8000u >> slot);
}

// The slots in the order of a WAVE file's channels and channel-mask bits: L, R, C, LFE, Ls, Rs. The effect
// interface's speaker types (hyx/AEffect.h) and the codec module's interleaved samples run in this order.
inline constexpr int8_t wave_order[kSlots] = {kSlotLeft, kSlotRight,   kSlotCentre,
                                              kSlotLfe,  kSlotLeftSur, kSlotRightSur};

// Where the slot's channel stands among the channels of acmod (and the LFE with lfeon) in WAVE order, the
// channels the mode lacks left out; -1 for a slot the mode does not code.
int wave_position(int acmod, int lfeon, int slot);

}  // namespace ossra::common
