/*
 * Fills the encoder state from the caller's parameter list at the start of a frame, after
 * resetting the signal histories if ac3raminit is 0. Later steps lean on earlier ones: a flag in
 * the filter word decides how the bitstream words are read, and sample rate, size code and channel
 * count select bandwidth and frame size. A failed check does not stop the parse; it leaves its
 * status in out_stat, which nothing here sets back to kStatusOk.
 */
#include "engine/encoder/param_parse.h"

#include <algorithm>
#include <cstring>

#include "engine/common/frame_sizes.h"
#include "engine/encoder/dynamic_range.h"
#include "engine/encoder/encoder_info.h"
#include "engine/encoder/mode_tables.h"

namespace ossra::enc {

namespace {

// Takes `count` bits starting at bit `first`, counted from the least significant: bits(0x1234, 4,
// 8) is 0x23. `count` must stay below the width of unsigned.
int bits(unsigned word, int first, int count) { return static_cast<int>(word >> first & ((1u << count) - 1)); }

// Any array of the state to zero (all-zero bits are 0.0 as well).
template <class Array>
void zero(Array& a) {
    // The reference keeps the array type, so sizeof covers the whole array; zero(st.delaybuf[s])
    // clears just one slot.
    std::memset(&a, 0, sizeof a);
}

void one_time_init(EncoderState& st) {
    st.prevdbpbcod = 0;
    st.snroff_avg = 0.234375;
    zero(st.delaybuf);
    zero(st.delaybufi);
    zero(st.hpfval);
    zero(st.chan_dly_buf);
    // Writing from 255 and reading from 635 delays every slot by exactly 380 samples.
    std::fill(std::begin(st.dly_in_ptr), std::end(st.dly_in_ptr), int16_t{255});
    std::fill(std::begin(st.dly_out_ptr), std::end(st.dly_out_ptr), int16_t{kDelayRing - 1});
    zero(st.lastmaxpcm);
    st.lastmaxmix = 0;
    zero(st.bwlpfval);
    zero(st.lfeval);
    zero(st.trhpfval);
    zero(st.trpeak);
    zero(st.trprevsumsq);
    zero(st.disabldith);
    zero(st.lwfstate);
    zero(st.premphval);
    // With no band marked as on, the first block must pass the stricter switch-on test in
    // matrix_e.
    zero(st.prevrematflg);
    st.dyn_gain = st.dyn_gain2 = st.compr_gain = st.compr_gain2 = 0;
    st.dlim_gain = st.dlim_gain2 = st.clim_gain = st.clim_gain2 = 0;
    // Unlike the gains and hold counts around them, these start at 1.0, so they cannot be cleared
    // with the rest.
    st.dyn_state = st.dyn_state2 = st.compr_state = st.compr_state2 = 1.0;
    st.dyn_hold = st.dyn_hold2 = st.compr_hold = st.compr_hold2 = 0;
    st.dlim_hold = st.dlim_hold2 = st.clim_hold = st.clim_hold2 = 0;
    st.randreg = 1;
}

// Needs altbsienable and acmod already parsed. The plain layout carries 2-bit mix levels and
// derives the Lo/Ro ones from them; the alternate layout carries 3-bit Lo/Ro levels and derives
// the 2-bit ones at the end.
void parse_bsi(EncoderState& st, const int16_t* bsi) {
    // The casts stop a word with bit 15 set from being sign-extended when it is widened to
    // unsigned.
    const unsigned w0 = static_cast<uint16_t>(bsi[0]), w1 = static_cast<uint16_t>(bsi[1]);
    const unsigned w2 = static_cast<uint16_t>(bsi[2]), w3 = static_cast<uint16_t>(bsi[3]);
    const unsigned w4 = static_cast<uint16_t>(bsi[4]), w5 = static_cast<uint16_t>(bsi[5]);
    st.bsmod = bits(w0, 8, 3);
    st.dsurmod = bits(w0, 2, 2);
    st.copyrightb = bits(w0, 1, 1);
    st.origbs = bits(w0, 0, 1);
    if (st.altbsienable) {
        st.deemphinfo = bits(w0, 13, 1);
        st.phase90info = bits(w0, 12, 1);
        st.surattinfo = bits(w0, 11, 1);
    } else {
        st.cmixlev = bits(w0, 6, 2);
        st.surmixlev = bits(w0, 4, 2);
    }
    st.dialnorm = bits(w1, 0, 5);
    st.dialnorm2 = bits(w1, 8, 5);
    st.langcod = bits(w2, 0, 8);
    st.langcod2 = bits(w2, 8, 8);
    // Code 0 doubles as "no language code": the presence flags come from the values, not from bits
    // of their own.
    st.langcode = st.langcod != 0;
    st.langcod2e = st.langcod2 != 0;
    st.mixlevel = bits(w3, 0, 5);
    st.roomtyp = bits(w3, 5, 2);
    st.audprodie = bits(w3, 7, 1);
    st.mixlevel2 = bits(w3, 8, 5);
    st.roomtyp2 = bits(w3, 13, 2);
    st.audprodi2e = bits(w3, 15, 1);
    if (!st.altbsienable) {
        st.timecod1e = bits(w4, 14, 1);
        st.timecod1 = bits(w4, 0, 14);
        st.timecod2e = bits(w5, 14, 1);
        st.timecod2 = bits(w5, 0, 14);
        // The Lt/Rt and Lo/Ro levels then serve only the down-mix overload protection.
        st.lorocmixlev = cmix2lxrx_tab[st.cmixlev];
        st.lorosurmixlev = surmix2lxrx_tab[st.surmixlev];
        st.ltrtcmixlev = st.ltrtsurmixlev = 4;
        return;
    }
    st.xbsi1e = bits(w4, 14, 1);
    st.dmixmod = bits(w4, 12, 2);
    st.ltrtcmixlev = bits(w4, 9, 3);
    st.ltrtsurmixlev = bits(w4, 6, 3);
    st.lorocmixlev = bits(w4, 3, 3);
    st.lorosurmixlev = bits(w4, 0, 3);
    st.xbsi2e = bits(w5, 14, 1);
    st.dsurexmod = bits(w5, 12, 2);
    st.dheadphonmod = bits(w5, 10, 2);
    st.adconvtyp = bits(w5, 9, 1);
    st.xbsi2 = bits(w5, 1, 8);
    // Levels and modes the coding mode has no use for are sent as 0.
    const int a = st.acmod;
    if (!has_centre(a)) st.ltrtcmixlev = st.lorocmixlev = 0;
    if (!has_surround(a)) st.ltrtsurmixlev = st.lorosurmixlev = 0;
    // Modes 0 to 2 have at most two full-bandwidth channels, so there is no preferred stereo
    // down-mix to name.
    if (a < 3) st.dmixmod = 0;
    if (a != 6 && a != 7) st.dsurexmod = 0;
    if (a != 2) st.dheadphonmod = 0;
    // Must follow the clearing above: a mode without a centre then looks up entry 0, whatever
    // level the caller gave.
    st.cmixlev = lxrx2cmix_tab[st.lorocmixlev];
    st.surmixlev = lxrx2surmix_tab[st.lorosurmixlev];
}

// Types 1 to 5 pick entries 0 to 4, so type 3 gives comp_preset[2]; other types mean no profile.
const COMP_PL* preset_profile(int type) { return type >= 1 && type <= 5 ? &comp_preset[type - 1] : nullptr; }

// One word's profile from the DRC block: returns the profile and sets `fixed` for type 255 (fixed words).
const COMP_PL* drc_profile(int type, intptr_t entry, int16_t& fixed) {
    fixed = 0;
    // The entry is the address of the caller's own profile. Only the pointer is kept, so the
    // profile must stay alive while the state uses it.
    if (type == 254) return reinterpret_cast<const COMP_PL*>(entry);
    if (type == 255) {
        fixed = 1;
        return nullptr;
    }
    return preset_profile(type);
}

// The entry is the address of one word per block; address 0 gives zero words. The words are
// copied, so the caller's array is not needed afterwards.
void copy_fixed_dynrng(int16_t* words, intptr_t entry) {
    const auto* src = reinterpret_cast<const int16_t*>(entry);
    for (int b = 0; b < kBlocks; ++b) words[b] = src ? src[b] : 0;
}

// adv_drc_flag decides what comp_ptr points to: a single COMP_PL shared by all four gain words, or
// a DRC_BLOCK with a separate type and entry for each.
void parse_profiles(EncoderState& st) {
    st.extern_dynrng_flag = st.extern_dynrng2_flag = st.extern_compr_flag = st.extern_compr2_flag = 0;
    if (!st.adv_drc_flag) {
        const COMP_PL* p = nullptr;
        // Type 0 takes the caller's profile, which may be null. An unknown type such as 7 becomes
        // 0 but gets no profile, even when comp_ptr is set.
        if (st.comp_type >= 1 && st.comp_type <= 5)
            p = preset_profile(st.comp_type);
        else if (st.comp_type == 0)
            p = static_cast<const COMP_PL*>(st.comp_ptr);
        else
            st.comp_type = 0;
        st.dynrng_pl = st.dynrng2_pl = st.compr_pl = st.compr2_pl = p;
        st.dcomp_type = st.d2comp_type = st.ccomp_type = st.c2comp_type = st.comp_type;
        return;
    }
    // Stands in for a null comp_ptr, so the reads below need no null checks.
    static constexpr DRC_BLOCK kNone{};
    const auto* drc = st.comp_ptr ? static_cast<const DRC_BLOCK*>(st.comp_ptr) : &kNone;
    // Each types word holds two types, the first programme's in the low byte: 0x03FF means fixed
    // words for dynrng and preset 3 for dynrng2.
    st.dcomp_type = static_cast<int16_t>(drc->dynrng_types & 0xFF);
    st.d2comp_type = static_cast<int16_t>(drc->dynrng_types >> 8);
    st.ccomp_type = static_cast<int16_t>(drc->compr_types & 0xFF);
    st.c2comp_type = static_cast<int16_t>(drc->compr_types >> 8);
    st.dynrng_pl = drc_profile(st.dcomp_type, drc->dynrng, st.extern_dynrng_flag);
    st.dynrng2_pl = drc_profile(st.d2comp_type, drc->dynrng2, st.extern_dynrng2_flag);
    st.compr_pl = drc_profile(st.ccomp_type, drc->compr, st.extern_compr_flag);
    st.compr2_pl = drc_profile(st.c2comp_type, drc->compr2, st.extern_compr2_flag);
    if (st.extern_dynrng_flag) copy_fixed_dynrng(st.dynrng, drc->dynrng);
    if (st.extern_dynrng2_flag) copy_fixed_dynrng(st.dynrng2, drc->dynrng2);
    // A frame has a single compr word, so for type 255 the entry is the word itself in its low 16
    // bits, not an address as for dynrng.
    if (st.extern_compr_flag) st.compr = static_cast<int16_t>(drc->compr & 0xFFFF);
    if (st.extern_compr2_flag) st.compr2 = static_cast<int16_t>(drc->compr2 & 0xFFFF);
}

// The parse refuses with the first of the two statuses the bandwidth and frame-size tables add, and only when
// no earlier check has refused the list already.
void refuse(EncoderState& st, int16_t status) {
    if (st.out_stat == kStatusOk) st.out_stat = status;
}

void parse(EncoderState& st) {
    const ENC_PARAM_LIST& list = *st.ac3_in_ptr;
    for (int s = 0; s < kSlots; ++s) {
        st.pcmbufptr[s] = list.pcmbufptr[s];
        st.pcmbufoff[s] = list.pcmbufoff[s];
        st.pcmbufmod[s] = list.pcmbufmod[s];
    }

    const CodingWord cw = CodingWord::unpack(list.codingword);
    st.adv_drc_flag = cw.adv_drc_flag;
    st.fscod = cw.fscod;
    st.comp_type = cw.comp_type;
    // Plain assignment, so the latest failure wins here: a reserved bit followed by sample-rate
    // code 3 leaves kStatusSampleRate, unless the frame-size word has a reserved bit too. The
    // checks that use refuse() never replace an earlier status.
    if (cw.reserved) st.out_stat = kStatusReservedBit;
    st.lfeon = cw.lfeon;
    st.acmod = cw.acmod;
    if (st.fscod >= 3) st.out_stat = kStatusSampleRate;

    st.pkbufptr = list.pkbufptr;
    const FrameSizeWord frmsize = FrameSizeWord::unpack(list.frmsizeword);
    st.frmsizecod = frmsize.frmsizecod;
    if (frmsize.reserved) st.out_stat = kStatusReservedBit;

    const FilterWord fw = FilterWord::unpack(list.filterword);
    st.altbsienable = fw.altbsienable;
    st.rfpremphon = fw.rfpremphon;
    st.bwlpfon = fw.bwlpfon;
    st.lfelpfon = fw.lfelpfon;
    st.hpfon = fw.hpfon;
    st.cplenabl = fw.bandwidth.cplenabl;
    st.cplminfcod = fw.bandwidth.cplminfcod;
    // The field holds the code less 3, so a stored 5 becomes audbwcod 8.
    st.audbwcod = static_cast<int16_t>(fw.bandwidth.bandwidth + 3);

    parse_bsi(st, list.bsiwords);

    st.comp_ptr = list.comp_ptr;
    st.auxdatal = static_cast<uint16_t>(list.auxdatal);
    st.auxdatae = st.auxdatal != 0;
    // In AC-3, bsid 6 announces the alternate bitstream syntax, so it must agree with the layout
    // parse_bsi has read.
    st.bsid = st.altbsienable ? 6 : 8;
    st.addbsie = st.crcrsv = 0;

    st.nfchans = chanary[st.acmod];
    st.nchans = static_cast<int16_t>(st.nfchans + st.lfeon);

    // Two frame-size codes share each data rate, so codes 8 and 9 both give rate index 4. 1+1
    // needs its own column because it has as many channels as 2/0.
    const int16_t bw = autobwtab(st.fscod, st.frmsizecod >> 1, st.acmod == 0 ? 0 : st.nfchans);
    if (bw < 0) {
        refuse(st, kStatusBandwidth);
    } else {
        // The table's choice replaces the filter word's for each allowed combination. For example,
        // 0x125 gives cplenabl 1, cplminfcod 2 and audbwcod 8.
        const BandwidthWord table = BandwidthWord::unpack(static_cast<uint16_t>(bw));
        st.cplenabl = table.cplenabl;
        st.cplminfcod = table.cplminfcod;
        st.audbwcod = static_cast<int16_t>(table.bandwidth + 3);
    }

    // The bandwidth lookup gives 0, not -1, for a reserved rate, so such a code has to be caught
    // here.
    if (st.frmsizecod >= common::kFrameSizeCodes) refuse(st, kStatusFrameSize);
    set_frame_size(st);

    parse_profiles(st);

    // A refused frame sends nothing, so it takes no bit of the message either.
    if (st.altbsienable && st.out_stat == kStatusOk) next_encinfo(st);

    zero(st.frame_maxpcm);
    // The largest int16_t, so the first gain compared in the frame can become the minimum.
    st.mindynms = st.mindynms2 = 0x7FFF;

    // A channel that returns later starts its transform from silence.
    for (int s = 0; s < kSlots; ++s) {
        if (common::codes_slot(st.acmod, st.lfeon, s)) continue;
        zero(st.delaybuf[s]);
        zero(st.delaybufi[s]);
    }
}

}  // namespace

void set_frame_size(EncoderState& st) {
    st.noutwords = static_cast<int16_t>(common::frame_words(st.fscod, st.frmsizecod));
    // Each shift rounds down by itself, as in the AC-3 rule for the extent of the first CRC. 69
    // words give 34 + 8 = 42, whereas 5 * 69 / 8 would give 43 and put the boundary in the wrong
    // place.
    st.n5_8wds = static_cast<int16_t>((st.noutwords >> 1) + (st.noutwords >> 3));
    // The longest AC-3 frame, 1920 words, makes 30720 bits, which still fits int16_t.
    st.npkbits = static_cast<int16_t>(16 * st.noutwords);
    st.n5_8bits = static_cast<int16_t>(16 * st.n5_8wds);
    // Taken as the remainder so that both parts add up to the frame: 768 words give 12288 bits,
    // split into 7680 and 4608.
    st.n3_8bits = static_cast<int16_t>(st.npkbits - st.n5_8bits);
}

void ac3_init(EncoderState& st) {
    // A function-0 call clears this flag, so the histories are reset here on the next encode call.
    if (!st.ac3raminit) {
        one_time_init(st);
        st.ac3raminit = 1;
    }
    parse(st);
}

}  // namespace ossra::enc
