/*
 * Keeps a plug-in editor's controls and its parameter table in step. A user's edit enters through
 * valueChanged and goes on to the effect; a change made elsewhere enters through setParameter, or
 * is found by idle when it scans the table's modified marks. m_pControlInfos and m_ppControls run
 * in parallel under one index, which is also the tag valueChanged expects, so initializeControls
 * has to come before controls are stored. Neither setParameter nor idle updates a control while
 * m_bOpened is false. The creation helpers turn positions and bitmap ids into controls that the
 * frame then owns.
 */
#include "pluginlib/CEditorBasis.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "hyx/AudioEffectX.h"
#include "hyx/CAnimKnob.h"
#include "hyx/CBitmap.h"
#include "hyx/CFrame.h"
#include "hyx/CHorizontalSlider.h"
#include "hyx/CKnob.h"
#include "hyx/COnOffButton.h"
#include "hyx/CParamDisplay.h"
#include "hyx/CTextEdit.h"
#include "hyx/CVerticalSlider.h"
#include "hyx/CViewContainer.h"
#include "pluginlib/CAboutBox.h"
#include "pluginlib/CNumberEdit.h"
#include "pluginlib/COpcodesBasis.h"
#include "pluginlib/CPluginBasis.h"
#include "pluginlib/CResourceInfo.h"
#include "pluginlib/CRollOverControl.h"
#include "pluginlib/PluginLibAlert.h"
#include "pluginlib/PluginLibGui.h"
#include "pluginlib/XmlParser.h"

namespace {

constexpr const char* kCountMessage =
    "m_nHyxParameters not set. \n Please set m_nHyxParameters = kNumControlsHYX in Editor\n or call 20 ;)";
constexpr int kAboutTextBytes = 128;
constexpr long kVerticalSliderStyle = 64;
constexpr long kHorizontalSliderStyle = 8;
constexpr CFont kHelperFont = 6;

// (left, top, right, bottom) with left <= right and top <= bottom.
CRect ordered(long left, long top, long right, long bottom) {
    // A negative extent still gives a proper rectangle: x 100 with width -20 comes in as left 100,
    // right 80 and leaves as 80 to 100.
    return CRect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
}

// The conversions get the control as the type the callbacks read it back as.
void* asConvertData(CControl* control) { return static_cast<void*>(control); }

// The static_cast holds only because asConvertData made the pointer a CControl* before it became
// void*; a derived pointer erased directly could carry another address. The dynamic_cast gives
// null when the frame's editor is of another class.
CEditorBasis* editorOf(void* control) {
    auto* view = static_cast<CControl*>(control);
    if (view == nullptr || view->getFrame() == nullptr) return nullptr;
    return dynamic_cast<CEditorBasis*>(view->getFrame()->getEditor());
}

}  // namespace

CEditorBasis::CEditorBasis(AudioEffectX* effect, COpcodesBasis* opcodes, StUserInterfaceIds* ids)
    : AEffGUIEditor(effect), m_pOpcodes(opcodes), m_defaultFontColor(kWhiteCColor), m_defaultBackColor(kBlackCColor),
      m_bUseXml(ids != nullptr), m_pPlugIn(dynamic_cast<CPluginBasis*>(effect)),
      m_editorThread(std::this_thread::get_id()) {
    // Copied, so the caller's structure need not outlive the constructor.
    if (ids != nullptr) m_ids = *ids;
    // The slot count is fixed here from the table's size at construction. An index at or above it
    // has no slot, and setParameter drops such a value when it comes from another thread.
    m_nQueueSlots = opcodes != nullptr ? std::max(opcodes->getNumParams(), 0) : 0;
    m_queuedValues = std::make_unique<std::atomic<float>[]>(size_t(m_nQueueSlots));
    m_queuedMarks = std::make_unique<std::atomic<bool>[]>(size_t(m_nQueueSlots));
}

