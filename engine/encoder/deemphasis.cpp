#include "engine/encoder/deemphasis.h"

#include "engine/encoder/input_filters.h"
#include "engine/encoder/mode_tables.h"

namespace ossra::enc {

const double dmphcoeftab[3][3] = {
    {-0.656129249, 0.448544693, -0.104807539},
    {-0.630562716, 0.460455221, -0.0912296777},
    {-0.524178375, 0.515986173, -0.0406165724},
};

void dmph_init(EncoderState& st) {
    if (st.dmphraminit) return;
    for (auto& v : st.dmphfiltvar) v[0] = v[1] = 0;
    st.dmphraminit = 1;
}

OSSRA_SIP deemph(EncoderState& st, OSSRA_SIP sip) {
    const auto& list = *static_cast<const AUX_PARAM_LIST*>(sip.list);
    dmph_init(st);
    const AuxModeWord mode = AuxModeWord::unpack(list.modeword);
    const int count = static_cast<uint16_t>(list.length * 8);  // the sample count is a 16-bit value
    // Sample-rate code 3 names no rate: nothing to filter with.
    if (mode.fscod < 3) {
        // The mode's slots without the LFE: the LFE slot is never filtered.
        for (int s = 0; s < kSlots; ++s) {
            if (!common::codes_slot(mode.acmod, 0, s)) continue;
            polezero(list.srcbufptr[s], list.srcbufoff[s], list.dstbufptr[s], list.dstbufoff[s], st.dmphfiltvar[s],
                     dmphcoeftab[mode.fscod], count);
        }
    }
    return {kFnAnswer, kStatusOk, nullptr, 0};
}

}  // namespace ossra::enc
