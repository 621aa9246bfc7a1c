// The AC-3 encoder engine: one sync frame (six blocks of 256 samples per channel) per call of function 16.
//
// Call sequence: create one state per encoder; ossra_sub with function 0 (reset) once; then per frame of 1536
// samples optionally function 7 (de-emphasis) and function 15 (surround phase shift), then function 16 (encode).
// Calls on one state must not overlap; separate states are independent. Nothing allocates after creation.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/common/mode_tables.h"

namespace ossra::enc {

struct EncoderState;

// The call record, passed and returned by value.
struct OSSRA_SIP {
    int16_t function;  // in: function number; out: 0x0700, or -1 for an unknown function
    int16_t status;    // in (function 16): 0 = parse and encode, else refuse; out: the result status
    void* list;        // in: the function's parameter list; out (function 16): the engine's ENC_OUT_LIST
    int32_t extra;     // not interpreted; no defined value on return
};

enum : int16_t {
    kFnReset = 0,     // ossrainit: the next call of every function re-initialises its state
    kFnDeemph = 7,    // de-emphasis of the caller's channel buffers
    kFnPhase90 = 15,  // surround 90-degree phase shift or matching delay
    kFnEncode = 16,   // ac3_enc: one frame
    kFnAnswer = 0x0700,
};

// Status codes of function 16.
enum : int16_t {
    kStatusOk = 0,
    kStatusSampleRate = 4,   // sample-rate code 3
    kStatusBandwidth = 5,    // no bandwidth for this sample rate, data rate and channel count
    kStatusFrameSize = 6,    // frame-size code 38-63 (reserved)
    kStatusReservedBit = 7,  // a reserved bit of the coding word or the frame-size word is set
    kStatusInternal = 8,     // the frame writer's own counts disagree; nothing was written
};

// Channel slots, the same in both engines (engine/common/mode_tables.h, with the coded order of each mode
// and the slots' WAVE order).
using common::kSlotCentre;
using common::kSlotLeft;
using common::kSlotLeftSur;
using common::kSlotLfe;
using common::kSlotRight;
using common::kSlotRightSur;
using common::kSlots;

// Dynamic-range compression profile: smoothing coefficients and a static level-to-gain curve. Levels are log
// values (larger = quieter), gains log2 of the linear gain divided by 8.
struct COMP_PL {
    double fast_attack;
    double slow_attack;
    double attack_threshold;
    double fast_release;
    double slow_release;
    double release_threshold;
    double quiet_release;
    double quiet_threshold;
    int16_t hold;  // steps the release stays frozen after an attack
    struct Point {
        double level;
        double gain;
    } curve[16];  // decreasing level; ends with a point at level 0 or below (the engine never reads past 16)
};

// Advanced dynamic-range block (coding word bit 14): a type per word and one pointer-sized entry per word.
// Type 1-5: built-in profile; 254: the entry points to a COMP_PL; 255: fixed words (dynrng entries point to
// six 16-bit words, one per block; compr entries hold the word in their low 16 bits); else no profile.
struct DRC_BLOCK {
    uint16_t dynrng_types;  // low byte dynrng, high byte dynrng2 (second channel of 1+1)
    uint16_t compr_types;   // low byte compr, high byte compr2
    intptr_t dynrng;
    intptr_t dynrng2;
    intptr_t compr;
    intptr_t compr2;
};

// The call words: 16-bit words of the parameter lists that pack several fields. Each field is named once
// here; callers pack with pack() and the engine unpacks with unpack(), so no caller shifts bits itself.

// One field of a call word: `width` bits from bit `first`. A value wider than its field is cut to the field,
// so it never spills into a neighbour.
struct WordField {
    int first;
    int width;
    constexpr unsigned mask() const { return ((1u << width) - 1u) << first; }
    constexpr int of(unsigned word) const { return static_cast<int>((word & mask()) >> first); }
    constexpr unsigned in(int value) const { return (static_cast<unsigned>(value) << first) & mask(); }
};

// Coding word (ENC_PARAM_LIST entry 5). Bit 15 is not read.
struct CodingWord {
    int acmod = 0;
    int lfeon = 0;
    int reserved = 0;       // must be 0, else the frame is refused (kStatusReservedBit)
    int phsoutmodinit = 0;  // copied, not read (the plug-in sends 7)
    int comp_type = 0;      // built-in dynamic-range profile 0-5 (0: comp_ptr's COMP_PL, or none)
    int fscod = 0;          // 0 = 48 kHz, 1 = 44.1 kHz, 2 = 32 kHz
    int adv_drc_flag = 0;   // comp_ptr points to a DRC_BLOCK

