// CPluginBasis: the base of every effect plug-in of the system. It splits the parameters into the few the
// host sees (host values 0..1) and the rest (native values, for the plug-in and its editor), routes every
// parameter request to the parameter table, keeps the programs and answers the chunk opcodes, counts the
// pins the host connects, notices what forces a new algorithm object, and serves the mouse-wheel vendor call.
//
// Sequence: constructor -> the bundle entry calls initialize (the derived plug-in makes its table, editor
// and programs) -> sample rate, block size, speaker arrangements (each may rebuild the algorithm through
// initAlgo) -> resume -> processing -> suspend -> close (kHyxClose) -> destruction.
//
// Ownership: the derived plug-in owns the parameter table (m_pOpcodes) and its algorithm object; this base
// owns the program storage and the preset control; the effect owns the editor. Threads: no locks; see the
// handshake in COpcodesBasis.h.
#pragma once

#include <cstdint>
#include <vector>

#include "hyx/AudioEffectX.h"
#include "pluginlib/COpcodesBasis.h"

class CEditorSeam;
class CPresetControl;

namespace PluginLib {

// The compiled-in default bank: two hexadecimal digits per byte and its length including the terminator.
// It is applied only when it holds exactly one bank; both plug-ins of the system carry the empty text.
extern const char* strPresetData;
extern int32_t lPresetLength;

}  // namespace PluginLib

class CPluginBasis : public AudioEffectX {
public:
    CPluginBasis(HyxHostCallback host, int32_t inputCount, int32_t outputCount, int32_t uniqueId,
                 int32_t hostParameterCount, int32_t parameterCount, int32_t programCount);
    ~CPluginBasis() override;

    // Parameters. Below the host parameter count values are host values 0..1, above it native values. A value
    // from outside that is not finite falls back to the parameter's default; the rest is clamped to its range.
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;  // leaves the modified mark
    void setParameterAutomated(int32_t index, float value) override;
    void getParameterLabel(int32_t index, char* text) override;    // text of kHyxNameBytes
    void getParameterDisplay(int32_t index, char* text) override;  // the native value, 8 characters
    void getParameterName(int32_t index, char* text) override;     // text of kHyxNameBytes
    // Reads a native value from the text ("," or "." as decimal point, any locale), clamps it and stores it;
    // false for a text without a number. The caller's text is never written. A null text answers true.
    bool string2parameter(int32_t index, const char* text) override;

    void process(float** inputs, float** outputs, int32_t sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
    void close() override {}

    // Programs and chunks (stored format: see CPluginBasisPrograms.cpp).
    void setProgram(int32_t program) override;
    void setProgramName(const char* name) override;
    void getProgramName(char* name) override;
    int32_t getChunk(void** data, bool isPreset) override;
    int32_t setChunk(const void* data, int32_t byteSize, bool isPreset) override;

    void setSampleRate(float sampleRate) override;
    void setBlockSize(int32_t blockSize) override;
    int32_t getPlugCategory() override { return 1; }
    bool setSpeakerArrangement(HyxSpeakerArrangement* input, HyxSpeakerArrangement* output) override;
    bool getVendorString(char* text) override;
    intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) override;
    intptr_t fxIdle() override { return 0; }

    virtual void processSamples(float**, float**, int32_t, bool) {}
    virtual void getProgramName(char* name, int32_t program);
    virtual void setAboutBoxStrings(const char*, const char*, const char*) {}
    virtual bool isHostLumvane();
    virtual int32_t onKeyDown(HyxKeyCode& key);
    virtual bool initialize();
    virtual void initPrograms();
    virtual void initAlgo() = 0;
    virtual void initUI() = 0;
    virtual void getProgParam(int32_t program);
    virtual void setProgParam(int32_t program);
    virtual void setDefaultBank();
    virtual int32_t getInChannelsConnected();
    virtual int32_t getOutChannelsConnected();
    virtual bool hostChanged();
    virtual void convertEndian(uint32_t* word);
    virtual void convertEndianArray(uint32_t* words, int32_t byteCount);

    COpcodesBasis* getOpcodes() const { return m_pOpcodes; }
    int32_t getBytesPerProgram() const { return m_nBytesPerProgram; }

protected:
    CEditorSeam* editorSeam() const;
    int32_t highestConnectedPin(int32_t pins, bool (AudioEffect::*isConnected)(int32_t));
    // Applies a default bank text of `length` characters with its terminator; nothing unless it holds exactly
    // one bank of valid hexadecimal digits.
    void applyPresetText(const char* text, int32_t length);
    uint8_t* programData(int32_t program) { return m_programStorage.data() + program * m_nBytesPerProgram; }
    uint8_t* programName(int32_t program) { return programData(program) + m_nNameOffset; }

    int32_t m_nHostParameters;
    int32_t m_nParameters;  // all parameters, host-visible ones first (m_nPrograms: AudioEffect's)
    int32_t m_nProgramNameSize = 64;
    int32_t m_nBytesPerProgram = 0;
    int32_t m_nNameOffset = 0;              // byte offset of the name inside a program
    std::vector<uint8_t> m_programStorage;  // all programs back to back, in the stored byte form
    std::vector<int32_t> m_paramOffsets;    // byte offset of each parameter inside a program
    COpcodesBasis* m_pOpcodes = nullptr;
    CPresetControl* m_pPresetControl = nullptr;
    int32_t m_nLastBlockSize = 0;
    int32_t m_nConnectedInputs;
    int32_t m_nConnectedOutputs;
    float m_fLastSampleRate = 0;
    uint8_t m_bArrangementChanged = 0;
    uint8_t m_bAlgoReady = 0;
    uint8_t m_bPresetKeys = 0;
    uint8_t m_bWheel = 1;
};
