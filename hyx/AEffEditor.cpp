/*
 * Default editor behaviour: no rectangle, a remembered window, and updates deferred to idle.
 */
#include "hyx/AEffEditor.h"

AEffEditor::AEffEditor(AudioEffect* effect) : m_pEffect(effect) {}

int32_t AEffEditor::getRect(ERect** rect) {
    if (rect != nullptr) *rect = nullptr;
    return 0;
}

int32_t AEffEditor::open(void* window) {
    m_pSystemWindow = window;
    return 0;
}

void AEffEditor::idle() {
    if (m_nUpdatePending != 0) {
        // Cleared first, so a postUpdate made inside update survives to the next idle.
        m_nUpdatePending = 0;
        update();
    }
}
