#include "engine/encoder/phase_correction.h"

namespace ossra::enc {

namespace {

constexpr int16_t kNoCorrection = 7;  // output mode 3/2: no down-mix to correct for

}  // namespace

// The frame sends no phase-correction data, so the correction values would never reach the stream: the
// analysis is not computed.
void phscor_calc(EncoderState&) {}

// Every block leaves without phase-correction data; the blocks that send coordinates name the output mode
// that needs no correction, with one (unused) value for all bands. The coordinates stay as they are.
void phscor_e(EncoderState& st) {
    for (int b = 0; b < kBlocks; ++b) {
        st.phscore[b] = 0;
        bool sends_coordinates = false;
        for (int ch = 0; ch < st.nfchans; ++ch) sends_coordinates |= st.cplcoe[b][ch] != 0;
        if (st.cplinu[b] && sends_coordinates) {
            st.phsoutmod[b] = kNoCorrection;
            st.phscorstr[b] = 0;
        }
    }
}

}  // namespace ossra::enc
