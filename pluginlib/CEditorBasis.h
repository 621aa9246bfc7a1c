// CEditorBasis: the base of the framework's editors. On the GUI editor it adds a table of editor bitmaps, a
// table of control descriptions bound to the plug-in's parameters, the idle refresh of controls whose
// parameters changed elsewhere (with the parameter table's editor-idle handshake), multi-track parameters with
// an active track, hiding and showing controls, an about box and the creation helpers of the usual controls.
// It is the listener of all its controls and a drop target.
//
// Sequence: the plug-in's initialize constructs it (it becomes the effect's editor) -> the derived editor fills
// the bitmap table, the rectangle and m_nHyxParameters, and binds its controls to parameters with
// initializeControls -> the host: open (the derived editor builds its frame and controls, fills
// m_ppControls by description index, sets m_bOpened) -> idle / setParameter / valueChanged traffic -> close
// (hidden controls back into the frame, the frame and its controls deleted) -> open again or destruction.
//
// Values at the parameter seam (pluginlib/CEditorSeam.h), in both directions: host values 0..1 below the
// effect's host-visible count, native values above it. A control whose description is normalised holds the
// host value of its parameter, any other control the native value; a group control (group index g >= 0)
// holds 1 while its parameter's native value is g and 0 otherwise, and reports g when clicked.
//
// Threads: everything runs on the editor (main) thread except setParameter, which the plug-in base also calls
// from whatever thread sets parameters or loads programs (an export, for instance). Such a call touches no
// control: it leaves the value in an atomic slot per parameter, and the next idle shows it.
//
// Descriptions (CEditorBasisDescriptions.cpp): an editor given description resource ids reads enciphered XML
// descriptions of its bitmaps, parameters and controls from the plug-in's 'code' resources, first to last and
// then the main one (init, once, before the first open), builds its controls from them at every open (addAll,
// openControl by the description's type) and rebuilds them from a description file dropped onto it. An editor
// built in code takes no drop and binds its controls with initializeControls.
#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <thread>

#include "hyx/AEffGUIEditor.h"
#include "hyx/CColor.h"
#include "hyx/CControlListener.h"
#include "hyx/CDropTarget.h"
#include "hyx/CFont.h"
#include "hyx/CRect.h"
#include "pluginlib/CBitmapContainer.h"
#include "pluginlib/CEditorSeam.h"
#include "pluginlib/StControlInfo.h"

class AudioEffectX;
class CAboutBox;
class CAnimKnob;
class CBitmap;
class CControl;
class CDrawContext;
class CHorizontalSlider;
class CKnob;
class CNumberEdit;
class COnOffButton;
class COpcodesBasis;
class CParamDisplay;
class CPluginBasis;
class CTextEdit;
class CVerticalSlider;
class CViewContainer;
class XmlParser;

class CEditorBasis : public AEffGUIEditor, public CControlListener, public CDropTarget, public CEditorSeam {
public:
    // Text buffers handed to stringConvert and editConvert hold this many bytes with the terminator.
    static constexpr int kConvertBytes = 256;
    static constexpr int kMaxContainers = 64;

    // `ids` null: an editor built in code. The editor registers itself as the effect's editor.
    CEditorBasis(AudioEffectX* effect, COpcodesBasis* opcodes, StUserInterfaceIds* ids);
    ~CEditorBasis() override;
    CEditorBasis(const CEditorBasis&) = delete;
    CEditorBasis& operator=(const CEditorBasis&) = delete;

    // The frame over the background bitmap, then addAll. 0 when no frame could be made.
    int32_t open(void* window) override;
    // Hidden controls go back into the frame first, so they are released with it.
    void close() override;
    void idle() override;
    // The plug-in's keys first (its preset keys); a key it does not take goes to the frame's views.
    int32_t onKeyDown(HyxKeyCode& key) override;
    // A parameter changed (value in the seam's form): the controls bound to it show it. Any thread.
    void setParameter(int32_t index, float value) override;

    // With description ids: reads the descriptions once and makes the parser that open, the idle reload and
    // drops use; call it once after construction, before the first open (open calls it when it was not). 0.
    virtual long init();
    void setParamArray(int32_t, const void*, int32_t, int32_t) override {}
    // Takes a copy of `count` control descriptions (normalised true, refresh false in each) and makes an empty
    // control table of that size; the derived editor stores each control it makes at its description's index.
    virtual void initializeControls(const StControlInfo* infos, int count);
    // The listener of every control: the control's change goes to its parameter.
    void valueChanged(CDrawContext* context, CControl* control) override;
    // Take a control (by description index) out of the frame without destroying it, and put it back.
    virtual void hideControl(int i);
    virtual void showControl(int i);
    void setSampleRate(float) override {}
    virtual void parseXmlResource(long id, int flags);
    // Text of a display's value: "%.1f". `text` holds kConvertBytes.
    virtual void stringConvert(float value, char* text, int tag);
    // Text a text edit shows for its text: the text itself. `output` holds kConvertBytes.
    virtual void editConvert(char* input, char* output, int tag);

