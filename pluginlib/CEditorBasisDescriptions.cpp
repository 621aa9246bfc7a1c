// The editor base's description path: bitmaps, parameters and controls built from enciphered XML descriptions
// in the plug-in's 'code' resources or in a file dropped onto the open editor.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "hyx/CAnimKnob.h"
#include "hyx/CAutoAnimation.h"
#include "hyx/CBitmap.h"
#include "hyx/CFrame.h"
#include "hyx/CHorizontalSlider.h"
#include "hyx/CKickButton.h"
#include "hyx/CKnob.h"
#include "hyx/CMovieBitmap.h"
#include "hyx/COnOffButton.h"
#include "hyx/COptionMenu.h"
#include "hyx/CParamDisplay.h"
#include "hyx/CTextEdit.h"
#include "hyx/CVerticalSlider.h"
#include "hyx/CViewContainer.h"
#include "hyx/CVuMeter.h"
#include "hyx/DropReceiver.h"
#include "platform/resources.h"
#include "pluginlib/CAboutBox.h"
#include "pluginlib/CAnimLogKnob.h"
#include "pluginlib/CButtonKick.h"
#include "pluginlib/CButtonOnOff.h"
#include "pluginlib/CCoder.h"
#include "pluginlib/CEditorBasis.h"
#include "pluginlib/CLogKnob.h"
#include "pluginlib/CMeter.h"
#include "pluginlib/CNumberEdit.h"
#include "pluginlib/COpcodesBasis.h"
#include "pluginlib/CPluginBasis.h"
#include "pluginlib/CRollOverButton.h"
#include "pluginlib/CVuMeterPH.h"
#include "pluginlib/PluginLibAlert.h"
#include "pluginlib/PluginLibGui.h"
#include "pluginlib/XmlParser.h"

namespace {

constexpr uint32_t kCodeResource = 0x636F6465;  // 'code'
constexpr std::streamsize kMaxDroppedBytes = 1 << 20;

// Bits of loadXML's flags.
constexpr int kLoadBitmaps = 1;
constexpr int kLoadControls = 2;
constexpr int kLoadParameters = 4;
// Has an effect only together with kLoadParameters, and reaches initParams negated: set gives
// false, clear gives true.
constexpr int kDescriptionValues = 8;

// All four bits above, so the first load takes bitmaps, controls and parameters, with initParams
// getting false as its last argument.
constexpr int kFlagsInit = 15;
constexpr int kFlagsOpen = kLoadBitmaps | kLoadControls;
// 247 is 255 - 8: every low bit but kDescriptionValues. A dropped description thus replaces
// bitmaps, controls and parameters, while initParams gets true as its last argument.
constexpr int kFlagsReload = 247;
constexpr size_t kEffectNameBytes = 64;

using PluginLib::_stricmp;
using PluginLib::messageIfNot;

bool is(const char* type, const char* name) { return _stricmp(type, name) == 0; }

}  // namespace

// The side resources are parsed with flags 0, which only feeds the parser and updates the
// background id; the main resource comes last and does the loading with every flag. Without XML
// the ids become -1 and nothing is parsed. A missing resource is skipped without changing the
// return value, which is 0 in every case.
long CEditorBasis::init() {
    if (!m_bUseXml) {
        m_ids = {-1, -1, -1};
        return 0;
    }
    if (m_pParser == nullptr) m_pParser = new XmlParser();
    // Resource ids are 16 bits; a range beyond them names nothing more.
    const int32_t first = std::max(m_ids.first, int32_t(std::numeric_limits<int16_t>::min()));
    // Both ends are clamped because parseXmlResource casts the id to 16 bits: an end of 100000
    // becomes 32767 instead of wrapping round to some other resource. A first above last leaves
    // the loop empty.
    const int32_t last = std::min(m_ids.last, int32_t(std::numeric_limits<int16_t>::max()));
    for (int32_t id = first; id <= last; ++id) parseXmlResource(id, 0);
    parseXmlResource(m_ids.main, kFlagsInit);
    // The editor's size is read while the bitmaps are still loaded; the next step releases them,
    // and openDescriptions loads them again.
    setRectFromBackground();
    m_bitmaps.deleteBmps();
    return 0;
}

