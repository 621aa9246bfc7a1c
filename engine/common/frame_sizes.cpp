/*
 * Lookup tables for sync-frame length, data rate and sample rate, with one bounds-checked accessor
 * for the length.
 */
#include "engine/common/frame_sizes.h"

// clang-format off: the tables keep their rows as laid out by hand
namespace ossra::common {

// Rows come in pairs of one data rate. At 44.1 kHz the exact length is not whole, so the odd code
// is one word longer: 32 kbit/s over 1536 samples gives 69.66 words, hence 69 and 70.
const uint16_t frmsizetab[kFrameSizeCodes][kSampleRateCodes] = {
    {64, 69, 96},       {64, 70, 96},       {80, 87, 120},      {80, 88, 120},      {96, 104, 144},
    {96, 105, 144},     {112, 121, 168},    {112, 122, 168},    {128, 139, 192},    {128, 140, 192},
    {160, 174, 240},    {160, 175, 240},    {192, 208, 288},    {192, 209, 288},    {224, 243, 336},
    {224, 244, 336},    {256, 278, 384},    {256, 279, 384},    {320, 348, 480},    {320, 349, 480},
    {384, 417, 576},    {384, 418, 576},    {448, 487, 672},    {448, 488, 672},    {512, 557, 768},
    {512, 558, 768},    {640, 696, 960},    {640, 697, 960},    {768, 835, 1152},   {768, 836, 1152},
    {896, 975, 1344},   {896, 976, 1344},   {1024, 1114, 1536}, {1024, 1115, 1536}, {1152, 1253, 1728},
    {1152, 1254, 1728}, {1280, 1393, 1920}, {1280, 1394, 1920},
};

const uint16_t bitratetab[kFrameSizeCodes / 2] = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                                  192, 224, 256, 320, 384, 448, 512, 576, 640};

const int32_t sampleratetab[kSampleRateCodes] = {48000, 44100, 32000};
// clang-format on

int frame_words(int fscod, int frmsizecod) {
    // Both codes are checked before the table is indexed, so a reserved code gives 0 instead of a
    // read past the table.
    if (fscod < 0 || fscod >= kSampleRateCodes || frmsizecod < 0 || frmsizecod >= kFrameSizeCodes) return 0;
    return frmsizetab[frmsizecod][fscod];
}

}  // namespace ossra::common