CEditorBasis::~CEditorBasis() {
    // Has to precede releaseControlTables, because close walks both control tables. The derived
    // part is already destroyed at this point, so the call runs this class's close and not an
    // override.
    if (m_pFrame != nullptr) close();  // a host that never closed: the hidden controls go with the frame
    releaseControlTables();
    delete m_pParser;
    // With m_bKeepBitmaps set, close leaves the pictures loaded for the next open, so they are
    // released here instead.
    if (m_bUseXml && m_bKeepBitmaps) m_bitmaps.deleteBmps();
}

// Frees the arrays but not the controls they point to, which belong to the frame. Nulled pointers
// and zero counts make a second call harmless, as when initializeControls runs and the destructor
// follows.
void CEditorBasis::releaseControlTables() {
    delete[] m_pControlInfos;
    delete[] m_ppControls;
    delete[] m_ppRollOvers;
    delete[] m_pRollOverInside;
    m_pControlInfos = nullptr;
    m_ppControls = nullptr;
    m_ppRollOvers = nullptr;
    m_pRollOverInside = nullptr;
    m_nControlInfos = 0;
    m_nControls = 0;
    m_nRollOvers = 0;
}

int32_t CEditorBasis::open(void* window) {
    // Comes first because reading the description can fill m_bitmaps, and the frame's size below
    // is taken from the background picture.
    openDescriptions();
    AEffGUIEditor::open(window);
    // The host may open the editor on another thread than the one that constructed it.
    // setParameter compares against this id to choose between touching controls and queueing.
    m_editorThread.store(std::this_thread::get_id());
    const CRect size(0, 0, m_bitmaps.getWidth(m_bitmaps.getBackgroundId()),
                     m_bitmaps.getHeight(m_bitmaps.getBackgroundId()));
    m_pFrame = new (std::nothrow) CFrame(size, window, this);
    if (m_pFrame == nullptr) return 0;
    // m_pFrame must be set by now: the creation helpers that add to the frame make nothing without
    // one.
    addAll();
    postUpdate();
    return 1;
}

void CEditorBasis::close() {
    for (int i = 0; i < m_nControlInfos; ++i) showControl(i);
    // Lowered before the frame is deleted, so that setParameter and idle return early instead of
    // reaching for controls that are going away.
    m_bOpened = false;
    m_bQueued = false;
    for (int32_t i = 0; i < m_nQueueSlots; ++i) m_queuedMarks[i] = false;  // the next open shows the table
    // An editor built in code fills its bitmap table once, at construction: it keeps it for the next open.
    if (m_bUseXml && !m_bKeepBitmaps) m_bitmaps.deleteBmps();
    delete m_pFrame;
    m_pFrame = nullptr;
    m_pAboutBox = nullptr;
    // Only the pointers are cleared. The descriptions and the table stay allocated, so the next
    // open can store new controls at the same indices without another initializeControls.
    for (int i = 0; i < m_nControlInfos; ++i) m_ppControls[i] = nullptr;  // deleted with the frame
}

void CEditorBasis::idle() {
    if (m_bReloadPending) {
        // While this is false, values arriving from other threads are dropped rather than queued
        // during the rebuild. The test after this block reads the flag again, so the pass goes on
        // only if the reload has set it.
        m_bOpened = false;
        m_bitmaps.deleteBmps();
        parseXmlResource(m_ids.main, 247);
        m_bReloadPending = false;
    }
    if (!m_bOpened || m_pOpcodes == nullptr) return;
    // Pairs with lowerEditorIdle near the end. The reads of the modified marks lie between the two
    // calls, so an early return added in between would leave out the second one.
    m_pOpcodes->raiseEditorIdle();
    // Runs before the scan: where both reach the same control, the table's present value is the
    // one that stays.
    applyQueuedParameters();
    for (int i = 0; i < m_nControlInfos; ++i) {
        CControl* control = m_ppControls[i];
        const StControlInfo& info = m_pControlInfos[i];
        const int32_t p = info.parameter;
        // initializeControls sets refresh to false, so controls bound that way get nothing from
        // this scan unless the flag is raised later; setParameter still reaches them.
        if (control == nullptr || !info.refresh || p < 0 || !m_pOpcodes->isParamModified(p)) continue;
        // One parameter drives several buttons: at native value 2, the button with groupIndex 2
        // gets 1 and the others in the group get 0.
        if (info.groupIndex >= 0)
            control->setValue(m_pOpcodes->getParamValue(p) == float(info.groupIndex) ? 1.0f : 0.0f);
        else if (info.normalised)
            control->setValue(m_pOpcodes->getParamValueHYX(p));
        else if (m_pOpcodes->getControlStyle(p) != 0)
            control->setValue(m_pOpcodes->getParamValue(p));
    }
    if (m_bRollOvers) trackRollOvers();
    AEffGUIEditor::idle();
    m_pOpcodes->lowerEditorIdle();
    m_pOpcodes->setReadBackRequest(true);
}

