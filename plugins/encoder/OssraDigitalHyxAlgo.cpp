#include "plugins/encoder/OssraDigitalHyxAlgo.h"

#include <algorithm>
#include <cstring>

#include "engine/common/frame_sizes.h"
#include "engine/common/mode_tables.h"
#include "engine/encoder/mode_tables.h"
#include "engine/encoder/surround_phase.h"
#include "hyx/AEffect.h"
#include "hyx/HostValue.h"

namespace ossra_encoder {

using namespace ossra::enc;

namespace {

constexpr int32_t kFifoSamples = 3 * kFrameSamples;
// The engine delays every channel by the transform overlap (256 samples), and in the modes of three or more
// channels also by its input delay line (380), which keeps them in step with the low-passed LFE.
constexpr int32_t kTransformLatency = 256;
constexpr int32_t kChannelDelay = 380;
constexpr double kDenormalGuard = 1e-30;
constexpr int32_t kDeemphGroups = kFrameSamples / 8;
constexpr int32_t kPhasePasses = kFrameSamples / kPh90PassSamples;
constexpr int32_t kPhaseOutModInit = 7;
constexpr int32_t kFilterWordSpare = 3;  // both bits set, as the encoder always sent them; the engine ignores them
constexpr int64_t kPadCounterWrap = 1000000000;
constexpr int32_t kMaxRateIndex = 18;

// Parameters in the order the algorithm takes them over.
constexpr int32_t kReadOrder[kParameterCount] = {kAudioCodingMode,
                                                 kDataRate,
                                                 kBitStreamMode,
                                                 kDialogNormalisation,
                                                 kLfeEnable,
                                                 kByteOrder,
                                                 kCenterMixLevel,
                                                 kSurroundDownmixLevel,
                                                 kSurroundMode,
                                                 kAudioProductionInfo,
                                                 kCopyrightBit,
                                                 kOriginalBitStream,
                                                 kMixingLevel,
                                                 kRoomType,
                                                 kCompressionPreset,
                                                 kDeemphasis,
                                                 kDcHighPass,
                                                 kBandwidthLowPass,
                                                 kLfeLowPass,
                                                 kPhaseShift90,
                                                 kSurroundAttenuation3dB,
                                                 kRfOvermodulationProtection,
                                                 kTimeStamp};

// The speaker type each slot takes its input from, by slot.
constexpr int32_t kSlotSpeakerType[kSlots] = {kHyxSpeakerL,  kHyxSpeakerC,  kHyxSpeakerR,
                                              kHyxSpeakerLs, kHyxSpeakerRs, kHyxSpeakerLfe};
// The speaker types run in the slots' WAVE order.
constexpr bool typesInWaveOrder() {
    for (int i = 0; i < kSlots; ++i) {
        if (kSlotSpeakerType[ossra::common::wave_order[i]] != hyxSpeakerTypeAt(i)) return false;
    }
    return true;
}
static_assert(typesInWaveOrder());
// Types from here on name none of the six speakers: such an input counts as untyped.
constexpr uint32_t kUnnamedSpeakerTypes = static_cast<uint32_t>(hyxSpeakerTypeAt(kSlots));

int32_t fscodOf(int32_t sampleRate) {
    switch (sampleRate) {
        case 48000: return 0;
        case 44100: return 1;
        case 32000: return 2;
        default: return -1;
    }
}

}  // namespace

OssraDigitalHyxAlgo::OssraDigitalHyxAlgo(int32_t inputs, int32_t sampleRate, int32_t outputs, int32_t blockSize)
    : CAlgoBasis(inputs, sampleRate, outputs, blockSize), m_engine(new_encoder_state()),
      m_slotSamples(kMaxChannels * kFrameSamples), m_fifo(kMaxChannels * kFifoSamples), m_nSampleRate(sampleRate),
      m_outWords(kMaxFrameWords), m_timeCode(sampleRate), m_nChannels(std::clamp(inputs, 0, kMaxChannels)) {
    m_sipOut = ossra_sub(*m_engine, {kFnReset, 0, nullptr, 0});
    for (int32_t s = 0; s < kMaxChannels; ++s) {
        m_ppSlot[s] = &m_slotSamples[s * kFrameSamples];
        m_ppFifo[s] = &m_fifo[s * kFifoSamples];
    }
    const int32_t noTypes[kSpeakerTypes] = {};
    SetChannelDescribtion(noTypes);
    const int32_t fscod = fscodOf(sampleRate);
    m_bRateSupported = fscod >= 0 ? 1 : 0;
    m_nFscod = std::max(fscod, 0);
    startCollection();
}

OssraDigitalHyxAlgo::~OssraDigitalHyxAlgo() = default;

void OssraDigitalHyxAlgo::setParameter(COpcodesBasis* table) {
    if (table == nullptr || table->getModifiedCount() < 1) return;
    for (int32_t p : kReadOrder) {
        if (!table->isParamModified(p)) continue;
        const float value = table->getParamValue(p);
        const int32_t n = hyxToInt32(value + 0.5);
        switch (p) {
            // Programs and chunks can hold values no A/52 stream has: coding modes 1/0 to 3/2 only, rates up to
            // 640 kbit/s (the floor of each mode is applied per frame).
            case kAudioCodingMode: m_nAcmod = std::clamp(n, 0, 6) + 1; break;
            case kDataRate: m_nRateIndex = std::clamp(n, 0, 15) + 3; break;
            case kBitStreamMode: m_nBsmod = n; break;
            case kDialogNormalisation: m_nDialnorm = n + 1; break;
            case kLfeEnable: m_nLfeOn = n; break;
            case kByteOrder: m_bTimeStampHeader = static_cast<float>(n) > kTimeStampHeaderAbove ? 1 : 0; break;
            case kTimeStamp: SetTimeCode(value); break;
            default: m_nSetting[p - kCenterMixLevel] = n; break;
        }
    }
}

int32_t OssraDigitalHyxAlgo::onStartProcessing() {
    std::fill(m_fifo.begin(), m_fifo.end(), 0.0f);
    std::fill(m_slotSamples.begin(), m_slotSamples.end(), 0.0);
    startCollection();
    return 0;
}

void OssraDigitalHyxAlgo::startCollection() {
    m_nFramesSinceStart = 0;
    m_nFifoFill = 0;
    m_bPrefillPending = true;
    m_nBacklog = kFrameSamples;
    m_bHaveInput = false;
}

void OssraDigitalHyxAlgo::SetChannelDescribtion(const int32_t types[kSpeakerTypes]) {
    for (int32_t s = 0; s < kMaxChannels; ++s) {
        m_nSlotInput[s] = -1;
        for (int32_t i = 0; i < kSpeakerTypes && m_nSlotInput[s] < 0; ++i) {
            if (types[i] == kSlotSpeakerType[s]) m_nSlotInput[s] = i;
        }
    }
    // Untyped inputs (type 0, or 64 and above) feed the slots left, each input once.
    int32_t cursor = 0;
    for (int32_t s = 0; s < kMaxChannels; ++s) {
        if (m_nSlotInput[s] >= 0) continue;
        while (cursor < kSpeakerTypes && types[cursor] != 0 &&
               static_cast<uint32_t>(types[cursor]) < kUnnamedSpeakerTypes)
            ++cursor;
        if (cursor == kSpeakerTypes) break;
        m_nSlotInput[s] = cursor++;
    }
}

int32_t OssraDigitalHyxAlgo::rateIndexForEngine() const {
    // A rate below the lowest the coding mode allows would have every frame refused: raise it to that floor.
    const int32_t column = m_nAcmod == 0 ? 0 : chanary[m_nAcmod];
    for (int32_t r = m_nRateIndex; r <= kMaxRateIndex; ++r) {
        if (autobwtab(m_nFscod, r, column) >= 0) return r;
    }
    return m_nRateIndex;
}

int32_t OssraDigitalHyxAlgo::frameBytesAtMost() const {
    const int32_t frmsizecod = 2 * rateIndexForEngine() + (m_nFscod == 1 ? 1 : 0);  // 44.1 kHz: padded
    return 2 * ossra::common::frame_words(m_nFscod, frmsizecod) + kTimeStampHeaderBytes * m_bTimeStampHeader;
}

int32_t OssraDigitalHyxAlgo::processSamplesVarIo(float** inputs, float** outputs, int32_t count, int32_t capacity) {
    if (count > kFrameSamples) return -1;
    if (count < 0) return 0;
    if (!m_bRateSupported) return -1;
    if (m_bPrefillPending) {
        // The pre-fill tops the engine's latency (and that of the surround function, in the modes that run it)
        // up to one frame, so the first frame carries latency alone and is dropped.
        m_nFifoFill = kFrameSamples - kTransformLatency - (m_nAcmod >= 3 ? kChannelDelay : 0) -
                      (m_nAcmod > 3 ? kPh90DelaySamples : 0);
        for (float* fifo : m_ppFifo) std::fill_n(fifo, m_nFifoFill, 0.0f);
        m_bPrefillPending = false;
    }

    const int32_t frames =
        count == 0 ? (m_nBacklog + kFrameSamples - 1) / kFrameSamples : (m_nFifoFill + count >= kFrameSamples ? 1 : 0);
    if (count == 0 && !m_bHaveInput) return 0;  // nothing pending: no frame, no header
    if (frames > 0) {
        if (outputs == nullptr || outputs[0] == nullptr) return -1;
        if (capacity > 0 && capacity < frames * frameBytesAtMost()) return -1;
    }
    auto* out = frames > 0 ? reinterpret_cast<uint8_t*>(outputs[0]) : nullptr;

    if (count == 0) {
        // Flush: what is left, padded with silence, then silence until every input sample has left the engine.
        for (float* fifo : m_ppFifo) std::fill(fifo + m_nFifoFill, fifo + kFrameSamples, 0.0f);
        fillSlots();
        int32_t written = encodeFrame(out);
        if (frames > 1) {
            for (float* fifo : m_ppFifo) std::fill_n(fifo, kFrameSamples, 0.0f);
            fillSlots();
            written += encodeFrame(out + written);
        }
        startCollection();  // a later input starts a new stream
        return written;
    }

    for (int32_t c = 0; c < m_nChannels; ++c) {
        float* fifo = m_ppFifo[c] + m_nFifoFill;
        const float* in = inputs != nullptr ? inputs[c] : nullptr;
        if (in != nullptr) {
            std::copy_n(in, count, fifo);
        } else {
            std::fill_n(fifo, count, 0.0f);  // an unconnected channel is silence, never what the FIFO held before
        }
    }
    m_nFifoFill += count;
    m_nBacklog += count;
    m_bHaveInput = m_bHaveInput || count > 0;
    if (m_nFifoFill < kFrameSamples) return 0;
    takeFrame();
    return encodeFrame(out);
}

void OssraDigitalHyxAlgo::takeFrame() {
    // The frame goes from the FIFOs straight into the slots; what follows it moves to the front.
    fillSlots();
    for (float* fifo : m_ppFifo) std::copy(fifo + kFrameSamples, fifo + m_nFifoFill, fifo);
    m_nFifoFill -= kFrameSamples;
}

void OssraDigitalHyxAlgo::fillSlots() {
    auto fed = [this](int32_t slot) { return m_nSlotInput[slot] >= 0 && m_nSlotInput[slot] < m_nChannels; };
    // A mono source in 1/0 arrives as the left input: the centre carries it.
    const bool centreFromLeft = m_nAcmod == 1 && !fed(kSlotCentre) && fed(kSlotLeft);
    for (int32_t s = 0; s < kMaxChannels; ++s) {
        const int32_t slot = s == kSlotCentre && centreFromLeft ? kSlotLeft : s;
        double* dst = m_ppSlot[s];
        if (fed(slot)) {
            const float* src = m_ppFifo[m_nSlotInput[slot]];
            for (int32_t i = 0; i < kFrameSamples; ++i) dst[i] = static_cast<double>(src[i]) + kDenormalGuard;
        } else {
            std::fill_n(dst, kFrameSamples, kDenormalGuard);
        }
    }
}

void OssraDigitalHyxAlgo::runAuxFunction(int16_t function, AUX_PARAM_LIST& list, uint16_t modeword, int32_t length) {
    // Both functions read each sample before they write its place: the slots are source and destination.
    list.count = 10;
    list.srcbufptr = m_ppSlot;
    list.srcbufoff = m_nStride;
    list.srcbufmod = m_nModifier;
    list.zero = 0;
    list.dstbufptr = m_ppSlot;
    list.dstbufoff = m_nStride;
    list.dstbufmod = m_nModifier;
    list.modeword = modeword;
    list.length = static_cast<uint16_t>(length);
    m_sipOut = ossra_sub(*m_engine, {function, 0, &list, 0});
}

int32_t OssraDigitalHyxAlgo::encodeFrame(uint8_t* out) {
    if (setting(kDeemphasis) != 0) {
        runAuxFunction(kFnDeemph, m_deemphList,
                       AuxModeWord{.acmod = m_nAcmod, .lfeon = m_nLfeOn, .fscod = m_nFscod}.pack(), kDeemphGroups);
    }
    if (m_nAcmod > 3) {
        const AuxModeWord mode{.acmod = m_nAcmod,
                               .lfeon = m_nLfeOn,
                               .phase90 = setting(kPhaseShift90),
                               .suratten = setting(kSurroundAttenuation3dB)};
        runAuxFunction(kFnPhase90, m_phaseList, mode.pack(), kPhasePasses);
    }

    const int32_t rateIndex = rateIndexForEngine();
    m_nPadBit = m_nFscod == 1 && m_nActualWords441 < m_nIdealWords441 ? 1 : 0;
    std::fill(std::begin(m_nModifier), std::end(m_nModifier), 0);
    m_bsiWords[0] =
        static_cast<int16_t>(setting(kOriginalBitStream) | setting(kCopyrightBit) << 1 | setting(kSurroundMode) << 2 |
                             setting(kSurroundDownmixLevel) << 4 | setting(kCenterMixLevel) << 6 | m_nBsmod << 8);
    m_bsiWords[1] = static_cast<int16_t>(m_nDialnorm);
    m_bsiWords[2] = 0;  // no language codes
    m_bsiWords[3] =
        static_cast<int16_t>(setting(kMixingLevel) | setting(kRoomType) << 5 | setting(kAudioProductionInfo) << 7);
    m_bsiWords[4] = m_bsiWords[5] = 0;  // no time codes in the bit stream

    m_encList = {};
    m_encList.count = 18;
    m_encList.pcmbufptr = m_ppSlot;
    m_encList.pcmbufoff = m_nStride;
    m_encList.pcmbufmod = m_nModifier;
    m_encList.codingword = CodingWord{.acmod = m_nAcmod,
                                      .lfeon = m_nLfeOn,
                                      .phsoutmodinit = kPhaseOutModInit,
                                      .comp_type = setting(kCompressionPreset),
                                      .fscod = m_nFscod}
                               .pack();
    m_encList.pkbufptr = m_outWords.data();
    m_encList.frmsizeword = FrameSizeWord{.frmsizecod = 2 * rateIndex + m_nPadBit}.pack();
    // The bandwidth and coupling fields stay 0: the engine takes them from its table.
    m_encList.filterword = FilterWord{.hpfon = setting(kDcHighPass),
                                      .lfelpfon = setting(kLfeLowPass),
                                      .bwlpfon = setting(kBandwidthLowPass),
                                      .spare = kFilterWordSpare,
                                      .rfpremphon = setting(kRfOvermodulationProtection)}
                               .pack();
    m_encList.bsiwords = m_bsiWords;
    m_encList.comp_ptr = nullptr;  // the built-in profile chosen by the coding word
    m_sipOut = ossra_sub(*m_engine, {kFnEncode, 0, &m_encList, 0});
    const auto* outList = static_cast<const ENC_OUT_LIST*>(m_sipOut.list);
    const int32_t words = m_sipOut.status == kStatusOk && outList != nullptr ? outList->noutwords : 0;
    m_nBacklog = std::max(0, m_nBacklog - kFrameSamples);

    if (m_nFscod == 1 && words > 0) {
        m_nIdealWords441 += int64_t{ossra::common::bitratetab[rateIndex]} * 96000;
        m_nActualWords441 += int64_t{words} * 44100;
        if (m_nIdealWords441 >= kPadCounterWrap && m_nActualWords441 >= kPadCounterWrap) {
            m_nIdealWords441 -= kPadCounterWrap;
            m_nActualWords441 -= kPadCounterWrap;
        }
    }

    if (m_nFramesSinceStart == 0) {  // the first frame after a start holds the latency only
        m_nFramesSinceStart = 1;
        return 0;
    }
    int32_t bytes = 0;
    if (m_bTimeStampHeader) {
        // The time code runs on with the stream even past a refused frame, so later headers stay right.
        if (words > 0) {
            m_header.set(m_timeCode.label(), m_timeCode.sampleOffset(), m_timeCode.rateCode(), m_sipOut.function);
            m_header.write(out);
            bytes = kTimeStampHeaderBytes;
        }
        m_timeCode.advance();
    }
    if (words == 0) return 0;  // a refused frame: nothing at all, not a header alone
    for (int32_t w = 0; w < words; ++w) {
        out[bytes + 2 * w] = static_cast<uint8_t>(m_outWords[w] >> 8);
        out[bytes + 2 * w + 1] = static_cast<uint8_t>(m_outWords[w]);
    }
    return bytes + 2 * words;
}

}  // namespace ossra_encoder
