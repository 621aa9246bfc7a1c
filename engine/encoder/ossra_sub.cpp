#include "engine/encoder/deemphasis.h"
#include "engine/encoder/encoder_engine.h"
#include "engine/encoder/encoder_state.h"
#include "engine/encoder/frame_driver.h"
#include "engine/encoder/surround_phase.h"

namespace ossra::enc {

namespace {

// Function 0: each function re-initialises its own state on its next call; nothing else is cleared.
OSSRA_SIP ossrainit(EncoderState& st) {
    st.ac3raminit = st.dmphraminit = st.ph90raminit = 0;
    return {kFnAnswer, kStatusOk, nullptr, 0};
}

}  // namespace

void EncoderStateDeleter::operator()(EncoderState* st) const { delete st; }

EncoderStatePtr new_encoder_state() {
    EncoderStatePtr st(new EncoderState());
    st->avx = __builtin_cpu_supports("avx");  // the same results either way, only faster
    return st;
}

OSSRA_SIP ossra_sub(EncoderState& st, OSSRA_SIP sip) {
    switch (sip.function) {
        case kFnReset: return ossrainit(st);
        case kFnDeemph: return deemph(st, sip);
        case kFnPhase90: return phase90(st, sip);
        case kFnEncode: return ac3_enc(st, sip);
        default: return {-1, -1, nullptr, 0};
    }
}

}  // namespace ossra::enc
