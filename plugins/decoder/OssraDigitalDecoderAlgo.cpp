#include "plugins/decoder/OssraDigitalDecoderAlgo.h"

#include <algorithm>

#include "hyx/HostValue.h"
#include "plugins/decoder/OssraDigitalDecoderOpcodes.h"

namespace ossra_decoder {

using namespace ossra::dec;

namespace {

constexpr int16_t kBlocks = 6;
constexpr int32_t kBlockSamples = kFrameSamples / kBlocks;
constexpr int32_t kLfeSlot = 5;
constexpr int16_t kInfoListCount = 5;

// Entries of the engine's frame information.
constexpr int kInfoCoding = 1;      // bits 0-2 acmod, bit 3 lfeon
constexpr int kInfoFrameWords = 2;  // frame length in words
constexpr int kInfoCrc1Words = 3;   // words after the sync word that CRC1 covers

constexpr int16_t kStrides[kSlots] = {1, 1, 1, 1, 1, 1};
constexpr int16_t kModifiers[kSlots] = {};

// Engine slots of the full-bandwidth outputs per coding mode, in output order (1+1: channel 1, channel 2).
struct Layout {
    int32_t count;
    int32_t slot[5];
};
constexpr Layout kLayouts[8] = {
    {2, {0, 2}},    {1, {1}},          {2, {0, 2}},       {3, {0, 1, 2}},
    {3, {0, 2, 3}}, {4, {0, 1, 2, 3}}, {4, {0, 2, 3, 4}}, {5, {0, 1, 2, 3, 4}},
};

}  // namespace

OssraDigitalDecoderAlgo::OssraDigitalDecoderAlgo(int32_t inputs, int32_t sampleRate, int32_t outputs, int32_t blockSize)
    : CAlgoBasis(inputs, sampleRate, outputs, blockSize), m_engine(make_dec_state()),
      m_nOutputsConnected(std::max(outputs, 0)), m_blockSamples(kSlots * kFrameSamples) {
    m_sipIn = {kDecReset, 0, nullptr};
    m_sipOut = ossra_sub(*m_engine, m_sipIn);
    for (int32_t s = 0; s < kSlots; ++s) m_ppBlock[s] = &m_blockSamples[s * kFrameSamples];
}

OssraDigitalDecoderAlgo::~OssraDigitalDecoderAlgo() = default;

void OssraDigitalDecoderAlgo::setParameter(COpcodesBasis* table) {
    if (table == nullptr || table->getModifiedCount() < 1) return;
    for (int32_t p = 0; p < kParameterCount; ++p) {
        if (!table->isParamModified(p)) continue;
        const int32_t n = hyxToInt32(table->getParamValue(p) + 0.5);
        switch (p) {
            case kLfeOutput: m_nLfe = n; break;
            case kOutputMode: m_nAcm = n; break;
            case kKaraokeMode: m_nKcm = n; break;
            case kCompressionMode: m_nDrc = n; break;
            case kDualMonoMode: m_nDmrm = n; break;
            default: break;
        }
    }
}

int32_t OssraDigitalDecoderAlgo::onStartProcessing() {
    m_nFramesSinceStart = 0;
    return 0;
}

int32_t OssraDigitalDecoderAlgo::processSamplesVarIo(float** inputs, float** outputs, int32_t count, int32_t* consumed,
                                                     int32_t capacity) {
    const bool delivered = decodeFrame(inputs, count, capacity);
    if (delivered) packOutputs(outputs);
    if (consumed != nullptr) *consumed = delivered ? count : 0;
    return delivered ? kFrameSamples : 0;
}

bool OssraDigitalDecoderAlgo::decodeFrame(const float* const* inputs, int32_t count, int32_t capacity) {
    if (count <= 0 || count > kMaxFrameBytes || inputs == nullptr || inputs[0] == nullptr) return false;
    if (capacity > 0 && capacity < kFrameSamples) return false;
    if (!takeFrame(reinterpret_cast<const uint8_t*>(inputs[0]), count)) return false;

    m_infoList = {kInfoListCount, m_frameWords.data(), 0, 0, 0};
    m_sipIn = {kDecInfo, 0, &m_infoList};
    m_sipOut = ossra_sub(*m_engine, m_sipIn);
    m_pInfoOut = static_cast<const uint16_t*>(m_sipOut.list);
    if (m_sipOut.status != kFrameOk) return false;
    const int32_t frameWords = m_pInfoOut[kInfoFrameWords];
    const int32_t crc1Words = m_pInfoOut[kInfoCrc1Words];
    if (count < 2 * frameWords) return false;  // cut short: the rest of the frame is missing

    // The first frame delivered after a start fixes the layout; until then each frame decodes in its own.
    int32_t acmod = m_nStreamAcmod;
    int32_t lfeon = m_nStreamLfeOn;
    if (m_nFramesSinceStart == 0) {
        acmod = m_pInfoOut[kInfoCoding] & 7;
        lfeon = (m_pInfoOut[kInfoCoding] >> 3) & 1;
    }

    // The six blocks need no clearing: every block writes all its samples of each slot of the output
    // layout, and only those slots are delivered.
    m_nErrorFlag = 0;
    m_decList = {};
    m_decList.frame = m_frameWords.data();
    m_decList.pcmbufptr = m_ppBlockOut;
    m_decList.pcmbufoff = kStrides;
    m_decList.pcmbufmod = kModifiers;
    m_decList.modeword = static_cast<int16_t>(acmod | lfeon << 3 | m_nDmrm << 8 | m_nDrc << 12);
    for (int16_t b = 0; b < kBlocks; ++b) {
        // CRC1 covers the first five-eighths after the sync word, CRC2 the rest; blocks 0 and 1 come first.
        if (b == 0 && !checkCrc(1, crc1Words, 0)) return false;
        if (b == 2 && !checkCrc(crc1Words + 1, frameWords - crc1Words - 1, static_cast<int16_t>(m_nCrcStatus))) {
            return false;
        }
        for (int32_t s = 0; s < kSlots; ++s) m_ppBlockOut[s] = m_ppBlock[s] + kBlockSamples * b;
        m_decList.blknum = b;
        m_sipIn = {kDecBlock, static_cast<int16_t>(m_nErrorFlag), &m_decList};
        m_sipOut = ossra_sub(*m_engine, m_sipIn);
        if (m_sipOut.status != kBlockDecoded) return false;
    }

    if (m_nFramesSinceStart == 0) {
        m_nStreamAcmod = acmod;
        m_nStreamLfeOn = lfeon;
        m_nFramesSinceStart = 1;
    }
    return true;
}

// The frame's words, most significant byte first, whichever byte order it came in; an odd last byte stays
// the upper byte of its word. False without a sync word.
bool OssraDigitalDecoderAlgo::takeFrame(const uint8_t* bytes, int32_t count) {
    if (count < 2) return false;
    int32_t high = 0;
    if (bytes[0] == 0x77 && bytes[1] == 0x0B) {
        high = 1;
    } else if (bytes[0] != 0x0B || bytes[1] != 0x77) {
        return false;
    }
    const int32_t pairs = count / 2;
    for (int32_t i = 0; i < pairs; ++i) {
        m_frameWords[i] = static_cast<uint16_t>(bytes[2 * i + high] << 8 | bytes[2 * i + 1 - high]);
    }
    int32_t filled = pairs;
    if (count % 2 != 0) m_frameWords[filled++] = static_cast<uint16_t>(bytes[count - 1] << 8);
    std::fill(m_frameWords.begin() + filled, m_frameWords.end(), uint16_t{0});
    return true;
}

bool OssraDigitalDecoderAlgo::checkCrc(int32_t firstWord, int32_t words, int16_t start) {
    m_crcList = {};
    m_crcList.words = m_frameWords.data() + firstWord;
    m_crcList.nwords = static_cast<int16_t>(words);
    m_sipIn = {kDecCrc, start, &m_crcList};
    m_sipOut = ossra_sub(*m_engine, m_sipIn);
    m_nCrcStatus = m_sipOut.status;
    if (m_nCrcStatus != 0) m_nErrorFlag = 1;
    return m_nCrcStatus == 0;
}

void OssraDigitalDecoderAlgo::packOutputs(float** outputs) const {
    if (outputs == nullptr) return;
    const Layout& layout = kLayouts[m_nStreamAcmod];
    const int32_t count = std::min(layout.count + m_nStreamLfeOn, m_nOutputsConnected);
    for (int32_t j = 0; j < count; ++j) {
        if (outputs[j] == nullptr) continue;
        const double* slot = m_ppBlock[j < layout.count ? layout.slot[j] : kLfeSlot];
        std::transform(slot, slot + kFrameSamples, outputs[j], [](double x) { return static_cast<float>(x); });
    }
}

}  // namespace ossra_decoder
