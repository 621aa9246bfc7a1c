// The editor behind the editor opcodes 13 to 21 and 59 to 61, with harmless defaults.
//
// Host sequence: getRect (13) -> open (14, the host's window) -> draw, mouse, key, idle (16 to 19, 59 to 61)
// -> close (15); open and close may repeat. The effect owns its editor and deletes it with itself. Every
// call comes from the host's event thread.
#pragma once

#include <cstdint>

#include "hyx/AEffect.h"

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect);
    virtual ~AEffEditor() = default;

    virtual int32_t getRect(ERect** rect);  // sets *rect to null, answers 0
    virtual int32_t open(void* window);     // keeps the window, answers 0
    virtual void close() {}
    virtual void idle();  // runs update once per postUpdate
    virtual void draw(ERect*) {}
    virtual int32_t mouse(int32_t, int32_t) { return 0; }
    virtual int32_t key(int32_t) { return 0; }
    virtual void top() {}
    virtual void sleep() {}
    virtual void update() {}
    virtual void postUpdate() { m_nUpdatePending = 1; }
    virtual int32_t onKeyDown(HyxKeyCode&) { return -1; }  // -1: not handled
    virtual int32_t onKeyUp(HyxKeyCode&) { return -1; }
    virtual int32_t setKnobMode(int32_t) { return 0; }
    virtual bool onWheel(float) { return false; }

    AudioEffect* getEffect() const { return m_pEffect; }
    void* getSystemWindow() const { return m_pSystemWindow; }

protected:
    AudioEffect* m_pEffect;
    void* m_pSystemWindow = nullptr;
    int32_t m_nUpdatePending = 0;
};
