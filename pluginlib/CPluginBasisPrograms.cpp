// Programs and chunks of CPluginBasis.
//
// Stored format (the bytes of kHyxGetChunk / kHyxSetChunk, kept as such in the program storage):
//   program: parameters 0 .. N-1 in index order, a scalar as a big-endian float (host-visible parameters as
//            their host value 0..1, the others native), an array parameter as its raw bytes; then the name,
//            zero-terminated in a 64-byte field.
//   preset chunk: one program (B bytes). Bank chunk: all programs back to back, program 0 first.
// Banks saved by earlier runs must load unchanged: never change this layout.
#include <cstdio>
#include <cstring>

#include "pluginlib/CEditorSeam.h"
#include "pluginlib/CPluginBasis.h"
#include "pluginlib/CPresetControl.h"
#include "pluginlib/ChunkFormat.h"

namespace PluginLib {

const char* strPresetData = "";
int32_t lPresetLength = 1;

}  // namespace PluginLib

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void CPluginBasis::initPrograms() {
    if (m_pOpcodes == nullptr || m_nPrograms <= 0) return;
    m_paramOffsets.assign(static_cast<size_t>(m_nParameters), 0);
    int32_t offset = 0;
    for (int32_t i = 0; i < m_nParameters; ++i) {
        m_paramOffsets[i] = offset;
        offset += m_pOpcodes->getArraySize(i);
    }
    m_nNameOffset = offset;
    m_nBytesPerProgram = offset + m_nProgramNameSize;
    // Cleared, so that the bytes after a name's terminator are zero in every chunk.
    m_programStorage.assign(static_cast<size_t>(m_nPrograms) * m_nBytesPerProgram, 0);

    for (int32_t k = 0; k < m_nPrograms; ++k) {
        getProgParam(k);
        std::snprintf(reinterpret_cast<char*>(programName(k)), m_nProgramNameSize, "Init %d", static_cast<int>(k + 1));
    }
    setDefaultBank();
    if (m_pEditor != nullptr) setProgram(0);
    if (m_bPresetKeys && m_pPresetControl == nullptr) {
        m_pPresetControl = new CPresetControl(this);
        m_pPresetControl->storeDefaultPreset();
    }
}

void CPluginBasis::getProgParam(int32_t program) {
    if (m_pOpcodes == nullptr || program < 0 || program >= m_nPrograms || m_programStorage.empty()) return;
    uint8_t* data = programData(program);
    for (int32_t i = 0; i < m_nParameters; ++i) {
        uint8_t* field = data + m_paramOffsets[i];
        if (m_pOpcodes->isParamArray(i)) {
            m_pOpcodes->showParamArray(i, field, 0, 0);
        } else {
            writeChunkFloat(field, getParameter(i));
        }
    }
}

void CPluginBasis::setProgParam(int32_t program) {
    if (m_pOpcodes == nullptr || program < 0 || program >= m_nPrograms || m_programStorage.empty()) return;
    m_pOpcodes->raiseProgramLoading();
    const uint8_t* data = programData(program);
    for (int32_t i = 0; i < m_nParameters; ++i) {
        const uint8_t* field = data + m_paramOffsets[i];
        if (m_pOpcodes->isParamArray(i)) {
            m_pOpcodes->setParamArray(i, field, 0, 0);
            if (CEditorSeam* seam = editorSeam()) seam->setParamArray(i, field, m_pOpcodes->getArraySize(i), 0);
        } else {
            setParameter(i, readChunkFloat(field));  // converts, sanitises, marks modified, tells the editor
        }
    }
    m_pOpcodes->lowerProgramLoading();
}

void CPluginBasis::setProgram(int32_t program) {
    if (program < 0 || program >= m_nPrograms || m_programStorage.empty()) return;
    getProgParam(m_nCurProgram);
    setProgParam(program);
    m_nCurProgram = program;
}

void CPluginBasis::setProgramName(const char* name) {
    if (name == nullptr || m_programStorage.empty()) return;
    char* field = reinterpret_cast<char*>(programName(m_nCurProgram));
    std::memset(field, 0, static_cast<size_t>(m_nProgramNameSize));
    std::strncpy(field, name, static_cast<size_t>(m_nProgramNameSize - 1));
}

void CPluginBasis::getProgramName(char* name) { getProgramName(name, m_nCurProgram); }

void CPluginBasis::getProgramName(char* name, int32_t program) {
    if (name == nullptr) return;
    *name = 0;
    if (program < 0 || program >= m_nPrograms || m_programStorage.empty()) return;
    const char* stored = reinterpret_cast<const char*>(programName(program));
    size_t length = strnlen(stored, static_cast<size_t>(m_nProgramNameSize - 1));
    std::memcpy(name, stored, length);
    name[length] = 0;
}

int32_t CPluginBasis::getChunk(void** data, bool isPreset) {
    if (data == nullptr) return 0;
    *data = nullptr;
    if (m_programStorage.empty()) return 0;
    getProgParam(m_nCurProgram);
    if (isPreset) {
        *data = programData(m_nCurProgram);
        return m_nBytesPerProgram;
    }
    *data = programData(0);
    return m_nPrograms * m_nBytesPerProgram;
}

int32_t CPluginBasis::setChunk(const void* data, int32_t byteSize, bool isPreset) {
    // The size comes from the host: nothing, nothing at all, or more than the destination holds is refused.
    if (data == nullptr || byteSize <= 0 || m_programStorage.empty()) return 0;
    int32_t capacity = isPreset ? m_nBytesPerProgram : m_nPrograms * m_nBytesPerProgram;
    if (byteSize > capacity) return 0;
    std::memcpy(isPreset ? programData(m_nCurProgram) : programData(0), data, static_cast<size_t>(byteSize));
    // A name taken from outside may lack its terminator.
    for (int32_t k = 0; k < m_nPrograms; ++k) programName(k)[m_nProgramNameSize - 1] = 0;
    setProgParam(m_nCurProgram);
    return 1;
}

void CPluginBasis::setDefaultBank() { applyPresetText(PluginLib::strPresetData, PluginLib::lPresetLength); }

void CPluginBasis::applyPresetText(const char* text, int32_t length) {
    int32_t bankBytes = m_nPrograms * m_nBytesPerProgram;
    if (text == nullptr || bankBytes <= 0 || length - 1 != 2 * bankBytes) return;
    std::vector<uint8_t> bank(static_cast<size_t>(bankBytes));
    for (int32_t i = 0; i < bankBytes; ++i) {
        int high = hexDigit(text[2 * i]);
        int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return;  // not a bank: apply nothing
        bank[i] = static_cast<uint8_t>(high << 4 | low);
    }
    setChunk(bank.data(), bankBytes, false);
}
