/*
 * Fills the decoder's parameter table on construction from one constant list.
 */
#include "plugins/decoder/OssraDigitalDecoderOpcodes.h"

#include "pluginlib/StepParameters.h"

namespace ossra_decoder {

namespace {

// For the menu parameters the last number is the highest entry index: 7 for eight output modes.
constexpr PluginLib::StepParameter kDefinitions[kParameterCount] = {
    {kLfeOutput, "LFE", 1, 0, 1},       {kOutputMode, "ACM", 0, 0, 7},    {kKaraokeMode, "KCM", 3, 0, 3},
    {kCompressionMode, "DRC", 2, 0, 3}, {kDualMonoMode, "DMRM", 0, 0, 3},
};

}  // namespace

OssraDigitalDecoderOpcodes::OssraDigitalDecoderOpcodes() : COpcodesBasis(kParameterCount) {
    PluginLib::initStepParams(*this, kDefinitions);
}

}  // namespace ossra_decoder
