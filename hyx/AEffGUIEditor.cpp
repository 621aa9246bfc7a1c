/*
 * Forwards drawing, mouse, key and wheel calls to the frame, and does nothing or answers neutrally
 * while there is none. Update requests are only flagged and are carried out in idle, which
 * doIdleStuff also calls, so controls in a drag loop keep redrawing. doIdleStuff paces itself by
 * m_nNextIdleTime, which starts at the construction time so that the first call is due at once.
 */
#include "hyx/AEffGUIEditor.h"

#include "hyx/AudioEffect.h"
#include "hyx/BundleLocation.h"
#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"
#include "platform/clock.h"
#include "platform/event_queue.h"
#include "platform/port.h"
#include "platform/window.h"

int32_t AEffGUIEditor::knobMode = 0;

namespace {

constexpr uint32_t kSliceMs = 4;         // the system's share while a drag loop runs
constexpr uint32_t kCloseEnoughMs = 50;  // an idle this close ahead is run now
constexpr uint32_t kIdleIntervalMs = 100;

}  // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {
    if (m_pEffect) m_pEffect->setEditor(this);
    m_nNextIdleTime = getTicks();
    InitMachOLibrary();
}

AEffGUIEditor::~AEffGUIEditor() { ExitMachOLibrary(); }

uint32_t AEffGUIEditor::getTicks() { return plat::clockMilliseconds(); }

int32_t AEffGUIEditor::getRect(ERect** rect) {
    if (rect) *rect = &m_rect;
    return 1;
}

int32_t AEffGUIEditor::open(void* window) {
    postUpdate();
    return AEffEditor::open(window);
}

void AEffGUIEditor::idle() {
    auto* window = static_cast<plat::Window*>(m_pSystemWindow);
    // Without a window a pending update stays flagged until one is open.
    if (!window) return;
    // The update and the frame's idle run with the window's port current, so the caller's port is
    // put back afterwards.
    plat::Port* saved = plat::currentPort();
    plat::setCurrentPort(&window->port());
    if (m_nUpdatePending) {
        m_nUpdatePending = 0;
        update();
    }
    if (m_pFrame) m_pFrame->idle();
    plat::setCurrentPort(saved);
}

void AEffGUIEditor::draw(ERect*) {
    if (m_pFrame) m_pFrame->draw(static_cast<CView*>(nullptr));
}

int32_t AEffGUIEditor::mouse(int32_t x, int32_t y) {
    if (!m_pFrame) return 0;
    CDrawContext context(m_pFrame, m_pSystemWindow, m_pSystemWindow);
    CPoint where(x, y);
    m_pFrame->mouse(&context, where);
    return 1;
}

int32_t AEffGUIEditor::onKeyDown(HyxKeyCode& key) { return m_pFrame ? int32_t(m_pFrame->onKeyDown(key)) : -1; }

int32_t AEffGUIEditor::onKeyUp(HyxKeyCode& key) { return m_pFrame ? int32_t(m_pFrame->onKeyUp(key)) : -1; }

int32_t AEffGUIEditor::setKnobMode(int32_t mode) {
    knobMode = mode;
    return 1;
}

bool AEffGUIEditor::onWheel(float distance) {
    return m_pFrame ? m_pFrame->onWheel(nullptr, CPoint(0, 0), distance) : false;
}

void AEffGUIEditor::setParameter(int32_t, float) { postUpdate(); }

void AEffGUIEditor::doIdleStuff() {
    uint32_t now = getTicks();
    if (plat::clockBefore(now, m_nNextIdleTime)) {
        plat::runCurrentEventLoop(kSliceMs);
        // The slice is added by reckoning, not by reading the clock again. With the next idle at
        // 1000, a call at 940 counts as 944, and 994 is still before 1000, so it returns; a call
        // at 948 gives 952 + 50 = 1002 and goes on.
        now += kSliceMs;
        if (plat::clockBefore(now + kCloseEnoughMs, m_nNextIdleTime)) return;
    }
    idle();
    // At most one queued draw is taken per pass, and the acquired event must be released after it
    // is sent.
    if (plat::QueuedEvent* event =
            plat::acquireFirstMatchingEvent({{plat::kEventClassWindow, plat::kWindowEventUpdate},
                                             {plat::kEventClassWindow, plat::kWindowEventDrawContent}})) {
        plat::sendEventToDispatcherTarget(event);
        plat::releaseEvent(event);
    }
    m_nNextIdleTime = now + kIdleIntervalMs;
    m_bInIdle = 1;
    if (m_pEffect) m_pEffect->masterIdle();
    m_bInIdle = 0;
}