// Runs init first when no parser exists yet, because loadXML does nothing without one. Afterwards
// only the main resource is read again, and without the parameter flag, so parameters keep what
// init gave them.
void CEditorBasis::openDescriptions() {
    if (!m_bUseXml) return;
    if (m_pParser == nullptr) init();
    // Decided before m_bParsed is set below. In the other order the first opening with
    // m_bKeepBitmaps would load controls only and miss the bitmaps that init released.
    const int flags = m_bKeepBitmaps && m_bParsed ? kLoadControls : kFlagsOpen;
    if (m_bKeepBitmaps) m_bParsed = true;
    parseXmlResource(m_ids.main, flags);
    setRectFromBackground();
}

// The rectangle starts at the origin and takes the background bitmap's size, so m_nBackgroundId
// and the bitmaps must be current when this is called. The sizes are narrowed to 16 bits.
void CEditorBasis::setRectFromBackground() {
    m_rect.top = 0;
    m_rect.left = 0;
    m_rect.bottom = int16_t(m_bitmaps.getHeight(m_nBackgroundId));
    m_rect.right = int16_t(m_bitmaps.getWidth(m_nBackgroundId));
}

// Loads, deciphers and parses one resource entirely in memory. When the resource can't be loaded
// it returns before touching the parser, so the state from earlier descriptions stays.
void CEditorBasis::parseXmlResource(long id, int flags) {
    std::vector<uint8_t> bytes;
    if (!plat::loadResource(kCodeResource, int16_t(id), bytes)) return;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::stringstream out;
    decodeStream(in, out);
    loadXML(out, flags);
}

// Resources and dropped files both pass through here, so a file dropped onto the editor must be
// enciphered with the same key as the built-in descriptions.
void CEditorBasis::decodeStream(std::istream& in, std::ostream& out) {
    CCoder coder(kXml_UI_Key);
    coder.decodeStream(in, out);
}

// Parses first and applies afterwards: a description that fails to parse returns before the
// background id, bitmaps, controls, parameters or frame are changed. The return value is 0 on
// success and on failure, so callers can't tell them apart by it.
int CEditorBasis::loadXML(std::istream& in, int flags) {
    if (m_pParser == nullptr) return 0;
    try {
        m_pParser->parse(in);
    } catch (const XmlParseError& error) {
        // The plug-in's name, and what the reader found wrong where.
        char name[kEffectNameBytes] = {};
        // An effect that is not an AudioEffectX leaves the name empty, and the message then begins
        // with the colon.
        if (auto* effect = dynamic_cast<AudioEffectX*>(m_pEffect)) effect->getEffectName(name);
        messageIfNot(false, "Error 21", (std::string(name) + ": " + error.what()).c_str());
        return 0;
    }
    // Taken whatever the flags are, and before the bitmaps, since both initialize and
    // setRectFromBackground use it.
    m_nBackgroundId = m_pParser->getBackgroundBitmapID();
    if (flags & kLoadBitmaps) {
        std::vector<int32_t> ids(size_t(m_pParser->getNumberOfBitmaps()));
        m_pParser->getBitmapIDs(ids.data(), int32_t(ids.size()));
        m_bitmaps.initialize(ids.data(), int(ids.size()), m_nBackgroundId);
        setRectFromBackground();
    }
    // This only hands the control records over; the controls themselves are made by addAll below,
    // once the parameters are in place too.
    if (flags & kLoadControls) {
        std::vector<StControlInfo> controls(size_t(m_pParser->getNumberOfControls()));
        m_pParser->getControlInfos(controls.data(), int32_t(controls.size()));
        initializeControls(controls.data(), int(controls.size()));
    }
    // Must come before the frame is rebuilt: openControl asks m_pOpcodes for defaults, ranges and
    // step counts, and would otherwise build the new controls from the old parameters.
    if ((flags & kLoadParameters) && m_pOpcodes != nullptr) {
        std::vector<stParameterInfo> parameters(size_t(m_pParser->getNumberOfParameters()));
        m_pParser->getParameterInfos(parameters.data(), int32_t(parameters.size()));
        m_pOpcodes->initParams(parameters.data(), int32_t(parameters.size()), !(flags & kDescriptionValues));
    }
    // With a frame open the views are replaced at once. The old ones go first, because addAll only
    // adds and the frame would otherwise show both sets. Without a frame just the stored
    // description changes.
    if (m_pFrame != nullptr) {
        m_pFrame->removeAll(true);
        addAll();
        m_pFrame->setDirty(true);
        m_pFrame->redraw();
    }
    return 0;
}

