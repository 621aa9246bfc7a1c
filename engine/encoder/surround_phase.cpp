#include "engine/encoder/surround_phase.h"

namespace ossra::enc {

// Not built yet: answers as the function does and leaves the buffers alone.
OSSRA_SIP phase90(EncoderState&, OSSRA_SIP)
{
    return {kFnAnswer, kStatusOk, nullptr, 0};
}

}  // namespace ossra::enc
