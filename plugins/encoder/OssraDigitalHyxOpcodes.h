// The encoder plug-in's parameter table: 23 parameters, every encoder setting. Only "ByteOrder" is
// host-visible (host value = native / 2); the others are native values for the algorithm and the editor.
#pragma once

#include "pluginlib/COpcodesBasis.h"

namespace ossra_encoder {

enum Parameter : int32_t {
    kByteOrder,        // 0 Motorola, 1 Intel (same bytes), 2 time-stamp header before each frame
    kAudioCodingMode,  // acmod - 1
    kDataRate,         // A/52 rate index - 3
    kBitStreamMode,
    kDialogNormalisation,  // dialnorm - 1
    kLfeEnable,
    kCenterMixLevel,
    kSurroundDownmixLevel,
    kSurroundMode,  // dsurmod
    kAudioProductionInfo,
    kCopyrightBit,
    kOriginalBitStream,
    kMixingLevel,
    kRoomType,
    kCompressionPreset,
    kDeemphasis,
    kDcHighPass,
    kBandwidthLowPass,
    kLfeLowPass,
    kPhaseShift90,
    kSurroundAttenuation3dB,
    kRfOvermodulationProtection,
    kTimeStamp,  // time-code origin in seconds
    kParameterCount
};

inline constexpr int32_t kHostParameters = 1;
inline constexpr float kTimeStampHeaderAbove = 1.5f;  // "ByteOrder" above this: headers on

class OssraDigitalHyxOpcodes : public COpcodesBasis {
public:
    OssraDigitalHyxOpcodes();
};

}  // namespace ossra_encoder