// False means this editor takes no descriptions at all. Once it does, the drop counts as handled
// even if it is text, empty or can't be opened. Of several files only the first is read.
bool CEditorBasis::onDrop(void** items, long count, long type, CPoint&) {
    // Only an editor that reads descriptions takes a dropped one; a text drop is nothing to it.
    if (!m_bUseXml || m_pParser == nullptr) return false;
    if (type != kDropFiles || items == nullptr || count < 1 || items[0] == nullptr) return true;
    std::ifstream file(static_cast<const char*>(items[0]), std::ios::binary);
    if (!file) return true;
    // A description is small; a larger file is read only up to the bound.
    std::string bytes(size_t(kMaxDroppedBytes), '\0');
    // A file shorter than the bound ends the read early and sets the stream's fail state, so the
    // result is judged by gcount: a file of 5000 bytes leaves a string of exactly 5000.
    file.read(bytes.data(), kMaxDroppedBytes);
    bytes.resize(size_t(file.gcount()));
    std::istringstream in(bytes);
    std::stringstream out;
    decodeStream(in, out);
    loadXML(out, kFlagsReload);
    return true;
}

// Builds the views from the stored records, using the record's index as the control's tag. Bitmaps
// and records must be loaded before. It fails only without a frame; a record that yields no
// control is counted and skipped, and the rest are still made.
bool CEditorBasis::addAll() {
    if (m_pFrame == nullptr) return false;
    CBitmap* background = m_bitmaps.getBitmap(m_nBackgroundId);
    m_pFrame->setBackground(background);
    m_pFrame->setSize(m_bitmaps.getWidth(m_nBackgroundId), m_bitmaps.getHeight(m_nBackgroundId));
    // Cleared with the containers and the roll-over count, since these still describe the previous
    // set of views. openControl fills them again, and it refuses a container number that is
    // already taken, so stale entries would leave a reloaded editor without containers.
    m_pAboutBox = nullptr;
    // Every control and container is made anew.
    std::fill(std::begin(m_pContainers), std::end(m_pContainers), nullptr);
    m_nRollOvers = 0;
    int missing = 0;
    for (int i = 0; i < m_nControlInfos; ++i) {
        const StControlInfo& info = m_pControlInfos[i];
        // A mismatch is only reported. The loop index, not the record's own tag, is what binds
        // parameter, control and slot from here on.
        messageIfNot(info.tag == i, "iControlTag!=i", info.name);
        CBitmap* bitmap = info.background >= 0 ? m_bitmaps.getBitmap(info.background) : nullptr;
        CBitmap* handle = info.handle >= 0 ? m_bitmaps.getBitmap(info.handle) : nullptr;
        if (m_pOpcodes != nullptr && info.parameter >= 0) m_pOpcodes->setControlTag(info.parameter, i);
        const bool made = openControl(info.x, info.y, info.width, info.height, i, info.parameter, bitmap, handle);
        CControl* control = m_ppControls[i];
        // A container is a view but no CControl, so it has no slot in m_ppControls. It goes
        // straight into the frame and counts as missing in the control total.
        if (made && is(info.type, "Container")) {
            if (CViewContainer* container = m_pContainers[info.container]) m_pFrame->addView(container);
            ++missing;
            continue;
        }
        // The result is tested as well as the pointer, because openControl leaves the slot
        // unwritten when it fails.
        if (!made || control == nullptr) {
            ++missing;
            continue;
        }
        // Number 0 or one outside the table means the frame itself. A container must be listed
        // before its contents: a control naming container 2 ahead of that container's record finds
        // no entry and lands in the frame.
        CViewContainer* container =
            info.container > 0 && info.container < kMaxContainers ? m_pContainers[info.container] : nullptr;
        if (container != nullptr)
            container->addView(control);
        else
            m_pFrame->addView(control);
    }
    // A count of controls made, not a bound for tags: 10 records with one container and one "User"
    // give 8, though tag 9 may well be in use.
    m_nControls = m_nControlInfos - missing;
    m_bOpened = true;
    showAllParameters();
    return true;
}