// The roll-over control under the mouse looks "over"; the one it left looks plain again.
void CEditorBasis::trackRollOvers() {
    if (m_pFrame == nullptr) return;
    CView* current = m_pFrame->getCurrentView();
    for (int i = 0; i < m_nRollOvers; ++i) {
        auto* control = dynamic_cast<CRollOverControl*>(m_ppRollOvers[i]);
        if (control == nullptr) continue;
        const bool over = static_cast<CView*>(control) == current;
        // Acts only on a change. When the mouse moves from one roll-over control to another, the
        // first gets false and the second true, and later passes do nothing until it moves on.
        if (over == m_pRollOverInside[i]) continue;
        control->setMouseInside(over);
        m_pRollOverInside[i] = over;
    }
}

int32_t CEditorBasis::onKeyDown(HyxKeyCode& key) {
    if (m_pPlugIn != nullptr) {
        const int32_t taken = m_pPlugIn->onKeyDown(key);
        if (taken != 0) return taken;
    }
    return AEffGUIEditor::onKeyDown(key);
}

int32_t CEditorBasis::hostParameterCount() const {
    // Without an effect the count is 0, so every index is then treated as native.
    return m_pEffect != nullptr ? m_pEffect->getAeffect()->parameterCount : 0;
}

float CEditorBasis::seamValue(int32_t index) const {
    if (m_pOpcodes == nullptr) return 0;
    // With a host count of 10, index 9 gives a value from 0 to 1 and index 10 a native one.
    return index < hostParameterCount() ? m_pOpcodes->showParamValueHYX(index) : m_pOpcodes->showParamValue(index);
}

void CEditorBasis::setParameter(int32_t index, float value) {
    // A value that arrives while the editor is closed is dropped, not kept; showAllParameters can
    // fetch the current ones from the table after opening.
    if (!m_bOpened || m_pOpcodes == nullptr) return;
    if (!onEditorThread()) {
        if (index < 0 || index >= m_nQueueSlots) return;
        // The order matters: value, then mark, then the common flag. applyQueuedParameters takes
        // them in reverse, so a mark it finds set has its value already stored.
        m_queuedValues[index].store(value);
        m_queuedMarks[index].store(true);
        m_bQueued.store(true);
        return;
    }
    const bool host = index < hostParameterCount();
    // Both forms are worked out once, since controls bound to the same parameter may differ in
    // which one they hold.
    const float native = host ? m_pOpcodes->transformFromHYXval(index, value) : value;
    const float hostValue = host ? value : m_pOpcodes->transformToHYXval(index, value);
    for (int i = 0; i < m_nControlInfos; ++i) {
        CControl* control = m_ppControls[i];
        const StControlInfo& info = m_pControlInfos[i];
        const int32_t p = info.parameter;
        if (control == nullptr || p < 0) continue;
        // A multi-track description names the parameter of track 0. With parameter 20 and active
        // track 2 the control answers to index 22 only; changes to 20 or 21 leave it alone.
        const int32_t track = m_pOpcodes->getNumberOfTracks(p) > 0 ? m_nActiveTrack : 0;
        if (index != p + track) continue;
        // This branch reads the table and not the value argument, so the table must already hold
        // the new value when setParameter is called for a group.
        if (info.groupIndex >= 0)
            control->setValue(m_pOpcodes->showParamValue(index) == float(info.groupIndex) ? 1.0f : 0.0f);
        else
            control->setValue(info.normalised ? hostValue : native);
        control->setDirty(true);
    }
    postUpdate();
}

