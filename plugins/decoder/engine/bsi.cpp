// Sync information and bit-stream information, always read with the plain syntax: the alternate syntax
// (bsid 6) has fields of the same lengths where the time codes are.
#include "engine/common/frame_sizes.h"
#include "engine/common/mode_tables.h"
#include "plugins/decoder/engine/dec_state.h"

namespace ossra::dec {

using namespace ossra::common;

namespace {

// Dialogue level, compression word, language and production information of one programme channel.
void read_channel_set(DecState& st, int& dialnorm, int& compre, int16_t& compr, int& langcode, int& langcod,
                      int& audprodie, int& mixlevel, int& roomtyp) {
    dialnorm = bitunp_rj(st, 5);
    compre = bitunp_rj(st, 1);
    compr = compre ? bitunp_lj(st, 8) : int16_t{0};
    langcode = bitunp_rj(st, 1);
    if (langcode) langcod = bitunp_rj(st, 8);
    audprodie = bitunp_rj(st, 1);
    if (audprodie) {
        mixlevel = bitunp_rj(st, 5);
        roomtyp = bitunp_rj(st, 2);
    }
}

}  // namespace

void unp_bsi(DecState& st, bool whole_frame) {
    st.syncword = bitunp_rj(st, 16);
    st.crc1 = bitunp_rj(st, 16);
    st.fscod = bitunp_rj(st, 2);
    st.frmsizecod = bitunp_rj(st, 6);
    bitlimit(st, whole_frame);
    st.bsid = bitunp_rj(st, 5);
    st.halfratecod = st.bsid == 9 ? 1 : st.bsid == 10 ? 2 : 0;
    st.bsmod = bitunp_rj(st, 3);
    st.acmod = bitunp_rj(st, 3);
    if (has_centre(st.acmod)) st.cmixlev = bitunp_rj(st, 2);
    if (has_surround(st.acmod)) st.surmixlev = bitunp_rj(st, 2);
    if (st.acmod == 2) st.dsurmod = bitunp_rj(st, 2);
    st.lfeon = bitunp_rj(st, 1);
    st.karaokeflag = st.acmod > 1 && st.bsmod == 7 ? 1 : 0;

    read_channel_set(st, st.dialnorm, st.compre, st.compr, st.langcode, st.langcod, st.audprodie, st.mixlevel,
                     st.roomtyp);
    if (st.acmod == 0)  // 1+1: the second channel's own set
        read_channel_set(st, st.dialnorm2, st.compr2e, st.compr2, st.langcod2e, st.langcod2, st.audprodi2e,
                         st.mixlevel2, st.roomtyp2);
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

int bsi_d(DecState& st, const DEC_PARAM_LIST& list) {
    bitstart(st, list.frame, list.bitptr, list.wordsize);
    unp_bsi(st, true);

    st.dynrng = st.dynrng2 = 0;
    st.cpldelt.nseg = 0;
    for (DeltaSegments& d : st.chdelt) d.nseg = 0;
    for (int& v : st.phscor) v = 0;
    st.phsoutmod = 7;
    st.nfchans = chanary[st.acmod];
    st.nchans = st.nfchans + st.lfeon;

    if (st.bsid > 10) return kBlockBadBsid;
    // The caller is to decode only frames the frame information accepted; anything else is refused here.
    if (st.pkwrdsz == 0 || st.syncword != kSyncWord || st.fscod == 3 || st.frmsizecod >= 38) return kBlockBadBsid;
    if (st.nfchans > kMaxFbw || st.nchans > kSlots) return kBlockBadChannels;
    return kBlockDecoded;
}

}  // namespace ossra::dec
