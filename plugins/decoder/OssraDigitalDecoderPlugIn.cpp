/*
 * Connects the host's calls to the decoding algorithm. Arrangement changes are only noted at
 * first; resume then replaces the algorithm if the host changed something, and processVariableIo
 * passes it the parameters and one frame at a time. The ready flag keeps frames away until
 * initAlgo has finished.
 */
#include "plugins/decoder/OssraDigitalDecoderPlugIn.h"

#include <algorithm>

#include "hyx/HostValue.h"
#include "plugins/decoder/OssraDigitalDecoderEditor.h"
#include "plugins/decoder/OssraDigitalDecoderOpcodes.h"

namespace ossra_decoder {

OssraDigitalDecoderPlugIn::OssraDigitalDecoderPlugIn(HyxHostCallback host)
    : CPluginBasis(host, kInputs, kOutputs, kUniqueId, kHostParameters, kParameterCount, kPrograms) {}

OssraDigitalDecoderPlugIn::~OssraDigitalDecoderPlugIn() {
    // The base class's destructor runs after this body, so the inherited table pointer is nulled
    // rather than left dangling.
    delete m_pOpcodes;
    m_pOpcodes = nullptr;
    delete m_pAlgo;
    m_pAlgo = nullptr;
}

bool OssraDigitalDecoderPlugIn::initialize() {
    m_pOpcodes = new OssraDigitalDecoderOpcodes();
    initPrograms();
    return true;
}

void OssraDigitalDecoderPlugIn::NewEditor() { new OssraDigitalDecoderEditor(this, m_pOpcodes); }

// Overwrites m_pAlgo without deleting the old object; the caller must do that first, as initAlgo
// does.
void OssraDigitalDecoderPlugIn::NewAlgo(int32_t inputs, int32_t sampleRate, int32_t outputs) {
    m_pAlgo = new OssraDigitalDecoderAlgo(inputs, sampleRate, outputs, m_nBlockSize);
}

void OssraDigitalDecoderPlugIn::initAlgo() {
    // Cleared first, so that processVariableIo does not use the algorithm while it is being
    // replaced.
    m_bAlgoReady = 0;
    delete m_pAlgo;
    m_pAlgo = nullptr;
    // The pin query may report more outputs connected than the arrangement gave buffers for.
    NewAlgo(m_nConnectedInputs, hyxToInt32(m_fSampleRate), std::min(m_nConnectedOutputs, m_nOutputChannels));
    if (m_pAlgo != nullptr) {
        m_pAlgo->onStartProcessing();
        setInitialDelay(m_pAlgo->getGroupDelay());
        m_pAlgo->setParameter(m_pOpcodes);
        m_bAlgoReady = 1;
    }
    if (m_pOpcodes != nullptr) m_pOpcodes->modifyParams();
}

void OssraDigitalDecoderPlugIn::resume() {
    // Without a host change the existing algorithm stays, with its state, and onStartProcessing is
    // not called.
    if (hostChanged()) initAlgo();
}

void OssraDigitalDecoderPlugIn::suspend() {
    if (m_pAlgo != nullptr) m_pAlgo->onStopProcessing();
}

bool OssraDigitalDecoderPlugIn::setSpeakerArrangement(HyxSpeakerArrangement*, HyxSpeakerArrangement* output) {
    if (output == nullptr) return false;
    // Only the output arrangement is read; both counts follow it (the algorithm reads input 0 alone).
    m_nOutputChannels = output->channelCount;
    m_nConnectedInputs = output->channelCount;
    m_nConnectedOutputs = output->channelCount;
    // Nothing is rebuilt here; the new counts reach the algorithm when initAlgo next runs.
    m_bArrangementChanged = 1;
    return true;
}

bool OssraDigitalDecoderPlugIn::processVariableIo(HyxVariableIo* io) {
    if (io == nullptr || !m_bAlgoReady || m_pOpcodes == nullptr) return true;
    // While a program is loading the table is not read, so the frame is decoded with the
    // parameters taken over before.
    if (m_pOpcodes->getProgramLoading() <= 0) m_pAlgo->setParameter(m_pOpcodes);
    // The host's output sample count goes in as the capacity; the result is 1536, or 0 for a
    // refused frame.
    const int32_t produced = m_pAlgo->processSamplesVarIo(io->inputs, io->outputs, io->inputSampleCount,
                                                          io->inputSamplesProcessed, io->outputSampleCount);
    if (io->outputSamplesProcessed != nullptr) *io->outputSamplesProcessed = produced;
    return true;
}

}  // namespace ossra_decoder
