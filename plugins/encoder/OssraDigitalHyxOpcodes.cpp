#include "plugins/encoder/OssraDigitalHyxOpcodes.h"

namespace ossra_encoder {

namespace {

struct Definition {
  int32_t index;
  const char* name;
  float defaultValue, min, max;
};

// In the order the table is defined (the editor and stored programs do not depend on it).
constexpr Definition kDefinitions[kParameterCount] = {
    {kAudioCodingMode, "AudioCodingMode", 6, 0, 7},
    {kDataRate, "DataRate", 12, 0, 18},
    {kBitStreamMode, "BitStreamMode", 0, 0, 7},
    {kDialogNormalisation, "DialogNormalisation", 26, 0, 30},
    {kByteOrder, "ByteOrder", 0, 0, 2},
    {kLfeEnable, "LFEEnable", 1, 0, 1},
    {kCenterMixLevel, "CenterMixLevel", 0, 0, 2},
    {kSurroundDownmixLevel, "SurroundDownmixLevel", 0, 0, 2},
    {kSurroundMode, "OssraSurroundMode", 0, 0, 2},
    {kAudioProductionInfo, "AudioProductionInfoOnOff", 1, 0, 1},
    {kCopyrightBit, "CopyrightBitOnOff", 1, 0, 1},
    {kOriginalBitStream, "OriginalBitStreamOnOff", 1, 0, 1},
    {kMixingLevel, "MixingLevel", 25, 0, 31},
    {kRoomType, "RoomType", 2, 0, 2},
    {kCompressionPreset, "CompressionPreset", 1, 0, 5},
    {kDeemphasis, "DeemphasisOnOff", 0, 0, 1},
    {kDcHighPass, "DCHighPassFilterOnOff", 1, 0, 1},
    {kBandwidthLowPass, "BandwidthLowPassFilterOnOff", 1, 0, 1},
    {kLfeLowPass, "LFELowPassFilterOnOff", 1, 0, 1},
    {kPhaseShift90, "90DegrPhaseShiftOnOff", 1, 0, 1},
    {kSurroundAttenuation3dB, "3dBAttenuationOnOff", 0, 0, 1},
    {kRfOvermodulationProtection, "RFOvermodulationProtectionOnOff", 1, 0, 1},
    {kTimeStamp, "TimeStamp", 0, 0, 86500},
};

}  // namespace

OssraDigitalHyxOpcodes::OssraDigitalHyxOpcodes() : COpcodesBasis(kParameterCount) {
  // Step 1, no unit, external style, notifying (reading clears the modified mark), scalar.
  for (const Definition& d : kDefinitions) initParam(d.index, d.defaultValue, d.min, d.max, 1, "", d.name, 1, 1, 4);
}

}  // namespace ossra_encoder
