// Sync information and bit-stream information, always read with the plain syntax: the alternate syntax
// (bsid 6) has fields of the same lengths where the time codes are.
#include "plugins/decoder/engine/dec_state.h"
#include "plugins/decoder/engine/dec_tables.h"

namespace ossra::dec {

void unp_bsi(DecState& st)
{
    st.syncword = bitunp_rj(st, 16);
    st.crc1 = bitunp_rj(st, 16);
    st.fscod = bitunp_rj(st, 2);
    st.frmsizecod = bitunp_rj(st, 6);
    bitlimit(st);
    st.bsid = bitunp_rj(st, 5);
    st.halfratecod = st.bsid == 9 ? 1 : st.bsid == 10 ? 2 : 0;
    st.bsmod = bitunp_rj(st, 3);
    st.acmod = bitunp_rj(st, 3);
    if (st.acmod == 3 || st.acmod == 5 || st.acmod == 7) st.cmixlev = bitunp_rj(st, 2);
    if (st.acmod >= 4) st.surmixlev = bitunp_rj(st, 2);
    if (st.acmod == 2) st.dsurmod = bitunp_rj(st, 2);
    st.lfeon = bitunp_rj(st, 1);
    st.karaokeflag = st.acmod > 1 && st.bsmod == 7 ? 1 : 0;

    st.dialnorm = bitunp_rj(st, 5);
    st.compre = bitunp_rj(st, 1);
    st.compr = st.compre ? bitunp_lj(st, 8) : int16_t{0};
    st.langcode = bitunp_rj(st, 1);
    if (st.langcode) st.langcod = bitunp_rj(st, 8);
    st.audprodie = bitunp_rj(st, 1);
    if (st.audprodie) {
        st.mixlevel = bitunp_rj(st, 5);
        st.roomtyp = bitunp_rj(st, 2);
    }
    if (st.acmod == 0) {
        st.dialnorm2 = bitunp_rj(st, 5);
        st.compr2e = bitunp_rj(st, 1);
        st.compr2 = st.compr2e ? bitunp_lj(st, 8) : int16_t{0};
        st.langcod2e = bitunp_rj(st, 1);
        if (st.langcod2e) st.langcod2 = bitunp_rj(st, 8);
        st.audprodi2e = bitunp_rj(st, 1);
        if (st.audprodi2e) {
            st.mixlevel2 = bitunp_rj(st, 5);
            st.roomtyp2 = bitunp_rj(st, 2);
        }
    }
    st.copyrightb = bitunp_rj(st, 1);
    st.origbs = bitunp_rj(st, 1);
    st.timecod1e = bitunp_rj(st, 1);
    if (st.timecod1e) st.timecod1 = bitunp_rj(st, 14);
    st.timecod2e = bitunp_rj(st, 1);
    if (st.timecod2e) st.timecod2 = bitunp_rj(st, 14);
    st.addbsie = bitunp_rj(st, 1);
    if (st.addbsie) {
        st.addbsil = bitunp_rj(st, 6);
        bitskip(st, (st.addbsil + 1) * 8);
    }
}

int bsi_d(DecState& st, const DEC_PARAM_LIST& list)
{
    bitstart(st, list.frame, list.bitptr, list.wordsize);
    unp_bsi(st);

    st.dynrng = st.dynrng2 = 0;
    st.cpldelt.nseg = 0;
    for (DeltaSegments& d : st.chdelt) d.nseg = 0;
    for (int& v : st.phscor) v = 0;
    st.phsoutmod = 7;
    st.nfchans = chanary[st.acmod];
    st.nchans = st.nfchans + st.lfeon;

    if (st.bsid > 10) return kBlockBadBsid;
    // The caller is to decode only frames the frame information accepted; anything else is refused here.
    if (st.pkwrdsz == 0 || st.syncword != 0x0B77 || st.fscod == 3 || st.frmsizecod >= 38) return kBlockBadBsid;
    if (st.nfchans > kMaxFbw || st.nchans > kSlots) return kBlockBadChannels;
    return kBlockDecoded;
}

}  // namespace ossra::dec
