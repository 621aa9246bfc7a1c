// Pointers of one range from its exponents and the block's bit-allocation parameters, on the shared A/52
// allocation.
#include "engine/common/bitalloc.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {

void bitalloc_d(DecState& st, const AllocRange& r, const int16_t* exps, int16_t* bap) {
    using namespace ossra::common;
    // These fields hold decoded values, not stream codes: mants_d must have set them for this
    // block first.
    const MaskParams p{st.sdecay, st.fdecay, st.sgain, fastgain[r.fgaincod], st.dbknee, st.fscod, st.halfratecod};
    int16_t psd[kCoefs];
    int16_t mask[kBands];
    int fastleak = r.fastleak;
    int slowleak = r.slowleak;
    const int endband = calc_gbarrays(exps, psd, mask, r.startbin, r.endbin, r.startband, p, fastleak, slowleak);
    if (r.delta && r.delta->nseg > 0) {
        int16_t deltas[kBands];
        calc_delt(r.delta->nseg, r.delta->offst, r.delta->len, r.delta->ba, r.startband, deltas);
        // Deltas must reach the mask before calc_gbits turns it into pointers.
        apply_delt(mask, deltas, r.startband, endband);
    }
    // minsnrflg is 1 when a counted SNR offset code is nonzero, so this argument is true only when
    // all of them are zero.
    calc_gbits(bap, mask, psd, r.snroffset, st.floor, !st.minsnrflg, nullptr, r.startbin, r.endbin, r.startband,
               endband);
}

}  // namespace ossra::dec