void CEditorBasis::applyQueuedParameters() {
    // The flag is cleared before the slots are scanned. A write that lands during the scan raises
    // it again and is picked up by the next idle instead of being lost.
    if (!m_bQueued.exchange(false)) return;
    // Clearing a mark before loading its value means a newer value slipping in between is at worst
    // shown twice. This runs on the editor thread, so setParameter updates the controls directly
    // instead of queueing again.
    for (int32_t i = 0; i < m_nQueueSlots; ++i)
        if (m_queuedMarks[i].exchange(false)) setParameter(i, m_queuedValues[i].load());
}

void CEditorBasis::showAllParameters() {
    if (m_pOpcodes == nullptr) return;
    // seamValue and setParameter change form at the same index, hostParameterCount, so the value
    // needs no conversion on the way.
    for (int32_t j = 0; j < m_pOpcodes->getNumParams(); ++j) setParameter(j, seamValue(j));
}

void CEditorBasis::initializeControls(const StControlInfo* infos, int count) {
    // Frees the old tables at once, so infos must not point into them, and pointers obtained from
    // getControlInfo end here. A null or empty list leaves the editor with no bound controls.
    releaseControlTables();
    if (infos == nullptr || count <= 0) return;
    m_nControlInfos = count;
    m_pControlInfos = new StControlInfo[size_t(count)];
    std::copy(infos, infos + count, m_pControlInfos);
    // The parentheses zero the array; an index for which no control is made stays null, and the
    // loops over the table skip it.
    m_ppControls = new CControl*[size_t(count)]();
    for (int i = 0; i < count; ++i) {
        m_pControlInfos[i].normalised = true;
        m_pControlInfos[i].refresh = false;
    }
    m_ppRollOvers = new CControl*[size_t(count)]();
    m_pRollOverInside = new bool[size_t(count)]();
    m_nRollOvers = 0;
}

CControl* CEditorBasis::getControl(int i) const { return i >= 0 && i < m_nControlInfos ? m_ppControls[i] : nullptr; }

const StControlInfo* CEditorBasis::getControlInfo(int i) const {
    return i >= 0 && i < m_nControlInfos ? &m_pControlInfos[i] : nullptr;
}

void CEditorBasis::valueChanged(CDrawContext* context, CControl* control) {
    if (control == nullptr || m_pEffect == nullptr) return;
    const long tag = control->getTag();
    const float value = control->getValue();
    // The tag is used as the description index, so a control with a tag outside the table changes
    // no parameter.
    if (tag < 0 || tag >= m_nControlInfos) return;
    const StControlInfo& info = m_pControlInfos[tag];
    int32_t p = info.parameter;
    if (p < 0) return;
    if (m_pOpcodes != nullptr) {
        // Same offset as in setParameter: a control described with parameter 20 writes to 22 while
        // track 2 is active.
        if (m_pOpcodes->getNumberOfTracks(p) > 0) p += m_nActiveTrack;
        float native = 0;
        // A group button sends its own index whatever value the click left in it: the button with
        // groupIndex 3 sends 3.
        if (info.groupIndex >= 0)
            native = float(info.groupIndex);
        else if (!info.normalised)
            native = value;
        else
            native = m_pOpcodes->transformFromHYXval(p, value);
        float sent = native;
        // Below the host count the effect expects 0 to 1. A normalised control already holds that,
        // so its value goes out unchanged, without a trip through native form and back; other
        // controls are converted.
        if (p < hostParameterCount())
            sent = info.groupIndex < 0 && info.normalised ? value : m_pOpcodes->transformToHYXval(p, native);
        // m_nHyxParameters is the count set by the derived editor. Left at 0, it sends every
        // change through plain setParameter and none through the automated call, which is what the
        // alert below is about.
        if (p < m_nHyxParameters)
            m_pEffect->setParameterAutomated(p, sent);
        else
            m_pEffect->setParameter(p, sent);
    }
    if (m_nHyxParameters != hostParameterCount() && !m_bCountWarned) {
        m_bCountWarned = true;
        PluginLib::messageIfNot(false, kCountMessage, "Warning!");
    }
    if (context != nullptr) control->update(context);
}

