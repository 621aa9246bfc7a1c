// AEffGUIEditor: the editor over a CFrame of the GUI toolkit. It reports its rectangle, passes drawing, mouse,
// keys and wheel to the frame, runs the frame's idle redraw inside the host's window port, keeps the knob mode
// of this plug-in, and offers doIdleStuff, the idle that controls run inside their own mouse-drag loops.
//
// Sequence: the plug-in's NewEditor constructs it (it registers itself with the effect and takes a hold on the
// plug-in's bundle) -> the derived editor fills the rect -> the host: getRect (13), open (14: the derived editor
// builds the frame), draw (16), mouse (17), idle (19), keys (59, 60), knob mode (61) ... close (15: the derived
// editor deletes the frame); open and close may repeat -> the effect deletes it. Main (editor) thread.
#pragma once

#include <cstdint>

#include "hyx/AEffEditor.h"

class CFrame;

class AEffGUIEditor : public AEffEditor {
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    int32_t getRect(ERect** rect) override;  // the address of the rect field; 1
    int32_t open(void* window) override;     // keeps the window and asks for an update; the derived editor
                                             // then builds its frame
    void idle() override;
    void draw(ERect* rect) override;
    int32_t mouse(int32_t x, int32_t y) override;  // 1 when a frame took the click, 0 without a frame
    int32_t onKeyDown(HyxKeyCode& key) override;
    int32_t onKeyUp(HyxKeyCode& key) override;
    int32_t setKnobMode(int32_t mode) override;
    bool onWheel(float distance) override;

    // A parameter changed: the base asks for an update (derived editors update their controls instead).
    virtual void setParameter(int32_t index, float value);
    // Idle from inside a drag loop: lets the system run in short slices, redraws about every 100 ms (one queued
    // window draw taken each time) and tells the host once per redraw.
    virtual void doIdleStuff();

    // Milliseconds of the platform's monotonic clock; compare with plat::clockBefore.
    static uint32_t getTicks();
    CFrame* getFrame() const { return m_pFrame; }

    // The knob mode the host set; one per plug-in, shared by every editor and frame of it.
    static int32_t knobMode;

protected:
    ERect m_rect{};
    CFrame* m_pFrame = nullptr;
    uint32_t m_nNextIdleTime = 0;
    uint8_t m_bInIdle = 0;
};
