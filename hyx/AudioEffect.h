// AudioEffect: the effect object behind the entry record. It owns the record (embedded), fills it at
// construction, answers dispatcher opcodes 0 to 24, wraps host-callback opcodes 0 to 4 and formats values
// for parameter displays. AudioEffectX extends it; every effect of the system derives from that.
//
// Sequence: the bundle's entry function constructs the derived effect and hands the host getAeffect();
// from then on the host calls only through the record (see AEffect.h). kHyxClose through the record's
// dispatcher closes and deletes the effect, and with it the record and the editor.
//
// Threads: no locks. The host may call the process entries from its audio thread and the dispatcher and
// parameter entries from others; every entry runs on the caller's thread.
#pragma once

#include <cstdint>

#include "hyx/AEffect.h"

class AEffEditor;

class AudioEffect {
public:
    AudioEffect(HyxHostCallback host, int32_t programCount, int32_t parameterCount);
    virtual ~AudioEffect();  // deletes the editor

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    AEffect* getAeffect() { return &m_entryRecord; }
    // Registers the effect's editor (owned from now on) and sets or clears the editor flag of the record.
    void setEditor(AEffEditor* editor);

    virtual void setParameter(int32_t, float) {}
    virtual float getParameter(int32_t) { return 0; }
    // setParameter, then host-callback kHyxHostAutomate with the new value.
    virtual void setParameterAutomated(int32_t index, float value);
    virtual void process(float** inputs, float** outputs, int32_t sampleFrames) = 0;
    virtual void processReplacing(float**, float**, int32_t) {}
    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    virtual void open() {}
    virtual void close() {}
    virtual int32_t getProgram() { return m_nCurProgram; }
    virtual void setProgram(int32_t program) { m_nCurProgram = program; }
    virtual void setProgramName(const char*) {}  // the base keeps no names
    virtual void getProgramName(char* name);     // empty text
    virtual void getParameterLabel(int32_t index, char* text);
    virtual void getParameterDisplay(int32_t index, char* text);
    virtual void getParameterName(int32_t index, char* text);
    virtual float getVu() { return 0; }
    // Chunks: the answer is the size in bytes; the data stays the effect's (getChunk) or the caller's (setChunk).
    virtual int32_t getChunk(void** data, bool isPreset);
    virtual int32_t setChunk(const void* data, int32_t byteSize, bool isPreset);
    virtual void setSampleRate(float sampleRate) { m_fSampleRate = sampleRate; }
    virtual void setBlockSize(int32_t blockSize) { m_nBlockSize = blockSize; }
    virtual void suspend() {}
    virtual void resume() {}

    virtual void setUniqueID(int32_t id) { m_entryRecord.uniqueId = id; }
    virtual void setNumInputs(int32_t inputs) { m_entryRecord.inputCount = inputs; }
    virtual void setNumOutputs(int32_t outputs) { m_entryRecord.outputCount = outputs; }
    virtual void hasVu(bool state) { setFlag(kHyxFlagHasVu, state); }
    virtual void hasClip(bool state) { setFlag(kHyxFlagHasClip, state); }
    virtual void canMono(bool state) { setFlag(kHyxFlagCanMono, state); }
    virtual void canProcessReplacing(bool state) { setFlag(kHyxFlagCanReplacing, state); }
    virtual void programsAreChunks(bool state) { setFlag(kHyxFlagProgramChunks, state); }
    virtual void setRealtimeQualities(int32_t qualities) { m_entryRecord.realtimeQualities = qualities; }
    virtual void setOfflineQualities(int32_t qualities) { m_entryRecord.offlineQualities = qualities; }
    virtual void setInitialDelay(int32_t delay) { m_entryRecord.initialDelay = delay; }
    virtual float getSampleRate() { return m_fSampleRate; }
    virtual int32_t getBlockSize() { return m_nBlockSize; }

    // Host-callback wrappers; without a callback each answers its default.
    virtual int32_t getMasterVersion();    // 1 without callback or when the host answers 0
    virtual int32_t getCurrentUniqueId();  // 0 without callback
    virtual void masterIdle();
    virtual bool isInputConnected(int32_t input);  // true when the host answers 0 or there is no callback
    virtual bool isOutputConnected(int32_t output);

    // Display texts of at most 8 characters and a terminator; `text` must hold 9 bytes.
    virtual void dB2string(float value, char* text);
    virtual void Hz2string(float samples, char* text);
    virtual void ms2string(float samples, char* text);
    virtual void float2string(float value, char* text);
    virtual void long2string(int32_t value, char* text);

protected:
    // Sends a host-callback opcode with the effect's own record; 0 without a callback.
    intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0) {
        return m_pHostCallback != nullptr ? m_pHostCallback(&m_entryRecord, opcode, index, value, ptr, opt) : 0;
    }
    void setFlag(int32_t flag, bool state) {
        m_entryRecord.flags = state ? (m_entryRecord.flags | flag) : (m_entryRecord.flags & ~flag);
    }

    float m_fSampleRate = 44100;
    AEffEditor* m_pEditor = nullptr;
    HyxHostCallback m_pHostCallback;
    int32_t m_nPrograms;
    int32_t m_nParams;
    int32_t m_nCurProgram = 0;
    int32_t m_nBlockSize = 1024;
    AEffect m_entryRecord;
};

// The five functions stored in the record: each finds the object and calls its operation.
intptr_t dispatchEffectClass(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
void processClass(AEffect* effect, float** inputs, float** outputs, int32_t sampleFrames);
void processClassReplacing(AEffect* effect, float** inputs, float** outputs, int32_t sampleFrames);
void setParameterClass(AEffect* effect, int32_t index, float value);
float getParameterClass(AEffect* effect, int32_t index);
