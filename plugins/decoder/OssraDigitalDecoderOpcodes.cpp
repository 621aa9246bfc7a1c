#include "plugins/decoder/OssraDigitalDecoderOpcodes.h"

namespace ossra_decoder {

namespace {

struct Definition {
  int32_t index;
  const char* name;
  float defaultValue, min, max;
};

constexpr Definition kDefinitions[kParameterCount] = {
    {kLfeOutput, "LFE", 1, 0, 1},
    {kOutputMode, "ACM", 0, 0, 7},
    {kKaraokeMode, "KCM", 3, 0, 3},
    {kCompressionMode, "DRC", 2, 0, 3},
    {kDualMonoMode, "DMRM", 0, 0, 3},
};

}  // namespace

OssraDigitalDecoderOpcodes::OssraDigitalDecoderOpcodes() : COpcodesBasis(kParameterCount) {
  // Step 1, no unit, external style, notifying (reading clears the modified mark), scalar.
  for (const Definition& d : kDefinitions) initParam(d.index, d.defaultValue, d.min, d.max, 1, "", d.name, 1, 1, 4);
}

}  // namespace ossra_decoder
