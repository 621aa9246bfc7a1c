// The decoder plug-in's parameter table: five parameters, none host-visible; programs store all five as
// native values.
#pragma once

#include "pluginlib/COpcodesBasis.h"

namespace ossra_decoder {

enum Parameter : int32_t {
    kLfeOutput,        // "LFE": LFE output on (the outputs follow the stream all the same)
    kOutputMode,       // "ACM": output coding mode, 0 = the stream's own (the outputs follow the stream all the same)
    kKaraokeMode,      // "KCM"
    kCompressionMode,  // "DRC": 0 custom without digital dialogue normalisation, 1 custom, 2 line out, 3 RF
    kDualMonoMode,     // "DMRM": 1+1 streams: 0 stereo, 1 left mono, 2 right mono, 3 both mixed to mono
    kParameterCount
};

inline constexpr int32_t kHostParameters = 0;

class OssraDigitalDecoderOpcodes : public COpcodesBasis {
public:
    OssraDigitalDecoderOpcodes();
};

}  // namespace ossra_decoder