    static constexpr WordField kAcmod{0, 3}, kLfeon{3, 1}, kReserved{4, 2}, kPhsoutmodinit{6, 3}, kCompType{9, 3},
        kFscod{12, 2}, kAdvDrcFlag{14, 1};

    constexpr uint16_t pack() const {
        return static_cast<uint16_t>(kAcmod.in(acmod) | kLfeon.in(lfeon) | kReserved.in(reserved) |
                                     kPhsoutmodinit.in(phsoutmodinit) | kCompType.in(comp_type) | kFscod.in(fscod) |
                                     kAdvDrcFlag.in(adv_drc_flag));
    }
    static constexpr CodingWord unpack(unsigned w) {
        return {kAcmod.of(w),    kLfeon.of(w), kReserved.of(w),  kPhsoutmodinit.of(w),
                kCompType.of(w), kFscod.of(w), kAdvDrcFlag.of(w)};
    }
};

// Frame-size word (ENC_PARAM_LIST entry 9). Bits 14-15 are not read.
struct FrameSizeWord {
    int frmsizecod = 0;  // data-rate index x 2, plus 1 for the longer 44.1 kHz frame
    int reserved = 0;    // must be 0, else the frame is refused (kStatusReservedBit)

    static constexpr WordField kFrmsizecod{8, 6}, kReserved{0, 8};

    constexpr uint16_t pack() const {
        return static_cast<uint16_t>(kFrmsizecod.in(frmsizecod) | kReserved.in(reserved));
    }
    static constexpr FrameSizeWord unpack(unsigned w) { return {kFrmsizecod.of(w), kReserved.of(w)}; }
};

// Bandwidth word: the low nine bits of the filter word, the bandwidth table's entries and ENC_OUT_LIST bwword.
struct BandwidthWord {
    int bandwidth = 0;   // audio bandwidth code minus 3
    int cplminfcod = 0;  // first coupling sub-band
    int cplenabl = 0;    // coupling enabled

    static constexpr WordField kBandwidth{0, 4}, kCplminfcod{4, 4}, kCplenabl{8, 1};

    constexpr uint16_t pack() const {
        return static_cast<uint16_t>(kBandwidth.in(bandwidth) | kCplminfcod.in(cplminfcod) | kCplenabl.in(cplenabl));
    }
    static constexpr BandwidthWord unpack(unsigned w) { return {kBandwidth.of(w), kCplminfcod.of(w), kCplenabl.of(w)}; }
};

// Filter word (ENC_PARAM_LIST entry 10). Its bandwidth word is read, then always replaced from the engine's
// bandwidth table.
struct FilterWord {
    BandwidthWord bandwidth{};
    int hpfon = 0;         // DC high-pass
    int lfelpfon = 0;      // LFE low-pass
    int bwlpfon = 0;       // bandwidth low-pass
    int spare = 0;         // not read; the plug-in sends 3
    int rfpremphon = 0;    // RF pre-emphasis in the overload protection
    int altbsienable = 0;  // alternate bit-stream syntax (bsid 6; else bsid 8)

    static constexpr WordField kBandwidthWord{0, 9}, kHpfon{9, 1}, kLfelpfon{10, 1}, kBwlpfon{11, 1}, kSpare{12, 2},
        kRfpremphon{14, 1}, kAltbsienable{15, 1};

    constexpr uint16_t pack() const {
        return static_cast<uint16_t>(kBandwidthWord.in(bandwidth.pack()) | kHpfon.in(hpfon) | kLfelpfon.in(lfelpfon) |
                                     kBwlpfon.in(bwlpfon) | kSpare.in(spare) | kRfpremphon.in(rfpremphon) |
                                     kAltbsienable.in(altbsienable));
    }
    static constexpr FilterWord unpack(unsigned w) {
        return {BandwidthWord::unpack(kBandwidthWord.of(w)),
                kHpfon.of(w),
                kLfelpfon.of(w),
                kBwlpfon.of(w),
                kSpare.of(w),
                kRfpremphon.of(w),
                kAltbsienable.of(w)};
    }
};

// Mode word of AUX_PARAM_LIST. Function 7 reads acmod and fscod (the LFE is never de-emphasised, so it does not
// read lfeon, which the plug-in sends all the same); function 15 reads acmod, lfeon, phase90 and suratten.
struct AuxModeWord {
    int acmod = 0;
    int lfeon = 0;
    int phase90 = 0;   // function 15: shift the surrounds by 90 degrees (else only delay them)
    int suratten = 0;  // function 15: attenuate the surrounds by 3 dB
    int fscod = 0;     // function 7

