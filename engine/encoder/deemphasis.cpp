#include "engine/encoder/deemphasis.h"

namespace ossra::enc {

// Not built yet: answers as the function does and leaves the buffers alone.
OSSRA_SIP deemph(EncoderState&, OSSRA_SIP)
{
    return {kFnAnswer, kStatusOk, nullptr, 0};
}

}  // namespace ossra::enc