    // Creation helpers: each makes one control with this editor as listener, stores it through `out` and
    // adds it to the frame (the sliders and the tag display only when `add` says so). Bitmaps are ids of
    // m_bitmaps; without a frame (or a bitmap the control needs) nothing is made and *out is null.
    virtual void addOnOffButton(COnOffButton** out, int x, int y, int tag, int bitmapId);
    virtual void addOnOffButton(COnOffButton** out, CPoint where, int tag, int bitmapId);
    // backgroundId -1: the knob shows the editor background under it.
    virtual void addKnob(CKnob** out, int x, int y, int width, int height, int tag, int handleId, int backgroundId);
    virtual void addKnob(CKnob** out, CRect rect, int tag, int handleId, int unused);
    virtual void addAnimKnob(CAnimKnob** out, CRect rect, int tag, CBitmap* strip, CPoint offset);
    virtual void addVerticalSlider(CVerticalSlider** out, int x, int y, int tag, int handleId, int backgroundId,
                                   bool add);
    virtual void addHorizontalSlider(CHorizontalSlider** out, int x, int y, int tag, int handleId, int backgroundId,
                                     bool add);
    virtual void addDisplay(CParamDisplay** out, CRect rect, int tag, bool add);
    virtual void addDisplay(CParamDisplay** out, CRect rect, void (*convert)(float value, char* text));
    virtual void addEditDisplay(CNumberEdit** out, CRect rect, int tag);
    virtual void addTextEdit(CTextEdit** out, CRect rect, int tag);
    virtual void addAboutBox(CRect rect, int bitmapId, CRect versionRect, CRect copyrightRect, CColor colour,
                             CHoriTxtAlign align);
    virtual bool addAll();
    // The about box's texts from the plug-in's version resource: "Version: <file version>" and the
    // copyright, each into a rectangle whose width plus height is positive.
    virtual void setAboutBoxProperties(CRect versionRect, CRect copyrightRect, CColor colour, CHoriTxtAlign align);
    virtual bool openControl(int x, int y, int width, int height, int tag, int parameter, CBitmap* background,
                             CBitmap* handle);
    // A file dropped on an editor read from descriptions; false (not taken) for an editor built in code.
    bool onDrop(void** items, long count, long type, CPoint& where) override;
    // The active track of multi-track parameters; the bound controls show the new track's values.
    virtual void setActiveTrack(int track);
    virtual void decodeStream(std::istream& in, std::ostream& out);
    // Reads a description: flag 1 its bitmaps, 2 its controls, 4 its parameters (8: with the description's
    // values as current ones); an open editor is rebuilt. A description that does not parse changes nothing
    // and is reported in the reader's words. 0.
    int loadXML(std::istream& in, int flags);

    // Display and text-edit conversions: `control` is the CControl the conversion was registered with; its
    // frame's editor converts. Nothing without a control, a frame or a framework editor.
    static void stringConvertCallback(float value, char* text, void* control);
    static void editConvertCallback(char* input, char* output, void* control);

    COpcodesBasis* getOpcodes() const { return m_pOpcodes; }
    CBitmapContainer& getBitmaps() { return m_bitmaps; }
    CAboutBox* getAboutBox() const { return m_pAboutBox; }
    CControl* getControl(int i) const;  // by description index; null for none
    const StControlInfo* getControlInfo(int i) const;
    int getActiveTrack() const { return m_nActiveTrack; }
    bool isOpened() const { return m_bOpened.load(); }

protected:
    // The effect's host-visible parameter count: the seam's form changes there.
    int32_t hostParameterCount() const;
    // The value of parameter `index` in the seam's form (leaves modified marks alone).
    float seamValue(int32_t index) const;
    // Every parameter shown by the controls bound to it, as after opening.
    void showAllParameters();
    // Applies what setParameter left from other threads.
    void applyQueuedParameters();
    bool onEditorThread() const { return std::this_thread::get_id() == m_editorThread.load(); }

    XmlParser* m_pParser = nullptr;
    CBitmapContainer m_bitmaps;
    COpcodesBasis* m_pOpcodes;
    CAboutBox* m_pAboutBox = nullptr;
    int32_t m_nHyxParameters = 0;
    int32_t m_nControls = 0;
    int32_t m_nControlInfos = 0;
    int32_t m_nActiveTrack = 0;
    std::atomic<bool> m_bOpened{false};
    StControlInfo* m_pControlInfos = nullptr;
    CControl** m_ppControls = nullptr;
    CViewContainer* m_pContainers[kMaxContainers] = {};
    CColor m_defaultFontColor;
    CColor m_defaultBackColor;
    int32_t m_nBackgroundId = 0;
    bool m_bKeepBitmaps = false;
    bool m_bExtendedControls = false;
    bool m_bReloadPending = false;
    bool m_bRollOvers = false;
    int32_t m_nRollOvers = 0;
    CControl** m_ppRollOvers = nullptr;
    bool* m_pRollOverInside = nullptr;
    bool m_bParsed = false;
    bool m_bUseXml;
    StUserInterfaceIds m_ids{-1, -1, -1};

private:
    // The main description for an open: bitmaps and controls (controls only, once bitmaps are kept).
    void openDescriptions();
    // The editor rectangle over the background bitmap.
    void setRectFromBackground();
    void releaseControlTables();
    void trackRollOvers();
    void adopt(CControl* control, bool add);  // the frame takes the control when `add`
    template <class Slider>
    void addSlider(Slider** out, bool vertical, int x, int y, int tag, int handleId, int backgroundId, bool add);

    CPluginBasis* m_pPlugIn;
    bool m_bCountWarned = false;  // the host-visible count alert, once per editor
    std::atomic<std::thread::id> m_editorThread;
    // Values setParameter left from other threads, one slot per parameter, the latest wins.
    int32_t m_nQueueSlots = 0;
    std::unique_ptr<std::atomic<float>[]> m_queuedValues;
    std::unique_ptr<std::atomic<bool>[]> m_queuedMarks;
    std::atomic<bool> m_bQueued{false};
};