void CEditorBasis::setActiveTrack(int track) {
    // Stored before the loop, because setParameter matches an index against p plus m_nActiveTrack;
    // with the old track still set, the new values would find no control.
    m_nActiveTrack = track;
    if (m_pOpcodes == nullptr) return;
    for (int i = 0; i < m_nControlInfos; ++i) {
        const int32_t p = m_pControlInfos[i].parameter;
        if (m_ppControls[i] == nullptr || p < 0 || m_pOpcodes->getNumberOfTracks(p) <= 0) continue;
        // The track is added as it is, so it has to lie within the parameter's number of tracks
        // for the index to name the right entry.
        setParameter(p + track, seamValue(p + track));
    }
}

void CEditorBasis::hideControl(int i) {
    CControl* control = getControl(i);
    if (control == nullptr || m_pFrame == nullptr) return;
    // The false keeps the control alive. Its table entry stays too, so setParameter and idle go on
    // updating it while hidden, and it is current when shown again.
    if (m_pFrame->isChild(control)) m_pFrame->removeView(control, false);
}

void CEditorBasis::showControl(int i) {
    CControl* control = getControl(i);
    if (control == nullptr || m_pFrame == nullptr || m_pFrame->isChild(control)) return;
    // A control inside a container belongs there; the frame must not take it a second time.
    auto* container = dynamic_cast<CViewContainer*>(control->getParentView());
    if (container != nullptr && container->isChild(control)) return;
    m_pFrame->addView(control);
    control->setDirty(true);
}

void CEditorBasis::stringConvert(float value, char* text, int) {
    PluginLib::writeNumber(value, 0, 1, text, kConvertBytes);
}

void CEditorBasis::editConvert(char* input, char* output, int) {
    if (output == nullptr) return;
    // Looks at no more than 255 bytes, which leaves room for the terminator: a text of 300
    // characters is cut to 255, and a null input gives an empty one.
    const size_t length = input != nullptr ? strnlen(input, kConvertBytes - 1) : 0;
    // memmove, because input and output may be the same buffer.
    if (length > 0) std::memmove(output, input, length);
    output[length] = 0;
}

// A plain function pointer cannot carry an editor, so the control passed along leads back to it.
// The call then goes through the virtual stringConvert with the control's tag, by which an
// override can tell displays apart.
void CEditorBasis::stringConvertCallback(float value, char* text, void* control) {
    if (CEditorBasis* editor = editorOf(control); editor != nullptr && text != nullptr)
        editor->stringConvert(value, text, int(static_cast<CControl*>(control)->getTag()));
}

void CEditorBasis::editConvertCallback(char* input, char* output, void* control) {
    if (CEditorBasis* editor = editorOf(control); editor != nullptr && output != nullptr)
        editor->editConvert(input, output, int(static_cast<CControl*>(control)->getTag()));
}

// Adding hands ownership to the frame, which deletes the control on close. With add false the
// control stays with the caller, who has to place it in a container or delete it.
void CEditorBasis::adopt(CControl* control, bool add) {
    if (add && m_pFrame != nullptr) m_pFrame->addView(control);
}

void CEditorBasis::addOnOffButton(COnOffButton** out, int x, int y, int tag, int bitmapId) {
    if (out == nullptr) return;
    *out = nullptr;
    CBitmap* bitmap = m_bitmaps.getBitmap(bitmapId);
    if (m_pFrame == nullptr || bitmap == nullptr) return;
    // The picture holds the two button states one above the other, so the button is half as high:
    // a 40 by 60 bitmap makes a 40 by 30 button.
    const CRect rect = ordered(x, y, x + bitmap->width, y + bitmap->height / 2);
    *out = new COnOffButton(rect, this, tag, bitmap);
    adopt(*out, true);
}

void CEditorBasis::addOnOffButton(COnOffButton** out, CPoint where, int tag, int bitmapId) {
    addOnOffButton(out, where.h, where.v, tag, bitmapId);
}

