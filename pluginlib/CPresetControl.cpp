/*
 * Swaps the effect's current program among byte copies held in memory. A copy is taken with
 * getChunk and put back with setChunk, both in their one-program form. The size the constructor
 * gets fixes every buffer; while it is 0, as with a null effect, validSlot refuses every slot and
 * nothing is stored or loaded.
 */
#include "pluginlib/CPresetControl.h"

#include <cstring>

#include "hyx/AudioEffect.h"

namespace {

constexpr uint8_t kFirstPresetKey = 40;
constexpr uint8_t kLastPresetKey = 44;
constexpr uint8_t kPresetModifier = 8;
constexpr int kDefaultSlot = 4;

}  // namespace

CPresetControl::CPresetControl(AudioEffect* effect) : m_stored(5, 0), m_pEffect(effect) {
    if (m_pEffect == nullptr) return;
    m_nChunkSize = m_pEffect->getChunk(&m_pChunk, true);
    if (m_nChunkSize < 0) m_nChunkSize = 0;
    m_buffers.assign(static_cast<size_t>(m_nSlots), std::vector<uint8_t>(static_cast<size_t>(m_nChunkSize)));
}

void CPresetControl::storePreset(int slot) {
    if (!validSlot(slot)) return;
    int32_t size = m_pEffect->getChunk(&m_pChunk, true);
    if (m_pChunk == nullptr || size < m_nChunkSize) return;
    std::memcpy(m_buffers[slot].data(), m_pChunk, static_cast<size_t>(m_nChunkSize));
    m_stored[slot] = 1;
}

void CPresetControl::loadPreset(int slot) {
    if (!validSlot(slot) || m_stored[slot] == 0) return;
    m_pEffect->setChunk(m_buffers[slot].data(), m_nChunkSize, true);
}

void CPresetControl::storeDefaultPreset() { storePreset(kDefaultSlot); }

int CPresetControl::checkKeys(HyxKeyCode& key) {
    if (key.virtualKey < kFirstPresetKey || key.virtualKey > kLastPresetKey || key.modifier != kPresetModifier) {
        return 0;
    }
    int slot = key.virtualKey - kFirstPresetKey;
    // The slot being left is saved first, because loading overwrites the current program. Slot 4
    // is skipped so that its copy survives edits. Key 42 selects slot 2; if that was never stored,
    // the program stays as it is.
    if (m_nCurrentSlot != kDefaultSlot) storePreset(m_nCurrentSlot);
    loadPreset(slot);
    m_nCurrentSlot = slot;
    return 1;
}
