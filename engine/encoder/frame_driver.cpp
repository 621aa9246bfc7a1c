/*
 * Encodes one frame per call and reports the result through the out list, whether or not a frame
 * was made. The stages communicate through EncoderState, so their order is the data flow: analysis
 * goes block by block over the input, the middle stages take the state as a whole, and packing
 * goes block by block again into pkbuf. out_stat carries success or failure from one step to the
 * next, and the caller's buffer is written last.
 */
#include "engine/encoder/frame_driver.h"

#include <algorithm>

#include "engine/common/fixed_point.h"
#include "engine/encoder/bit_allocation.h"
#include "engine/encoder/bit_budget.h"
#include "engine/encoder/coupling.h"
#include "engine/encoder/dynamic_range.h"
#include "engine/encoder/exponent_strategy.h"
#include "engine/encoder/exponents.h"
#include "engine/encoder/frame_writer.h"
#include "engine/encoder/input_filters.h"
#include "engine/encoder/level_analysis.h"
#include "engine/encoder/mode_tables.h"
#include "engine/encoder/param_parse.h"
#include "engine/encoder/phase_correction.h"
#include "engine/encoder/quantisation.h"
#include "engine/encoder/rematrixing.h"
#include "engine/encoder/transform.h"
#include "engine/encoder/transient_detect.h"

namespace ossra::enc {

namespace {

constexpr double kSilence = 0.0;  // what a slot without a buffer reads

// Filters, levels, transient detection and both transforms of every block and coded channel. Each stage
// runs over all channels of the block before the next, in channel order where channels share a sum.
void analyse(EncoderState& st) {
    for (int b = 0; b < kBlocks; ++b) {
        const double* src[kMaxChans];
        int stride[kMaxChans];
        for (int ch = 0; ch < st.nchans; ++ch) {
            const int slot = chantab[st.acmod][ch];
            src[ch] = st.pcmbufptr[slot];
            stride[ch] = st.pcmbufoff[slot];
            // A slot with a buffer advances by whole blocks, counted in its own stride; one
            // without gets stride 0, so that every read lands on the single zero.
            if (src[ch])
                src[ch] += b * kBlockSamples * stride[ch];
            else
                src[ch] = &kSilence, stride[ch] = 0;
        }
        // Of the stages here only hpf is handed the caller's samples; the later ones have just the
        // state to work from, so it must come first.
        hpf(st, src, stride);
        lpf(st);
        pcm_calc(st, b);
        for (int ch = 0; ch < st.nfchans; ++ch) calcgainrng(st, b, ch);
        tr_det(st, b);
        for (int ch = 0; ch < st.nfchans; ++ch) {
            calc_dithflgs(st, b, ch);
            calc_maxrfmix(st, b, ch);
        }
        for (int ch = 0; ch < st.nchans; ++ch) transform_block(st, b, ch);
        calc_dbpbcod(st, b);
        drc_calc(st, b);
    }
}

}  // namespace

void encode_frame(EncoderState& st) {
    st.pkerror = 0;
    analyse(st);
    comp_e(st);
    cpl_init(st);
    frmstrat(st);
    matrix_e(st);
    phscor_calc(st);
    couple_e(st);
    phscor_e(st);
    format_cplcoords(st);
    calc_chexp(st);
    expstrat(st);
    bfpe(st);
    dfpe(st);
    gba_calc(st);
    gba_delt(st);
    bsi_e(st);
    xbitcnt(st);
    gbita_e(st);
    snravg(st);
    // mant and mantwidth have no block index, so each block must be quantised and packed before
    // the next one is quantised. bsi_e has already started the packing and written the header that
    // precedes the blocks.
    for (int blk = 0; blk < kBlocks; ++blk) {
        qntz(st, blk);
        format_e(st, blk);
        xcall(st, blk);
        mcall(st, blk);
    }
    auxdat_e(st);
    crc_e(st);
    if (st.pkbitptr != 0 && st.pkptr < st.pkbuf + kMaxFrameWords) *st.pkptr = st.pkdata;

    // Only a frame whose every count checked reaches the caller.
    if (st.pkerror) {
        st.out_stat = kStatusInternal;
        return;
    }
    std::copy(st.pkbuf, st.pkbuf + st.noutwords, st.pkbufptr);
}

namespace {

uint16_t byte_pair(int low, int high) { return static_cast<uint16_t>((low & 0xFF) | (high & 0xFF) << 8); }

// Runs after failures too: noutwords is then 0 and lastword is the caller's own buffer pointer.
// The input list may be null, so every use of it is guarded; the remaining fields come from the
// state either way.
void fill_out_list(EncoderState& st) {
    ENC_OUT_LIST& out = st.ac3_out_list;
    const ENC_PARAM_LIST* in = st.ac3_in_ptr;
    const bool encoded = st.out_stat == kStatusOk;
    const bool dual = st.acmod == 0;
    out.count = 13;
    out.noutwords = encoded ? st.noutwords : 0;
    if (encoded) {
        out.lastword = st.pkbufptr + st.noutwords - 1;
        out.pkbitptr = st.pkbitptr;
    } else {
        out.lastword = in ? in->pkbufptr : nullptr;
        out.pkbitptr = in ? in->caller_a : 0;
    }
    out.zero = 0;
    out.caller_b = in ? in->caller_b : 0;
    out.caller_c = in ? in->caller_c : 0;
    out.bwword = BandwidthWord{st.audbwcod - 3, st.cplminfcod, st.cplenabl}.pack();
    out.frame_maxpcm = st.frame_maxpcm;
    out.mindynms = byte_pair(st.mindynms >> 7, st.mindynms2 >> 7);
    // The shift keeps the high byte and 128 makes it unsigned: 0 gives 128, -256 gives 127. The
    // second byte is 0 unless the mode is 1+1.
    out.mindynrng = byte_pair((st.mindynrng >> 8) + 128, dual ? (st.mindynrng2 >> 8) + 128 : 0);
    out.compr = byte_pair((st.compr >> 8) + 128, dual ? (st.compr2 >> 8) + 128 : 0);
    out.snroff_avg = common::DSPf2s(st.snroff_avg);
}

}  // namespace

OSSRA_SIP ac3_enc(EncoderState& st, OSSRA_SIP sip) {
    st.out_stat = sip.status;
    st.ac3_in_ptr = static_cast<const ENC_PARAM_LIST*>(sip.list);
    if (sip.status == kStatusOk) ac3_init(st);
    // Tests the state's status, not the request's, so that a failure set by ac3_init also skips
    // the encode.
    if (st.out_stat == kStatusOk) encode_frame(st);
    fill_out_list(st);
    return {kFnAnswer, st.out_stat, &st.ac3_out_list, 0};
}

}  // namespace ossra::enc
