/*
 * Connects the host's calls to the parameter table and the encoder algorithm. initialize makes the
 * table, the editor and the programs; initAlgo builds the algorithm from the channel counts,
 * sample rate and block size held at that moment; processVariableIo passes the table and then the
 * audio to it. m_bAlgoReady gates processing, and a new speaker arrangement only sets a flag that
 * resume acts on.
 */
#include "plugins/encoder/OssraDigitalHyxPlugIn.h"

#include <algorithm>

#include "engine/common/frame_sizes.h"
#include "hyx/HostValue.h"
#include "plugins/encoder/OssraDigitalHyxEditor.h"

namespace ossra_encoder {

namespace {

constexpr int32_t kTimeInfoFilter = 0x4000;
constexpr int32_t kMaxRateIndex = 18;
// Output bytes per second per kbit/s: the frames alone, or with a 16-byte header before each.
constexpr float kBytesPerKbit = 125.067f;
constexpr float kBytesPerKbitWithHeaders = 126.2f;

}  // namespace

OssraDigitalHyxPlugIn::OssraDigitalHyxPlugIn(HyxHostCallback host)
    : CPluginBasis(host, kInputs, kOutputs, kUniqueId, kHostParameters, kParameterCount, kPrograms) {}

// Both pointers are cleared after the delete because the base class destructor still runs after
// this one, and m_pOpcodes is a base class member.
OssraDigitalHyxPlugIn::~OssraDigitalHyxPlugIn() {
    delete m_pOpcodes;
    m_pOpcodes = nullptr;
    delete m_pAlgo;
    m_pAlgo = nullptr;
}

// The table comes first: NewEditor makes no editor while m_pOpcodes is null.
bool OssraDigitalHyxPlugIn::initialize() {
    m_pOpcodes = new OssraDigitalHyxOpcodes();
    NewEditor();
    initPrograms();
    return true;
}

void OssraDigitalHyxPlugIn::NewEditor() {
    if (m_pOpcodes != nullptr) new OssraDigitalHyxEditor(this, m_pOpcodes);
}

// Null when there is no editor or it is of another type, so callers test the result.
OssraDigitalHyxEditor* OssraDigitalHyxPlugIn::editor() const { return dynamic_cast<OssraDigitalHyxEditor*>(m_pEditor); }

// Overwrites m_pAlgo without freeing what it held; initAlgo deletes the old algorithm before it
// calls this.
void OssraDigitalHyxPlugIn::NewAlgo(int32_t inputs, int32_t sampleRate, int32_t outputs) {
    m_pAlgo = new OssraDigitalHyxAlgo(inputs, sampleRate, outputs, m_nBlockSize);
}

void OssraDigitalHyxPlugIn::initAlgo() {
    if (m_bAlgoReady) {
        m_bAlgoReady = 0;
        delete m_pAlgo;
        m_pAlgo = nullptr;
    }
    // May be null; then neither the algorithm nor the editor is given a frame rate here.
    const HyxTransportInfo* time = getTimeInfo(kTimeInfoFilter);
    // Without an arrangement the host feeds the plug-in's own six inputs, untyped.
    NewAlgo(m_bHaveArrangement ? m_nInputChannels : kInputs, hyxToInt32(m_fSampleRate), m_nOutputChannels);
    if (m_pAlgo != nullptr) {
        m_pAlgo->SetChannelDescribtion(m_nSpeakerType);
        if (time != nullptr) {
            m_pAlgo->SetSMPTE_FrameRate(time->timeCodeRate);
            if (OssraDigitalHyxEditor* e = editor()) e->SetSMPTE_FrameRate(time->timeCodeRate);
        }
        m_pAlgo->setParameter(m_pOpcodes);
        m_bAlgoReady = 1;
    }
    if (m_pOpcodes != nullptr) m_pOpcodes->modifyParams();
}

void OssraDigitalHyxPlugIn::resume() {
    if (m_bArrangementChanged) {
        initAlgo();
        m_bArrangementChanged = 0;
    }
    int32_t delay = 0;
    if (m_pAlgo != nullptr) {
        m_pAlgo->onStartProcessing();
        delay = m_pAlgo->getGroupDelay();
    }
    setInitialDelay(delay);
}

void OssraDigitalHyxPlugIn::suspend() {
    if (m_pAlgo != nullptr) m_pAlgo->onStopProcessing();
}

bool OssraDigitalHyxPlugIn::setSpeakerArrangement(HyxSpeakerArrangement* input, HyxSpeakerArrangement* output) {
    if (input == nullptr || output == nullptr) return false;
    // The full channel count is kept, but only the first kSpeakerTypes speaker types are copied;
    // unused entries are 0, so nothing of an earlier, wider arrangement remains.
    m_nInputChannels = input->channelCount;
    m_nOutputChannels = output->channelCount;
    std::fill(std::begin(m_nSpeakerType), std::end(m_nSpeakerType), 0);
    for (int32_t i = 0; i < std::min(input->channelCount, kSpeakerTypes); ++i) {
        m_nSpeakerType[i] = input->speakers[i].type;
    }
    m_bHaveArrangement = true;
    m_bArrangementChanged = 1;  // the algorithm is rebuilt at the next resume
    return true;
}

bool OssraDigitalHyxPlugIn::processVariableIo(HyxVariableIo* io) {
    if (io == nullptr || !m_bAlgoReady || m_pOpcodes == nullptr) return true;
    // The table is passed on before every block, except while a program is loading, so the
    // algorithm does not take a half-loaded set.
    if (m_pOpcodes->getProgramLoading() <= 0) m_pAlgo->setParameter(m_pOpcodes);
    const int32_t produced =
        m_pAlgo->processSamplesVarIo(io->inputs, io->outputs, io->inputSampleCount, io->outputSampleCount);
    if (io->outputSamplesProcessed != nullptr) *io->outputSamplesProcessed = produced;
    // While the editor's idle count is above 0 the request stays set, and a later block answers
    // it.
    if (m_pOpcodes->isReadBackRequested() && m_pOpcodes->getEditorIdle() <= 0) {
        m_pAlgo->getParameter(m_pOpcodes);
        m_pOpcodes->setReadBackRequest(false);
    }
    return true;
}

intptr_t OssraDigitalHyxPlugIn::vendorSpecific(int32_t index, intptr_t value, void*, float opt) {
    if (index != kVendorIndex) return 0;
    if (value == kVendorOriginTime) {
        if (m_pOpcodes != nullptr) m_pOpcodes->setParamValue(kTimeStamp, m_pOpcodes->sanitizeNative(kTimeStamp, opt));
        return 0;
    }
    if (value == kVendorWaveOutput) {
        if (OssraDigitalHyxEditor* e = editor()) e->setIntel();
        return 0;
    }
    if (value == kVendorByteRate) return byteRate();
    return 0;  // the mouse wheel of the base class is not passed on
}

int32_t OssraDigitalHyxPlugIn::byteRate() {
    if (m_pOpcodes == nullptr) return 0;
    // Adding 0.5 rounds the value to the nearest step, and 3 turns it into a table index: 12 gives
    // 15, and 15 gives 18, the last index accepted. Higher values answer 0 before the table is
    // read.
    const int32_t rateIndex = hyxToInt32(m_pOpcodes->showParamValue(kDataRate) + 0.5) + 3;
    const float factor =
        m_pOpcodes->showParamValue(kByteOrder) > kTimeStampHeaderAbove ? kBytesPerKbitWithHeaders : kBytesPerKbit;
    if (rateIndex > kMaxRateIndex) return 0;
    return hyxToInt32(static_cast<float>(ossra::common::bitratetab[rateIndex]) * factor);
}

}  // namespace ossra_encoder
