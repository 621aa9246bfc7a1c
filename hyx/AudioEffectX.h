// AudioEffectX: the effect object at interface version 2200. It answers dispatcher opcodes 25 to 68, hands
// every other opcode to AudioEffect, and wraps the host-callback opcodes from 6 upward. Every effect of the
// system is an AudioEffectX (through CPluginBasis).
//
// The records of opcodes 41 and 42 belong to the host and live only during the call; the transport record
// that getTimeInfo answers belongs to the host and is read at once. Threads as for AudioEffect.
#pragma once

#include "hyx/AudioEffect.h"

// The methods fall into two broad groups. Most of those with a body here answer the host through
// the dispatcher, with defaults that largely decline by false, 0 or null; an effect overrides the
// ones it supports. Most of those defined in the source file call the host. The inherited process
// stays pure virtual, so this class cannot be instantiated itself.
class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(HyxHostCallback host, int32_t programCount, int32_t parameterCount)
        : AudioEffect(host, programCount, parameterCount) {}

    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

    // The editor stays owned by the base, so callers must not delete it. Null means that none is
    // set.
    virtual AEffEditor* getEditor() { return m_pEditor; }
    virtual void wantEvents(int32_t filter = 1);
    virtual HyxTransportInfo* getTimeInfo(int32_t filter);
    virtual int32_t tempoAt(int32_t position);
    // The dispatcher lets a null pointer through to this method, so an override has to test it.
    virtual int32_t processEvents(HyxEvents*) { return 0; }
    virtual int32_t getNumAutomatableParameters();
    virtual int32_t getParameterQuantization();
    // Accepts whatever index it is given; an effect with parameters that must not be automated has
    // to override it.
    virtual bool canParameterBeAutomated(int32_t) { return true; }
    // The text can be null when the call comes from the dispatcher; the default refuses without
    // looking at it.
    virtual bool string2parameter(int32_t, const char*) { return false; }
    virtual float getChannelParameter(int32_t, int32_t) { return 0; }
    virtual int32_t getNumCategories() { return 1; }
    // The first number comes from the opcode's value word and the second from its index. An
    // override should return true only after it has written the text.
    virtual bool getProgramNameIndexed(int32_t, int32_t, char*) { return false; }
    virtual bool copyProgram(int32_t) { return false; }
    virtual bool ioChanged();
    virtual bool needIdle();
    virtual bool sizeWindow(int32_t width, int32_t height);
    virtual double updateSampleRate();  // asks the host, answers the effect's own rate
    virtual int32_t updateBlockSize();  // asks the host, answers the effect's own block size
    virtual int32_t getInputLatency();
    virtual int32_t getOutputLatency();
    virtual AEffect* getPreviousPlug(int32_t input);
    virtual AEffect* getNextPlug(int32_t output);
    virtual void inputConnected(int32_t, bool) {}
    virtual void outputConnected(int32_t, bool) {}
    // The dispatcher has ruled out a null pointer before this call, but it does not check the
    // index against the pin count; that is left to the override.
    virtual bool getInputProperties(int32_t, HyxPinProperties*) { return false; }
    virtual bool getOutputProperties(int32_t, HyxPinProperties*) { return false; }
    virtual int32_t getPlugCategory();
    virtual int32_t willProcessReplacing();
    virtual int32_t getCurrentProcessLevel();
    virtual int32_t getAutomationState();
    // Changes one flag of the record and leaves the others as they were.
    virtual void wantAsyncOperation(bool state = true) { setFlag(kHyxFlagAsyncOperation, state); }
    virtual void hasExternalBuffer(bool state = true) { setFlag(kHyxFlagExternalBuffer, state); }
    virtual int32_t reportCurrentPosition() { return 0; }
    virtual float* reportDestinationBuffer() { return nullptr; }
    virtual bool offlineRead(HyxOfflineTask* task, HyxOfflineOption* option, bool readSource = true);
    virtual bool offlineWrite(HyxOfflineTask* task, HyxOfflineOption* option);
    virtual bool offlineStart(HyxAudioFile* files, int32_t audioFiles, int32_t newAudioFiles);
    virtual int32_t offlineGetCurrentPass();
    virtual int32_t offlineGetCurrentMetaPass();
    virtual bool offlineNotify(HyxAudioFile*, int32_t, bool) { return false; }
    virtual bool offlinePrepare(HyxOfflineTask*, int32_t) { return false; }
    virtual bool offlineRun(HyxOfflineTask*, int32_t) { return false; }
    virtual int32_t offlineGetNumPasses() { return 0; }
    virtual int32_t offlineGetNumMetaPasses() { return 0; }
    virtual intptr_t setOutputSamplerate(float sampleRate);
    virtual HyxSpeakerArrangement* getInputSpeakerArrangement();
    virtual HyxSpeakerArrangement* getOutputSpeakerArrangement();
    virtual bool getHostVendorString(char* text);
    virtual bool getHostProductString(char* text);
    virtual int32_t getHostVendorVersion();
    virtual intptr_t hostVendorSpecific(int32_t index, intptr_t value, void* ptr, float opt);
    virtual int32_t canHostDo(const char* text);
    // Besides setting the flag this decides the default getPlugCategory, which answers 2 while the
    // flag is set.
    virtual void isSynth(bool state = true) { setFlag(kHyxFlagIsSynth, state); }
    virtual void noTail(bool state = true) { setFlag(kHyxFlagNoTail, state); }
    virtual int32_t getHostLanguage();
    virtual void* openWindow(HyxWindow* window);
    virtual bool closeWindow(HyxWindow* window);
    virtual void* getDirectory();
    virtual bool updateDisplay();
    virtual bool processVariableIo(HyxVariableIo*) { return false; }
    // When the dispatcher calls this, both pointers are non-null and both channel counts lie
    // between 0 and the record's pin counts. A direct call has no such guarantee.
    virtual bool setSpeakerArrangement(HyxSpeakerArrangement*, HyxSpeakerArrangement*) { return false; }
    virtual bool getSpeakerArrangement(HyxSpeakerArrangement** input, HyxSpeakerArrangement** output);
    // Writes both fields directly, without calling setBlockSize or setSampleRate. An effect that
    // recomputes state in overrides of those two must override this as well, or the combined
    // opcode leaves that state at the old rate.
    virtual void setBlockSizeAndSampleRate(int32_t blockSize, float sampleRate) {
        m_nBlockSize = blockSize;
        m_fSampleRate = sampleRate;
    }
    virtual bool setBypass(bool) { return false; }
    // No buffer size is passed, so an override must itself keep to the length the interface
    // allows. The same holds for the three text methods that follow.
    virtual bool getEffectName(char*) { return false; }
    virtual bool getErrorText(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    virtual int32_t getVendorVersion() { return 0; }
    virtual intptr_t vendorSpecific(int32_t, intptr_t, void*, float) { return 0; }
    virtual intptr_t canDo(const char*) { return 0; }
    virtual void* getIcon() { return nullptr; }
    virtual bool setViewPosition(int32_t, int32_t) { return false; }
    virtual int32_t getGetTailSize() { return 0; }
    virtual intptr_t fxIdle() { return 0; }
    virtual bool getParameterProperties(int32_t, HyxParameterProperties*) { return false; }
    // The dispatcher inverts this answer: true reaches the host as 0, and the default false as 1.
    virtual bool keysRequired() { return false; }
    virtual int32_t getHyxVersion() { return kHyxInterfaceVersion; }
    virtual int32_t getMidiProgramName(int32_t, MidiProgramName*) { return 0; }
    virtual int32_t getCurrentMidiProgram(int32_t, MidiProgramName*) { return -1; }
    virtual int32_t getMidiProgramCategory(int32_t, MidiProgramCategory*) { return 0; }
    virtual bool hasMidiProgramsChanged(int32_t) { return false; }
    virtual bool getMidiKeyName(int32_t, MidiKeyName*) { return false; }
    virtual bool beginSetProgram() { return false; }
    virtual bool endSetProgram() { return false; }
    virtual bool beginEdit(int32_t index);
    virtual bool endEdit(int32_t index);
    virtual bool openFileSelector(HyxFileSelect* selector);  // null sends nothing and answers false
};
