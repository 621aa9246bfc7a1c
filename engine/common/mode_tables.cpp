#include "engine/common/mode_tables.h"

// clang-format off: the tables keep their rows as laid out by hand
namespace ossra::common {

const int16_t chanary[8] = {2, 1, 2, 3, 3, 4, 4, 5};

const int16_t chantab[8][6] = {
    {0, 2, 5, -1, -1, -1},   // 1+1
    {1, 5, -1, -1, -1, -1},  // 1/0
    {0, 2, 5, -1, -1, -1},   // 2/0
    {0, 1, 2, 5, -1, -1},    // 3/0
    {0, 2, 3, 5, -1, -1},    // 2/1
    {0, 1, 2, 3, 5, -1},     // 3/1
    {0, 2, 3, 4, 5, -1},     // 2/2
    {0, 1, 2, 3, 4, 5},      // 3/2
};

const uint16_t chanetab[16] = {
    0xA000, 0x4000, 0xA000, 0xE000, 0xB000, 0xF000, 0xB800, 0xF800,  // without LFE
    0xA400, 0x4400, 0xA400, 0xE400, 0xB400, 0xF400, 0xBC00, 0xFC00,  // with LFE (slot 5)
};
// clang-format on

int wave_position(int acmod, int lfeon, int slot) {
    if (slot < 0 || slot >= kSlots || !codes_slot(acmod, lfeon, slot)) return -1;
    int position = 0;
    for (int s : wave_order) {
        if (s == slot) break;
        if (codes_slot(acmod, lfeon, s)) ++position;
    }
    return position;
}

}  // namespace ossra::common
