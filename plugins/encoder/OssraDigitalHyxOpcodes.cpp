/*
 * Fills the encoder's parameter table from one constant array. Each row carries its own parameter
 * index, so rows may stand in another order than the enum: the first row is kAudioCodingMode,
 * although index 0 is kByteOrder. The constructor first gives the base table its size,
 * kParameterCount, and then hands it the rows.
 */
#include "plugins/encoder/OssraDigitalHyxOpcodes.h"

#include "pluginlib/StepParameters.h"

namespace ossra_encoder {

namespace {

// In the order the table is defined (the editor and stored programs do not depend on it).
constexpr PluginLib::StepParameter kDefinitions[kParameterCount] = {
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
    // The array has kParameterCount elements whatever the number of rows written, so an enum entry
    // added without its row still compiles and leaves a zeroed row, whose index 0 is that of
    // kByteOrder.
    PluginLib::initStepParams(*this, kDefinitions);
}

}  // namespace ossra_encoder
