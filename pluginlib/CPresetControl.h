// CPresetControl: five quick-recall copies of the current program, switched with the keys of virtual keys
// 40 to 44 and modifier 8. Slot 4 keeps the program as it was when the control was made. Created by the
// plug-in base when its preset-keys option is on; the keys arrive through the editor on the event thread.
#pragma once

#include <cstdint>
#include <vector>

#include "hyx/AEffect.h"

class AudioEffect;

class CPresetControl {
public:
    explicit CPresetControl(AudioEffect* effect);
    virtual ~CPresetControl() = default;

    virtual int checkKeys(HyxKeyCode& key);  // 1 when the key was taken
    virtual void storeDefaultPreset();
    virtual void loadPreset(int slot);
    virtual void storePreset(int slot);

    int getCurrentSlot() const { return m_nCurrentSlot; }
    bool isStored(int slot) const { return slot >= 0 && slot < m_nSlots && m_stored[slot] != 0; }

private:
    bool validSlot(int slot) const { return m_nChunkSize != 0 && slot >= 0 && slot < m_nSlots; }

    int32_t m_nSlots = 5;
    int32_t m_nCurrentSlot = 0;
    int32_t m_nChunkSize = 0;
    std::vector<int32_t> m_stored;
    std::vector<std::vector<uint8_t>> m_buffers;
    void* m_pChunk = nullptr;
    AudioEffect* m_pEffect;
};
