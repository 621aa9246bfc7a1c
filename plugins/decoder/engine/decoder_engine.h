// The AC-3 decoder engine: sync frames in, 256 samples per output channel and call out.
//
// Call sequence, per engine instance (one DecState; calls are not re-entrant):
//   ossra_sub(st, {kDecReset})                 once after creation (and to start over)
//   per frame: ossra_sub(st, {kDecInfo, 0, &info_list})   frame status and header fields
//              ossra_sub(st, {kDecCrc, start, &crc_list})  CRC1, later CRC2 (the caller compares)
//              ossra_sub(st, {kDecBlock, request, &dec_list}) for blocks 0 to 5 in order, same frame
// The frame is a buffer of 16-bit words as numbers (most significant bit first in the stream), not bytes:
// the caller assembles each word from two stream bytes. The engine never reads past the frame length its
// header gives. Everything the engine returns points into the state and is rewritten by the next call.
#pragma once

#include <cstdint>
#include <memory>

namespace ossra::dec {

struct DecState;

struct DecStateDeleter {
    void operator()(DecState* st) const;
};
using DecStatePtr = std::unique_ptr<DecState, DecStateDeleter>;

// Creates an engine state (it is large, so it lives on the heap). Reset it with kDecReset before use.
DecStatePtr make_dec_state();

// Engine call record: function number, status, list.
struct OSSRA_SIP {
    int16_t func = 0;
    int16_t status = 0;
    void* list = nullptr;
};

inline constexpr int16_t kDecReset = 0;        // ossrainit: re-initialise at the next decode call
inline constexpr int16_t kDecInfo = 1;         // ac3_info: frame information
inline constexpr int16_t kDecCrc = 2;          // crc_calc: CRC over a run of words
inline constexpr int16_t kDecBlock = 3;        // ac3_dec: decode one audio block
inline constexpr int16_t kDecAnswer = 0x0602;  // function field of every answer to a known function

// Frame status of kDecInfo.
inline constexpr int16_t kFrameOk = 0;
inline constexpr int16_t kFrameNoSync = 1;
inline constexpr int16_t kFrameBadRate = 2;  // fscod 3
inline constexpr int16_t kFrameBadSize = 3;  // frmsizecod 38 or more
inline constexpr int16_t kFrameBadBsid = 4;  // bsid above 10

// Decode status of kDecBlock.
inline constexpr int16_t kBlockDecoded = 0;
inline constexpr int16_t kBlockRepeated = 1;
inline constexpr int16_t kBlockMuted = 2;
inline constexpr int16_t kBlockBadBsid = 3;  // also a frame whose header the engine cannot decode
inline constexpr int16_t kBlockBadChannels = 4;
inline constexpr int16_t kBlockCorrupt = 5;  // side information or exponents out of range: frame muted

struct DEC_INFO_LIST {
    int16_t count = 5;
    const uint16_t* frame = nullptr;  // the sync word
    int16_t bitptr = 0;               // bits of the first word already consumed
    int16_t modifier = 0;
    int16_t wordsize = 0;  // bits 14-15: 0 or 1 = 16 data bits per word, 2 = 8 (upper byte), 3 refused
};

struct DEC_CRC_LIST {
    int16_t count = 6;
    const uint16_t* words = nullptr;
    int16_t unused[3] = {};
    int16_t nwords = 0;
};

// ac3i_out entries.
inline constexpr int kInfoEntries = 10;

struct DEC_PARAM_LIST {
    int16_t count = 16;
    const uint16_t* frame = nullptr;
    int16_t bitptr = 0;
    int16_t modifier = 0;
    int16_t wordsize = 0;
    double* const* pcmbufptr = nullptr;  // six pointers, one per output slot (L, C, R, Ls, Rs, LFE)
    const int16_t* pcmbufoff = nullptr;  // six sample strides
    const int16_t* pcmbufmod = nullptr;  // six modifiers, not used
    int16_t modeword = 0;                // bits 0-2 outmod, 3 outlfe, 8-9 dualmod, 12-13 compmod
    int16_t blknum = 0;
    double dynscalehigh = 1.0;
    double dynscalelow = 1.0;
    double pcmscale = 1.0;
    int16_t rptmax = 0;                    // most consecutive repeated blocks; 0 = no limit
    const double* ext_dnmixtab = nullptr;  // 6 x 6, [output slot][input slot], or null
    int32_t spare1 = 0;
    int16_t spare2 = 0;
};

// The single entry point. Known functions answer func kDecAnswer; an unknown one {-1, -1, null}.
OSSRA_SIP ossra_sub(DecState& st, OSSRA_SIP sip);

}  // namespace ossra::dec