// Turns one record into a view. True means something was made: a control in m_ppControls[tag], or
// for "Container" an entry in m_pContainers. A width or height of -1 stands for "not given".
// Missing pictures are mostly just reported; the types that can't do without one return false.
bool CEditorBasis::openControl(int x, int y, int w, int h, int tag, int parameter, CBitmap* background,
                               CBitmap* handle) {
    if (tag < 0 || tag >= m_nControlInfos) return false;
    StControlInfo& info = m_pControlInfos[tag];
    const char* type = info.type;
    CBitmap* editorBackground = m_bitmaps.getBitmap(m_nBackgroundId);

    // Sizes the description leaves out come from the control's picture.
    if (h == -1) h = background ? int(background->getHeight()) : handle ? int(handle->getHeight()) : -1;
    if (w == -1) w = background ? int(background->getWidth()) : handle ? int(handle->getWidth()) : -1;
    // Reported only when neither size is known, but one unknown size is already enough to give up
    // on the next line.
    if (w == -1 && h == -1) messageIfNot(false, "BackgroundBitmap Invalid", info.name);
    if (w < 0 || h < 0) return false;  // nothing to place it by

    CRect r(x, y, x + w, y + h);
    // One pixel less to the right and below, for the edit fields: x = 10 and w = 50 give a right
    // edge of 60 in r and 59 here.
    CRect re(x, y, x + w - 1, y + h - 1);
    // The control's own picture, transparent, or the editor background's piece under it.
    CBitmap* picture = background ? background : editorBackground;
    // Without its own picture a control at (30, 40) draws the editor background from (30, 40), so
    // it blends in with its surroundings.
    CPoint pictureOffset = background ? CPoint(0, 0) : CPoint(x, y);
    // drawMode serves two purposes: the base of a logarithmic knob here, and the mode of a
    // "RollOverButton" further down. Zero or less becomes 2, and CLogKnob itself takes anything up
    // to 1 as 2.
    const float base = info.drawMode <= 0 ? 2.0f : info.drawMode;
    CPoint noOffset(0, 0);

    CControl* control = nullptr;
    // Just the starting value; many branches below overrule it before it is applied at the end.
    bool transparent = background != nullptr;  // a control on its own picture
    // A record without a parameter, or an editor without m_pOpcodes, keeps the default the control
    // was constructed with.
    auto takeDefault = [&](CControl* c) {
        if (parameter >= 0 && m_pOpcodes != nullptr) c->setDefaultValue(m_pOpcodes->getParamDefaultHYX(parameter));
    };
    auto fontAndColours = [&](CParamDisplay* display) {
        display->setFont(PluginLib::getFontOfSize(info.fontsize));
        display->setFontColor(PluginLib::chooseColor(info.fgColor, m_defaultFontColor));
        display->setBackColor(PluginLib::chooseColor(info.bgColor, m_defaultBackColor));
    };
    auto backOffset = [&](CParamDisplay* display) {
        CPoint offset(x, y);
        // The offset matters only when the record names the editor's background as its own
        // picture; a separate picture is drawn from its own origin.
        if (background != nullptr && background == editorBackground) display->setBackOffset(offset);
    };

    if (is(type, "dial") || is(type, "knob")) {
        control = new CKnob(r, this, tag, picture, handle, pictureOffset);
        takeDefault(control);
        info.normalised = true;
    } else if (is(type, "knob_log")) {
        control = new CLogKnob(r, this, tag, picture, handle, pictureOffset, base);
        takeDefault(control);
        info.normalised = true;
    } else if (is(type, "button") || is(type, "LED")) {
        messageIfNot(handle != nullptr, "Button has no handle bitmap", info.name);
        control = new CButtonOnOff(r, this, tag, picture, handle, pictureOffset);
        info.normalised = true;
        // An LED is an on/off button that can't be clicked. refresh is set for it and for the two
        // meter types, which show values instead of taking them.
        if (is(type, "LED")) {
            control->setMouseEnabled(false);
            info.refresh = true;
        }
    } else if (is(type, "RollOverButton")) {
        messageIfNot(info.handleOver >= 0, "Button has no handleOver bitmap", info.name);
        messageIfNot(info.backgroundOver >= 0, "Button has no backgroundOver bitmap", info.name);
        messageIfNot(handle != nullptr, "Button has no handle bitmap", info.name);
        messageIfNot(background != nullptr, "Button has no background bitmap", info.name);
        int mode = int(info.drawMode);
        // The fraction is dropped, so 2.5 counts as mode 2, while 3 or -1 falls back to 0.
        if (!(info.drawMode >= 0 && info.drawMode < 3)) mode = 0;
        // An alpha outside 0..255 becomes 128; a plain cast would wrap, turning 256 into 0.
        const unsigned char alpha = info.alpha >= 0 && info.alpha <= 255 ? static_cast<unsigned char>(info.alpha) : 128;
        auto* button = new CRollOverButton(r, this, tag, background, m_bitmaps.getBitmap(info.backgroundOver), handle,
                                           m_bitmaps.getBitmap(info.handleOver), mode, alpha);
        button->setMouseInside(false);
        // addAll restarts the count at 0 and each record adds one button at most, so the bound
        // holds for a full pass; it also stops a call made outside addAll from writing past that
        // number.
        if (m_nRollOvers < m_nControlInfos) {
            m_ppRollOvers[m_nRollOvers] = button;
            m_pRollOverInside[m_nRollOvers] = false;
            ++m_nRollOvers;
        }
        control = button;
        transparent = false;
        info.normalised = true;
    } else if (is(type, "button_old")) {
        CBitmap* bitmap = background ? background : handle;
        messageIfNot(bitmap != nullptr, "Button has no BackgroundBitmap", info.name);
        // The picture holds two states one above the other, so a picture 40 high makes a button 20
        // high. info.height is tested because h has already been filled in with the full height.
        if (info.height == -1 && bitmap) r.bottom = int32_t(y + bitmap->getHeight() / 2);
        control = new COnOffButton(r, this, tag, bitmap);
        transparent = false;
    } else if (is(type, "kickButton_old")) {
        // h may have come from the handle, but this button is drawn from the background alone, so
        // that is what must size it.
        if (info.height == -1 && !background) return false;  // no picture to size it by
        if (info.height == -1) r.bottom = int32_t(y + background->getHeight() / 2);
        control = new CKickButton(r, this, tag, r.height(), background, noOffset);
        transparent = false;
    } else if (is(type, "kickbutton")) {
        messageIfNot(handle != nullptr, "Button has no handle bitmap", info.name);
        control = new CButtonKick(r, this, tag, picture, handle, pictureOffset);
        info.normalised = true;
    } else if (is(type, "display")) {
        auto* display = new CParamDisplay(r, background, 0);
        // The constructor used here takes neither listener nor tag, so the tag is set separately.
        display->setTag(tag);
        fontAndColours(display);
        display->setStringConvert(stringConvertCallback, display);
        backOffset(display);
        control = display;
        transparent = false;
        info.normalised = false;
    } else if (is(type, "edit")) {
        // The style is negative as an int, and widening it to long can set higher bits too;
        // CNumberEdit's cast to uint32_t brings it back to the single top bit.
        auto* edit = new CNumberEdit(re, this, tag, nullptr, background, m_bExtendedControls ? int(0x80000000) : 0);
        fontAndColours(edit);
        if (parameter >= 0 && m_pOpcodes != nullptr) {
            if (const stParameterInfo* p = m_pOpcodes->getParamInfo(parameter)) {
                edit->setMin(p->min);
                edit->setMax(p->max);
            }
            takeDefault(edit);
            // A continuous parameter keeps the field's own step widths.
            const float steps = m_pOpcodes->getNumSteps(parameter);
            // Widths are fractions of the range for each pixel dragged: 10 steps give 0.1, and
            // 0.01 for fine dragging.
            if (steps > 0) edit->setStepWidth(1.0f / steps, 0.1f / steps);
        }
        edit->setStringConvert2(stringConvertCallback, edit);
        backOffset(edit);
        control = edit;
        transparent = false;
        // The field shows native values, but its setValue and getValue work in 0..1 and map onto
        // the range set above.
        info.normalised = true;
    } else if (is(type, "textEdit")) {
        auto* edit = new CTextEdit(re, this, tag, nullptr, background, 0);
        fontAndColours(edit);
        edit->setTextEditConvert(editConvertCallback, edit);
        backOffset(edit);
        control = edit;
        transparent = false;
    } else if (is(type, "OptionMenu")) {
        auto* menu = new COptionMenu(r, this, tag, background, handle, 1024);
        fontAndColours(menu);
        menu->setStringConvert(stringConvertCallback, menu);
        backOffset(menu);
        control = menu;
        transparent = false;
        info.normalised = false;
    } else if (is(type, "HorizontalSlider") || is(type, "HSlider")) {
        // The handle's last position, where it ends flush with the right edge: x = 10, w = 100 and
        // a handle 20 wide give 90.
        const long end = x + w - (handle ? handle->getWidth() : 0);
        control = new CHorizontalSlider(r, this, tag, x, end, handle, picture, pictureOffset,
                                        is(info.style, "right") ? 16 : 8);
        takeDefault(control);
        transparent = false;
    } else if (is(type, "VerticalSlider") || is(type, "VSlider")) {
        // As for the horizontal slider, but downwards: y = 10, h = 100 and a handle 20 high give
        // 90.
        const long end = y + h - (handle ? handle->getHeight() : 0);
        control =
            new CVerticalSlider(r, this, tag, y, end, handle, picture, pictureOffset, is(info.style, "top") ? 32 : 64);
        takeDefault(control);
        transparent = false;
    } else if (is(type, "AboutBox")) {
        CBitmap* bitmap = background ? background : handle;
        messageIfNot(bitmap != nullptr, "AboutBox has no Bitmap", "Assertion");
        // The splash covers the whole editor, whatever the size of the control that opens it.
        CRect splash(0, 0, m_bitmaps.getWidth(m_nBackgroundId), m_bitmaps.getHeight(m_nBackgroundId));
        m_pAboutBox = new CAboutBox(r, this, tag - 1, bitmap, splash, noOffset);
        control = m_pAboutBox;
        transparent = false;
    } else if (is(type, "MeterLED")) {
        messageIfNot(background != nullptr, "MeterLED has no BackgroundBitmap", "Assertion");
        messageIfNot(handle != nullptr, "MeterLED has no HandleBitmap", "Assertion");
        // Unlike the buttons, no meter is made from an incomplete pair: the next lines read the
        // background's size.
        if (!background || !handle) return false;
        const int style = is(info.style, "horizontal") ? 1 : 2;
        // One step per pixel along the meter, so a vertical background 120 high gives 120.
        const int leds = int(style == 1 ? background->getWidth() : background->getHeight());
        if (m_bExtendedControls)
            control = new CVuMeterPH(r, handle, background, leds, style);
        else
            control = new CVuMeter(r, handle, background, leds, style);
        transparent = false;
        info.normalised = false;
        info.refresh = true;
    } else if (is(type, "MeterAnalog")) {
        CBitmap* bitmap = background ? background : handle;
        messageIfNot(bitmap != nullptr, "MeterAnalog has no BackgroundBitmap", "Assertion");
        if (!bitmap) return false;
        auto* meter = new CMeter(r, bitmap, noOffset);
        meter->setNeedleColor(PluginLib::chooseColor(info.fgColor, m_defaultFontColor));
        control = meter;
        transparent = false;
        info.normalised = true;
        // CMeter moves its needle by one fixed step per draw, so a value set just once would leave
        // it part of the way.
        info.refresh = true;
    } else if (is(type, "MovieBitmap") || is(type, "Animation")) {
        // A strip of pictures of the description's own height.
        if (!background || info.height <= 0 || background->getHeight() < info.height) return false;
        // h equals info.height here, since the check above rules out -1. A strip 330 high with
        // pictures of 33 gives 10; the check also ensures at least one, and a remainder is
        // ignored.
        const long images = background->getHeight() / h;
        if (is(type, "MovieBitmap")) {
            control = new CMovieBitmap(r, this, 0, images, h, background, noOffset);
            info.normalised = true;
        } else {
            control = new CAutoAnimation(r, this, tag, images, h, background, noOffset);
            info.normalised = false;
        }
        transparent = false;
    } else if (is(type, "AnimKnob") || is(type, "AnimKnob_Log")) {
        if (!background || r.height() <= 0) return false;
        // If the description gives no height, r has the strip's full height and the knob has a
        // single picture.
        const long images = background->getHeight() / r.height();
        if (is(type, "AnimKnob"))
            control = new CAnimKnob(r, this, tag, images, r.height(), background, noOffset);
        else
            control = new CAnimLogKnob(r, this, tag, images, r.height(), background, noOffset, base);
        takeDefault(control);
        transparent = true;
    } else if (is(type, "User")) {
        return false;
    } else if (is(type, "Container")) {
        const int number = info.container;
        // One container per number; a record beyond the table, or of a number already made, makes none.
        if (number <= 0 || number >= kMaxContainers || m_pContainers[number] != nullptr) return false;
        // Returning here skips the shared ending, which needs a CControl; addAll finds the
        // container through this table.
        m_pContainers[number] = new CViewContainer(r, m_pFrame, background);
        return true;
    } else {
        messageIfNot(false, "No standard control found", type);
        return false;
    }

    if (transparent) control->setTransparency(true);
    // Applies to every type that reaches this point. A record has one style string, so a slider
    // with "noMouse" keeps the direction used when "right" or "top" is absent.
    if (is(info.style, "noMouse")) control->setMouseEnabled(false);
    m_ppControls[tag] = control;
    return true;
}