void CEditorBasis::addKnob(CKnob** out, int x, int y, int width, int height, int tag, int handleId, int backgroundId) {
    if (out == nullptr) return;
    *out = nullptr;
    if (m_pFrame == nullptr) return;
    // The editor background is read under the knob; a knob picture of its own from its top left.
    const bool own = backgroundId != -1;
    CBitmap* background = own ? m_bitmaps.getBitmap(backgroundId) : m_bitmaps.getBackgroundBitmap();
    // The offset says where reading of the background starts. A knob at 100, 50 over the editor
    // background starts at 100, 50, so the picture runs on under it without a seam.
    const CPoint offset = own ? CPoint(0, 0) : CPoint(x, y);
    *out =
        new CKnob(ordered(x, y, x + width, y + height), this, tag, background, m_bitmaps.getBitmap(handleId), offset);
    adopt(*out, true);
}

// The last argument is ignored: this form uses the editor background, read from the rectangle's
// top left corner.
void CEditorBasis::addKnob(CKnob** out, CRect rect, int tag, int handleId, int) {
    if (out == nullptr) return;
    *out = nullptr;
    if (m_pFrame == nullptr) return;
    *out = new CKnob(rect, this, tag, m_bitmaps.getBackgroundBitmap(), m_bitmaps.getBitmap(handleId),
                     CPoint(rect.left, rect.top));
    adopt(*out, true);
}

void CEditorBasis::addAnimKnob(CAnimKnob** out, CRect rect, int tag, CBitmap* strip, CPoint offset) {
    if (out == nullptr) return;
    *out = nullptr;
    // The height check also protects the division below. The strip stacks its pictures vertically,
    // each as high as the rectangle: a strip 1280 high with a rectangle 40 high gives 32 pictures.
    if (m_pFrame == nullptr || strip == nullptr || rect.height() <= 0) return;
    *out = new CAnimKnob(rect, this, tag, strip->height / rect.height(), rect.height(), strip, offset);
    (*out)->setTransparency(true);
    adopt(*out, true);
}

void CEditorBasis::addVerticalSlider(CVerticalSlider** out, int x, int y, int tag, int handleId, int backgroundId,
                                     bool add) {
    addSlider(out, true, x, y, tag, handleId, backgroundId, add);
}

void CEditorBasis::addHorizontalSlider(CHorizontalSlider** out, int x, int y, int tag, int handleId, int backgroundId,
                                       bool add) {
    addSlider(out, false, x, y, tag, handleId, backgroundId, add);
}

// A slider as wide (or, horizontal, as high) as its handle and as long as its background, the handle running
// over the whole background.
template <class Slider>
void CEditorBasis::addSlider(Slider** out, bool vertical, int x, int y, int tag, int handleId, int backgroundId,
                             bool add) {
    if (out == nullptr) return;
    *out = nullptr;
    CBitmap* handle = m_bitmaps.getBitmap(handleId);
    CBitmap* background = m_bitmaps.getBitmap(backgroundId);
    // A frame is required only when the slider is to be added at once; one meant for a container
    // can be made without it.
    if ((add && m_pFrame == nullptr) || handle == nullptr || background == nullptr) return;
    const CRect rect = vertical ? ordered(x, y, x + handle->width, y + background->height)
                                : ordered(x, y, x + background->width, y + handle->height);
    const long start = vertical ? y : x;
    // The handle's leading edge covers the background's length less the handle's own. Vertically
    // at y 10, with a background 100 high and a handle 20 high, travel is 80: the edge runs from
    // 10 to 90 and the handle's far end stops at 110, the background's end.
    const long travel = vertical ? background->height - handle->height : background->width - handle->width;
    CPoint offset(0, 0);
    *out = new Slider(rect, this, tag, start, start + travel, handle, background, offset,
                      vertical ? kVerticalSliderStyle : kHorizontalSliderStyle);
    (*out)->setDrawTransparentHandle(true);
    (*out)->setFreeClick(false);
    adopt(*out, add);
}