    static constexpr WordField kAcmod{0, 3}, kLfeon{3, 1}, kPhase90{4, 1}, kSuratten{5, 1}, kFscod{12, 2};

    constexpr uint16_t pack() const {
        return static_cast<uint16_t>(kAcmod.in(acmod) | kLfeon.in(lfeon) | kPhase90.in(phase90) |
                                     kSuratten.in(suratten) | kFscod.in(fscod));
    }
    static constexpr AuxModeWord unpack(unsigned w) {
        return {kAcmod.of(w), kLfeon.of(w), kPhase90.of(w), kSuratten.of(w), kFscod.of(w)};
    }
};

// Parameter list of functions 7 and 15, filled by the caller before every call. Both work from the source
// buffers into the destination buffers (which may be the same), sample k of slot s at element k x stride[s].
struct AUX_PARAM_LIST {
    int16_t count;                   // 10; not read
    const double* const* srcbufptr;  // six source pointers, one per slot
    const int16_t* srcbufoff;        // six source strides
    const int16_t* srcbufmod;        // six source modifiers; not read
    int16_t zero;                    // 0; not read
    double* const* dstbufptr;        // six destination pointers
    const int16_t* dstbufoff;        // six destination strides
    const int16_t* dstbufmod;        // six destination modifiers; not read
    uint16_t modeword;               // AuxModeWord
    uint16_t length;                 // function 7: groups of 8 samples; function 15: passes of 768 samples
};

// Parameter list of function 16, filled by the caller before every call.
struct ENC_PARAM_LIST {
    int16_t count;                   // 18; not read
    const double* const* pcmbufptr;  // six slot pointers to 1536 samples (full scale +-1.0); null reads as silence
    const int16_t* pcmbufoff;        // six sample strides: sample k of slot s is pcmbufptr[s][k * stride[s]]
    const int16_t* pcmbufmod;        // six buffer modifiers; copied, not used
    uint16_t codingword;             // CodingWord
    uint16_t* pkbufptr;              // receives the frame: noutwords 16-bit words (serialise high byte first)
    int16_t caller_a;                // returned in the out list of a refused frame
    int16_t unused8;
    uint16_t frmsizeword;     // FrameSizeWord
    uint16_t filterword;      // FilterWord
    const int16_t* bsiwords;  // six words of bit-stream information
    const void* comp_ptr;     // COMP_PL (comp_type 0), or the DRC_BLOCK with adv_drc_flag; may be null
    int16_t auxdatal;         // auxiliary data bits to place in the frame
    int32_t caller_b;         // returned in the out list
    int16_t caller_c;         // returned in the out list
    int16_t unused16, unused17, unused18;
};

// Result list of function 16: the engine's own storage, valid until the next call of function 16.
struct ENC_OUT_LIST {
    int16_t count;       // 13
    int16_t noutwords;   // words written; 0 when refused
    uint16_t* lastword;  // the frame's last word (CRC2); the caller's pkbufptr when refused
    int16_t pkbitptr;    // bits in a partial last word (0); caller word A when refused
    int16_t zero;
    int32_t caller_b;
    int16_t caller_c;
    uint16_t bwword;              // BandwidthWord: the values the frame used
    const int16_t* frame_maxpcm;  // six per-slot peaks of the frame, Q15
    uint16_t mindynms;            // low byte bits 7-14 of mindynms, high byte those of mindynms2
    uint16_t mindynrng;           // low byte (mindynrng >> 8) + 128; in 1+1 the high byte for mindynrng2
    uint16_t compr;               // low byte (compr >> 8) + 128; in 1+1 the high byte for compr2
    int16_t snroff_avg;           // the smoothed SNR offset, Q15
};

struct EncoderStateDeleter {
    void operator()(EncoderState* st) const;
};
using EncoderStatePtr = std::unique_ptr<EncoderState, EncoderStateDeleter>;

// A fresh engine state (all histories silent). The only allocation the engine makes.
EncoderStatePtr new_encoder_state();

// The engine's single entry: dispatches on sip.function.
OSSRA_SIP ossra_sub(EncoderState& st, OSSRA_SIP sip);

}  // namespace ossra::enc
