/*
 * Passes audio straight through while measuring its peak, and shows a parameter table through an
 * editor whose controls are made one by one in code. initialize() creates the table before the
 * editor, because the editor is handed it, and initAlgo() must have created the algorithm before
 * processSamples() runs. In each block the table's values go to the algorithm, the audio is
 * processed, and the measured peak returns to the table if a read-back was requested. Control
 * descriptions and control pointers are both indexed by tag, so the order of the tags ties the two
 * together.
 */
#include "tests/pluginlib/editor_effect/EditorTestEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hyx/CAnimKnob.h"
#include "hyx/CFrame.h"
#include "hyx/CHorizontalSlider.h"
#include "hyx/CKnob.h"
#include "hyx/COnOffButton.h"
#include "hyx/CParamDisplay.h"
#include "hyx/CTextEdit.h"
#include "hyx/CVerticalSlider.h"
#include "hyx/HostValue.h"
#include "pluginlib/CAboutBox.h"
#include "pluginlib/CNumberEdit.h"
#include "pluginlib/PluginLibGui.h"

namespace editor_test {
namespace {

using namespace EditorTestLayout;

CRect rect(const LayoutRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

// A control made in code and bound to `parameter` (-1: none).
StControlInfo record(int tag, int parameter, int group = -1) {
    StControlInfo info;
    std::memset(&info, 0, sizeof info);
    // These assignments must follow the memset, which would wipe them. The position stays at -1
    // because open() takes each control's place from the layout instead.
    info.x = info.y = info.width = info.height = -1;
    info.background = info.handle = info.fontsize = info.container = info.handleOver = info.backgroundOver = -1;
    info.drawMode = info.alpha = -1;
    info.tag = tag;
    info.parameter = parameter;
    info.groupIndex = group;
    return info;
}

// Given to addDisplay() in place of a tag, so the peak's text does not depend on the tag test in
// stringConvert().
void peakConvert(float value, char* text) { PluginLib::writeNumber(value, 0, 2, text, CEditorBasis::kConvertBytes); }

// Always dirty, so every frame idle that redraws anything passes by it; notes the parameter table's
// editor-idle count then.
class IdleProbe : public CView {
public:
    IdleProbe(COpcodesBasis* table) : CView(CRect(0, 0, 1, 1)), m_table(table) {}
    bool isDirty() override { return true; }
    void draw(CDrawContext*) override { seen = std::max(seen, m_table->getEditorIdle()); }
    // Starts at 0 and only grows until it is reset, so an idle count of zero or below leaves no
    // trace.
    int16_t seen = 0;

private:
    // Borrowed from the editor; the view never deletes it, so the table must outlive every redraw.
    COpcodesBasis* m_table;
};

}  // namespace

EditorTestOpcodes::EditorTestOpcodes() : COpcodesBasis(kParameterCount) {
    initParam(kDrive, 5, 0, 10, 0.1f, "", "Drive", 0, 1, 4);
    initParam(kBypass, 0, 0, 1, 1, "", "Bypass", 0, 1, 4);
    initParam(kCutoff, 1000, 20, 20000, 1, "Hz", "Cutoff", 1, 1, 4);
    initParam(kLevel, -6, -60, 12, 0.5f, "dB", "Level", 1, 1, 4);
    initParam(kPan, 0, -1, 1, 0, "", "Pan", 1, 1, 4);
    initParam(kMode, 0, 0, 3, 1, "", "Mode", 1, 1, 4);
    initParam(kWidth, 100, 0, 200, 1, "%", "Width", 1, 1, 4);
    // Each track gets an entry of its own, here parameters 7, 8 and 9. Only then is the first
    // entry copied, given its track count and registered again, since the copy needs the name and
    // range already filled in.
    for (int t = 0; t < kTracks; ++t) initParam(kTrackGain + t, 0.5f, 0, 1, 0.01f, "", "Track gain", 1, 1, 4);
    stParameterInfo tracks = *getParamInfo(kTrackGain);
    tracks.nTracks = kTracks;
    initParam(tracks);
    initParam(kPeak, 0, 0, 1, 0, "", "Peak", 2, 1, 4);
}

void EditorTestAlgo::processCollector(float** inputs, float** outputs, int32_t sampleFrames) {
    // Restarts at 0 on every call, so the result belongs to that call alone: samples 0.25 and
    // -0.75 give 0.75, and a call with no frames gives 0.
    float highest = 0;
    for (int32_t c = 0; c < m_nInputs; ++c) {
        for (int32_t k = 0; k < sampleFrames; ++k) {
            highest = std::max(highest, std::fabs(inputs[c][k]));
            // An input without a matching output still counts towards the peak but is not copied.
            if (c < m_nOutputs) outputs[c][k] = inputs[c][k];
        }
    }
    peak = highest;
}

void EditorTestAlgo::getParameter(COpcodesBasis* table) {
    table->setParamValue(kPeak, peak);
    ++readBacks;
}

EditorTestEditor::EditorTestEditor(AudioEffectX* effect, COpcodesBasis* opcodes)
    : CEditorBasis(effect, opcodes, nullptr) {
    m_bitmaps.initialize(kFirstBitmap, kLastBitmap - kFirstBitmap + 1, kBackgroundBitmap);
    // The fields run top, left, bottom, right, so the height comes before the width, unlike the
    // left, top, right, bottom order of CRect.
    m_rect = {0, 0, int16_t(m_bitmaps.getHeight(kBackgroundBitmap)), int16_t(m_bitmaps.getWidth(kBackgroundBitmap))};
    m_nHyxParameters = kHostParameters;
    const StControlInfo infos[kControlCount] = {
        record(kAboutBoxTag, -1),
        record(kBypassButtonTag, kBypass),
        record(kModeButtonTag, kMode, kModeGroup),
        record(kDriveKnobTag, kDrive),
        record(kWidthKnobTag, kWidth),
        record(kPanKnobTag, kPan),
        record(kTrackSliderTag, kTrackGain),
        record(kCutoffSliderTag, kCutoff),
        record(kCutoffDisplayTag, kCutoff),
        record(kPeakDisplayTag, kPeak),
        record(kNotesEditTag, -1),
        record(kLevelEditTag, kLevel),
    };
    // The list above is in tag order, which lets the lines below reach an entry with its tag as
    // the index. They change the editor's own table, so they come after this call.
    initializeControls(infos, kControlCount);
    // The displays show native values; the peak display follows what the algorithm writes back.
    m_pControlInfos[kCutoffDisplayTag].normalised = false;
    m_pControlInfos[kPeakDisplayTag].normalised = false;
    m_pControlInfos[kPeakDisplayTag].refresh = true;
}

// Creates the frame first, then the controls, and fills in values last. The helpers return each
// control through a pointer variable that is reused for the next one of its type, so it has to be
// stored under its tag before the following call.
int32_t EditorTestEditor::open(void* window) {
    AEffGUIEditor::open(window);
    m_pFrame = new CFrame(CRect(0, 0, m_rect.right, m_rect.bottom), window, this);
    m_pFrame->setBackground(m_bitmaps.getBackgroundBitmap());

    COnOffButton* button = nullptr;
    addOnOffButton(&button, kBypassButtonPoint.x, kBypassButtonPoint.y, kBypassButtonTag, kButtonBitmap);
    m_ppControls[kBypassButtonTag] = button;
    addOnOffButton(&button, CPoint(kModeButtonPoint.x, kModeButtonPoint.y), kModeButtonTag, kButtonBitmap);
    m_ppControls[kModeButtonTag] = button;

    CKnob* knob = nullptr;
    addKnob(&knob, kDriveKnobRect.left, kDriveKnobRect.top, kDriveKnobRect.width(), kDriveKnobRect.height(),
            kDriveKnobTag, kKnobHandleBitmap, -1);
    m_ppControls[kDriveKnobTag] = knob;
    addKnob(&knob, rect(kWidthKnobRect), kWidthKnobTag, kKnobHandleBitmap, 0);
    m_ppControls[kWidthKnobTag] = knob;
    CAnimKnob* pan = nullptr;
    addAnimKnob(&pan, rect(kPanKnobRect), kPanKnobTag, m_bitmaps.getBitmap(kPanStripBitmap), CPoint(0, 0));
    m_ppControls[kPanKnobTag] = pan;

    CVerticalSlider* vertical = nullptr;
    addVerticalSlider(&vertical, kTrackSliderPoint.x, kTrackSliderPoint.y, kTrackSliderTag, kVHandleBitmap,
                      kVBackBitmap, true);
    m_ppControls[kTrackSliderTag] = vertical;
    CHorizontalSlider* horizontal = nullptr;
    addHorizontalSlider(&horizontal, kCutoffSliderPoint.x, kCutoffSliderPoint.y, kCutoffSliderTag, kHHandleBitmap,
                        kHBackBitmap, true);
    m_ppControls[kCutoffSliderTag] = horizontal;

    CParamDisplay* display = nullptr;
    addDisplay(&display, rect(kCutoffDisplayRect), kCutoffDisplayTag, true);
    m_ppControls[kCutoffDisplayTag] = display;
    addDisplay(&display, rect(kPeakDisplayRect), peakConvert);
    m_ppControls[kPeakDisplayTag] = display;

    CNumberEdit* edit = nullptr;
    addEditDisplay(&edit, rect(kLevelEditRect), kLevelEditTag);
    // The limits are read from the parameter table, so the field follows any change of range
    // there. Dividing by numSteps relies on the level being a stepped parameter; the second width
    // is a tenth of the first.
    const stParameterInfo* level = m_pOpcodes->getParamInfo(kLevel);
    edit->setMin(level->min);
    edit->setMax(level->max);
    edit->setStepWidth(1 / level->numSteps, 0.1f / level->numSteps);
    m_ppControls[kLevelEditTag] = edit;
    CTextEdit* notes = nullptr;
    addTextEdit(&notes, rect(kNotesEditRect), kNotesEditTag);
    char notesText[] = "Notes";
    notes->setText(notesText);
    m_ppControls[kNotesEditTag] = notes;

    addAboutBox(rect(kAboutBoxRect), kSplashBitmap, rect(kVersionRect), rect(kCopyrightRect), kWhiteCColor,
                kCenterAlign);
    // The helper has no output pointer and leaves the box in m_pAboutBox, so it is entered in the
    // table from there.
    m_ppControls[kAboutBoxTag] = m_pAboutBox;

    m_pIdleProbe = new IdleProbe(m_pOpcodes);
    m_pFrame->addView(m_pIdleProbe);

    // By now all twelve tags have a control, so showAllParameters() finds a complete table.
    m_nControls = kControlCount;
    m_bOpened = true;
    showAllParameters();
    postUpdate();
    return 1;
}

int16_t EditorTestEditor::idleCountSeen() const {
    // The probe is created in open() right after the frame, so a null frame means there is no
    // probe to ask. The cast holds because open() assigns nothing but an IdleProbe.
    return m_pFrame != nullptr ? static_cast<IdleProbe*>(m_pIdleProbe)->seen : 0;
}

void EditorTestEditor::resetIdleCountSeen() {
    if (m_pFrame != nullptr) static_cast<IdleProbe*>(m_pIdleProbe)->seen = 0;
}

void EditorTestEditor::stringConvert(float value, char* text, int tag) {
    if (tag != kCutoffDisplayTag) return CEditorBasis::stringConvert(value, text, tag);
    // Three bytes are held back for the " Hz" appended next, whose terminator takes over from the
    // one already written.
    PluginLib::writeNumber(value, 0, 0, text, kConvertBytes - 3);
    std::strcat(text, " Hz");
}

EditorTestEffect::EditorTestEffect(HyxHostCallback host)
    : CPluginBasis(host, 1, 1, hyxFourCC("ZtEd"), kHostParameters, kParameterCount, kPrograms) {}

EditorTestEffect::~EditorTestEffect() {
    // Still null if initAlgo() never ran, which delete accepts.
    delete m_pAlgo;
    delete m_pOpcodes;
}

bool EditorTestEffect::initialize() {
    m_pOpcodes = new EditorTestOpcodes();
    new EditorTestEditor(this, m_pOpcodes);  // registers itself; the effect owns it
    initPrograms();
    return true;
}

// Replaces the algorithm with one built for the current connections, sample rate and block size,
// keeping the ready flag down during the swap. The new object starts with peak and readBacks at 0.
// The table is notified last, and the null check allows a call before initialize().
void EditorTestEffect::initAlgo() {
    m_bAlgoReady = 0;
    delete m_pAlgo;
    m_pAlgo = new EditorTestAlgo(m_nConnectedInputs, hyxToInt32(m_fSampleRate), m_nConnectedOutputs, m_nBlockSize);
    m_bAlgoReady = 1;
    if (m_pOpcodes != nullptr) m_pOpcodes->modifyParams();
}

void EditorTestEffect::resume() {
    // Without a change the algorithm is kept, along with its peak and read-back count.
    if (hostChanged()) initAlgo();
}

void EditorTestEffect::processSamples(float** inputs, float** outputs, int32_t sampleFrames, bool accumulate) {
    if (m_pOpcodes->getProgramLoading() <= 0) m_pAlgo->setParameter(m_pOpcodes);
    m_pAlgo->processSamples(inputs, outputs, sampleFrames, accumulate);
    // Runs after the audio, so the value read back is from this block. While the editor-idle count
    // is above zero the request is left standing, and a later block answers it.
    if (m_pOpcodes->isReadBackRequested() && m_pOpcodes->getEditorIdle() <= 0) {
        m_pAlgo->getParameter(m_pOpcodes);
        m_pOpcodes->setReadBackRequest(false);
    }
}

intptr_t EditorTestEffect::vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) {
    if (index != kTestVendor) return CPluginBasis::vendorSpecific(index, value, ptr, opt);
    if (value == kControlValue && ptr != nullptr) {
        // The tag travels as a float, so an opt of 3.0 asks for the drive knob.
        CControl* control = editor()->getControl(hyxToInt32(opt));
        if (control == nullptr) return 0;
        *static_cast<float*>(ptr) = control->getValue();
        return 1;
    }
    return 0;
}

bool EditorTestEffect::getEffectName(char* text) {
    // The caller's buffer needs 23 bytes: 22 characters and the terminator.
    std::strcpy(text, "ZelvorEditorTestEffect");
    return true;
}

}  // namespace editor_test