void CEditorBasis::addDisplay(CParamDisplay** out, CRect rect, int tag, bool add) {
    if (out == nullptr) return;
    *out = nullptr;
    // The display is registered as its own conversion data, and the callback finds this editor
    // through the display's frame. Until it is placed in one, the callback writes no text.
    if (add && m_pFrame == nullptr) return;
    *out = new CParamDisplay(rect, nullptr, 0);
    (*out)->setFont(kHelperFont);
    (*out)->setTag(tag);
    (*out)->setStringConvert(stringConvertCallback, asConvertData(*out));
    adopt(*out, add);
}

// The given function replaces the route through stringConvert, and no tag is set, so overrides of
// stringConvert have no effect on this display.
void CEditorBasis::addDisplay(CParamDisplay** out, CRect rect, void (*convert)(float value, char* text)) {
    if (out == nullptr) return;
    *out = nullptr;
    if (m_pFrame == nullptr) return;
    *out = new CParamDisplay(rect, nullptr, 0);
    (*out)->setFont(kHelperFont);
    (*out)->setStringConvert(convert);
    adopt(*out, true);
}

// Unlike the plain display, this one has the editor as listener, so its tag must be a description
// index for edits to reach a parameter.
void CEditorBasis::addEditDisplay(CNumberEdit** out, CRect rect, int tag) {
    if (out == nullptr) return;
    *out = nullptr;
    if (m_pFrame == nullptr) return;
    *out = new CNumberEdit(rect, this, tag, nullptr, nullptr, 0);
    (*out)->setFont(kHelperFont);
    (*out)->setStringConvert2(stringConvertCallback, asConvertData(*out));
    adopt(*out, true);
}

void CEditorBasis::addTextEdit(CTextEdit** out, CRect rect, int tag) {
    if (out == nullptr) return;
    *out = nullptr;
    if (m_pFrame == nullptr) return;
    *out = new CTextEdit(rect, this, tag, nullptr, nullptr, 0);
    (*out)->setFont(kHelperFont);
    (*out)->setTextEditConvert(editConvertCallback, asConvertData(*out));
    adopt(*out, true);
}

void CEditorBasis::addAboutBox(CRect rect, int bitmapId, CRect versionRect, CRect copyrightRect, CColor colour,
                               CHoriTxtAlign align) {
    if (m_pFrame == nullptr) return;
    CBitmap* bitmap = m_bitmaps.getBitmap(bitmapId);
    // A missing bitmap does not stop the box, unlike the buttons and sliders: it is made with an
    // empty splash rectangle.
    CRect splash(0, 0, bitmap != nullptr ? bitmap->width : 0, bitmap != nullptr ? bitmap->height : 0);
    CPoint offset(0, 0);
    // The frame owns the box; m_pAboutBox is a second pointer to it for setting the texts, and
    // close nulls it with the frame.
    m_pAboutBox = new CAboutBox(rect, this, 0, bitmap, splash, offset);
    m_pFrame->addView(m_pAboutBox);
    setAboutBoxProperties(versionRect, copyrightRect, colour, align);
}

void CEditorBasis::setAboutBoxProperties(CRect versionRect, CRect copyrightRect, CColor colour, CHoriTxtAlign align) {
    if (m_pAboutBox == nullptr) return;
    CResourceInfo info;
    // Both buffers start zeroed, so a text that is not filled in prints as empty.
    char version[256] = {};
    char copyright[kAboutTextBytes] = {};
    info.getFileVersion(version);
    info.getCopyright(copyright);
    char text[kAboutTextBytes];
    if (versionRect.width() + versionRect.height() > 0) {
        // The prefix takes 9 of the 127 characters that fit, so a version longer than 118 is cut.
        std::snprintf(text, sizeof text, "Version: %s", version);
        m_pAboutBox->setVersionString(text, versionRect, colour, align);
    }
    if (copyrightRect.width() + copyrightRect.height() > 0) {
        std::snprintf(text, sizeof text, "%s", copyright);
        m_pAboutBox->setCopyrightString(text, copyrightRect, colour, align);
    }
}
