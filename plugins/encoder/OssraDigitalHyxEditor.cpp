/*
 * Builds the encoder plug-in's window and keeps its controls, the parameter table and the effect
 * in step. A user's action arrives in valueChanged and goes to the effect; a value from outside
 * arrives in setParameter, which updates the matching control, or leaves it to the next idle when
 * called from another thread. The coding mode governs the other controls: switchControls raises
 * the data rate, greys what the mode lacks and writes the dependent parameters. The controls live
 * from open to close, while the strings, pictures, sample rate and time-code rate outlast them, so
 * setIntel and SetSMPTE_FrameRate belong before open.
 */
#include "plugins/encoder/OssraDigitalHyxEditor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "hyx/AudioEffectX.h"
#include "hyx/CBitmap.h"
#include "hyx/CFrame.h"
#include "hyx/COnOffButton.h"
#include "hyx/COptionMenu.h"
#include "hyx/CParamDisplay.h"
#include "hyx/CRockerSwitch.h"
#include "hyx/CViewContainer.h"
#include "hyx/HostValue.h"
#include "pluginlib/CAboutBox.h"
#include "pluginlib/CNumberEdit.h"
#include "pluginlib/COpcodesBasis.h"
#include "plugins/encoder/OssraDigitalHyxEditorLayout.h"
#include "plugins/encoder/OssraDigitalHyxOpcodes.h"

namespace ossra_encoder {

namespace layout = OssraDigitalHyxEditorLayout;

namespace {

// The position in each of these tables is the parameter's value, so the order can't change. The
// coding modes share theirs with kRateFloor and with the index tests in switchControls: 2/0 is 1,
// 3/2 is 6.
constexpr const char* kCodingModeTexts[] = {"1/0 (C)",       "2/0 (L,R)",       "3/0 (L,C,R)",      "2/1 (L,R,S)",
                                            "3/1 (L,C,R,S)", "2/2 (L,R,Ls,Rs)", "3/2 (L,C,R,Ls,Rs)"};
// The two leading spaces are room for the menu's "-G" mark, which switchControls writes over them
// to disable an entry. A text without them would lose its first two characters.
constexpr const char* kDataRateTexts[] = {
    "  56 kbps",  "  64 kbps",  "  80 kbps",  "  96 kbps",  "  112 kbps", "  128 kbps", "  160 kbps", "  192 kbps",
    "  224 kbps", "  256 kbps", "  320 kbps", "  384 kbps", "  448 kbps", "  512 kbps", "  576 kbps", "  640 kbps"};
constexpr const char* kBitStreamModeTexts[] = {"main audio service: complete main (CM)",
                                               "main audio service: music and effects (ME)",
                                               "associated service: visually impared (VI)",
                                               "associated service: hearing impared (HI)",
                                               "associated service: dialog (D)",
                                               "associated service: commentary (C)",
                                               "associated service: emergency (E)",
                                               "associated service: voice over (VO)"};
constexpr const char* kCentreMixTexts[] = {"0.707 (-3.01dB)", "0.595 (-4.52dB)", "0.500 (-6.02dB)"};
constexpr const char* kSurroundMixTexts[] = {"0.707 (-3.01dB)", "0.500 (-6.02dB)", "0.000 (- oo dB)"};
constexpr const char* kSurroundModeTexts[] = {"No indication", "Not Ossra Surround encoded", "Ossra Surround encoded"};
constexpr const char* kRoomTypeTexts[] = {"Not indicated", "Large room, X curve monitor", "Small room, flat monitor"};
constexpr const char* kCompressionTexts[] = {"None",           "Film standard", "Film light",
                                             "Music standard", "Music light",   "Speech"};
// The last entry puts a time-stamp header before each frame, and choosing it makes the time-code
// page usable. The host value of an entry is its index halved, as valueChanged sends it.
constexpr const char* kByteOrderTexts[] = {"Motorola-Byte-Order", "Intel-Byte-Order", "Timestamp SMPTE"};

// The lowest data-rate index each coding mode's full-bandwidth channels allow (-1: every rate); the engine's
// bandwidth table has no entry below it.
constexpr int kRateFloor[OssraDigitalHyxEditor::kCodingModes] = {-1, 3, 5, 5, 7, 7, 8};
constexpr int kFirstModeWithLfe = 2;       // 3/0: from here on the mode carries LFE
constexpr int kFirstModeWithSurround = 3;  // 2/1: surround mix, 90-degree shift and 3 dB attenuation

constexpr CFont kMenuFont = 6;
constexpr CFont kNumberFont = 4;
constexpr long kMenuStyle = kCheckStyle;
constexpr long kRockerStyle = 2;
constexpr const char* kVersionText = "Version: 1.1.0";

CRect toRect(const PluginLib::LayoutRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }
CPoint toPoint(const PluginLib::LayoutPoint& p) { return CPoint(p.x, p.y); }

// Both arrays deduce the same N, so a table whose size differs from its list of texts does not
// compile.
template <size_t N>
void fill(char (&table)[N][OssraDigitalHyxEditor::kStringBytes], const char* const (&texts)[N]) {
    for (size_t i = 0; i < N; ++i) {
        // Clearing the whole entry first and copying at most one byte less than its size leaves a
        // final zero, so a text that is too long is cut but still terminated.
        std::memset(table[i], 0, sizeof(table[i]));
        std::strncpy(table[i], texts[i], sizeof(table[i]) - 1);
    }
}

// A menu index of a parameter value: rounded as the algorithm reads it, and within the menu's entries.
long entryOf(float value, int count) { return std::clamp(hyxToInt32(double(value) + 0.5), 0, count - 1); }

// The comparison is strict, so a value of exactly 0.5 counts as off.
bool isOn(float value) { return value > 0.5f; }

// The number fields print whole numbers.
void TimeDispStringConvert(float value, char* text) {
    // The buffer behind text must hold kConvertBytes bytes, the limit the print is held to.
    std::snprintf(text, CEditorBasis::kConvertBytes, "%d", static_cast<int>(hyxToInt32(value)));
}

// Tells who has to release a page: one that is on the frame goes with the frame, one that is not
// must be released by close. A missing frame or page counts as not attached.
bool attached(CFrame* frame, CViewContainer* page) {
    return frame != nullptr && page != nullptr && frame->isChild(page);
}

}  // namespace

OssraDigitalHyxEditor::OssraDigitalHyxEditor(AudioEffectX* effect, COpcodesBasis* opcodes)
    : CEditorBasis(effect, opcodes, nullptr) {
    // The texts have to be in place before open, which passes them to the menus. They are not
    // constant afterwards: switchControls edits the data-rate strings in place.
    InitStrings();
    m_nHyxParameters = kHostParameters;
    // Every export makes the editor and most never open it: the pictures are read at the first open, and the
    // rectangle is the background's size, at which the artwork draws it.
    m_rect.top = 0;
    m_rect.left = 0;
    m_rect.bottom = int16_t(layout::kBackgroundSize.height);
    m_rect.right = int16_t(layout::kBackgroundSize.width);
}

OssraDigitalHyxEditor::~OssraDigitalHyxEditor() {
    if (m_pFrame != nullptr) close();  // the pages not on the frame go too
}

// Fills the fixed lists from the tables above and computes the two long ones, whose texts follow
// from the index.
void OssraDigitalHyxEditor::InitStrings() {
    fill(m_codingModeStrings, kCodingModeTexts);
    fill(m_dataRateStrings, kDataRateTexts);
    fill(m_bitStreamModeStrings, kBitStreamModeTexts);
    fill(m_centreMixStrings, kCentreMixTexts);
    fill(m_surroundMixStrings, kSurroundMixTexts);
    fill(m_surroundModeStrings, kSurroundModeTexts);
    fill(m_roomTypeStrings, kRoomTypeTexts);
    fill(m_compressionStrings, kCompressionTexts);
    fill(m_byteOrderStrings, kByteOrderTexts);
    // Index 0 reads "80 dB" and index 5 reads "85 dB".
    for (int i = 0; i < kMixingLevels; ++i) std::snprintf(m_mixingLevelStrings[i], kStringBytes, "%d dB", 80 + i);
    // The index is one less than the level shown: index 0 reads " -1 dB" and index 9 reads " -10
    // dB".
    for (int i = 0; i < kDialogLevels; ++i) std::snprintf(m_dialogNormStrings[i], kStringBytes, " -%d dB", i + 1);
}

// Makes a menu with its entries in index order, so that the current entry is the parameter's
// value. The caller still has to add it to the frame or to a page; the tag is what valueChanged
// later uses to find the parameter.
void OssraDigitalHyxEditor::AddOptionMenue(COptionMenu** out, int tag, int count, CRect rect, StringTable strings,
                                           int bitmapId) {
    auto* menu = new COptionMenu(rect, this, tag, m_bitmaps.getBitmap(bitmapId), nullptr, kMenuStyle);
    menu->setFont(kMenuFont);
    for (int i = 0; i < count; ++i) menu->addEntry(strings[i], i);
    *out = menu;
}

// The picture holds the button's two states one above the other, so the button is as wide as the
// picture and half as high: a picture of 20 by 40 placed at (10, 5) covers 10 to 30 across and 5
// to 25 down.
void OssraDigitalHyxEditor::addOnOffButton(COnOffButton** out, int x, int y, int tag, int bitmapId) {
    if (out == nullptr) return;
    *out = nullptr;
    CBitmap* bitmap = m_bitmaps.getBitmap(bitmapId);
    // Without its picture the button is left out and *out stays null, which is why the buttons are
    // tested before use throughout the editor.
    if (bitmap == nullptr) return;
    *out = new COnOffButton(CRect(x, y, x + bitmap->width, y + bitmap->height / 2), this, tag, bitmap);
}

// The same button placed by a layout point.
void OssraDigitalHyxEditor::addOnOffButton(COnOffButton** out, CPoint where, int tag, int bitmapId) {
    addOnOffButton(out, where.h, where.v, tag, bitmapId);
}

// Makes one number field of the time code. Its range is set by the caller, and the field is made
// whether or not its picture is found.
void OssraDigitalHyxEditor::AddEditDisplay(CNumberEdit** out, int tag, CRect rect, int bitmapId) {
    auto* field = new CNumberEdit(rect, this, tag, nullptr, m_bitmaps.getBitmap(bitmapId), 0);
    field->setStringConvert(TimeDispStringConvert);
    field->setFont(kNumberFont);
    *out = field;
}

// The listener argument is ignored; the editor itself listens. As with the buttons, a missing
// picture leaves *out null.
void OssraDigitalHyxEditor::AddRockerSwitch(CRockerSwitch** out, CControlListener*, int tag, CPoint where,
                                            int bitmapId) {
    *out = nullptr;
    CBitmap* bitmap = m_bitmaps.getBitmap(bitmapId);
    if (bitmap == nullptr) return;
    // The picture stacks three states, so one state is a third of its height: 60 rows give a
    // switch 20 high.
    const long height = bitmap->height / 3;
    CPoint offset(0, 0);
    *out = new CRockerSwitch(CRect(where.h, where.v, where.h + bitmap->width, where.v + height), this, tag, height,
                             bitmap, offset, kRockerStyle);
}

// Needs the frame to exist, because the page is created for it, but does not put the page on it. A
// page that is never shown therefore stays the editor's to release.
void OssraDigitalHyxEditor::AddViewContainer(CViewContainer** out, CRect rect, int bitmapId) {
    *out = new CViewContainer(rect, m_pFrame, m_bitmaps.getBitmap(bitmapId));
}

// Builds the window in dependency order: pictures, frame, pages, controls, and then the values,
// whose dependent settings need the controls in place. Returns 0 when the frame cannot be
// allocated and 1 otherwise.
int32_t OssraDigitalHyxEditor::open(void* window) {
    AEffGUIEditor::open(window);
    if (m_bitmaps.getCount() == 0)  // kept from one open to the next
        m_bitmaps.initialize(layout::kFirstBitmap, layout::kBitmapCount, layout::kBackgroundBitmap);
    // The non-throwing new gives null on failure, which the next line turns into a return of 0
    // rather than an exception passing into the host.
    m_pFrame = new (std::nothrow) CFrame(CRect(0, 0, m_rect.right, m_rect.bottom), window, this);
    if (m_pFrame == nullptr) return 0;
    m_pFrame->setBackground(m_bitmaps.getBitmap(layout::kBackgroundBitmap));

    addAboutBox(toRect(layout::kAboutBoxRect), layout::kAboutBoxBitmap, toRect(layout::kAboutVersionRect),
                toRect(layout::kAboutCopyrightRect), kWhiteCColor, kCenterAlign);
    if (m_pAboutBox != nullptr)
        m_pAboutBox->setAboutBoxStrings("", toRect(layout::kAboutCopyrightRect), kVersionText,
                                        toRect(layout::kAboutVersionRect), kWhiteCColor, kCenterAlign);

    // The three pages are built at once although one is shown at a time; showPage only moves them
    // on and off the frame. Page numbers start at 1, the array at 0.
    for (int p = 1; p <= kPages; ++p)
        AddViewContainer(&m_pPage[p - 1], toRect(layout::kPageRect), layout::pageBitmap(p));
    m_pFrame->addView(m_pPage[0]);
    const layout::LayoutPoint pageButtonPoints[] = {layout::kPageButton1Point, layout::kPageButton2Point,
                                                    layout::kPageButton3Point};
    // The buttons' tags and pictures are found by adding p to the first one's, so both sets of
    // numbers must stay consecutive.
    for (int p = 0; p < kPages; ++p) {
        addOnOffButton(&m_pPageButton[p], toPoint(pageButtonPoints[p]), layout::kPageButton1Tag + p,
                       layout::kPageButton1Bitmap + p);
        if (m_pPageButton[p] == nullptr) continue;
        m_pFrame->addView(m_pPageButton[p]);
        // Lights the first button to match the page just added.
        m_pPageButton[p]->setValue(p == 0 ? 1.0f : 0.0f);
    }

    // The main view.
    AddOptionMenue(&m_pCodingModeMenu, layout::kCodingModeMenuTag, kCodingModes, toRect(layout::kCodingModeMenuRect),
                   m_codingModeStrings, layout::kCodingModeMenuBitmap);
    AddOptionMenue(&m_pDataRateMenu, layout::kDataRateMenuTag, kDataRates, toRect(layout::kDataRateMenuRect),
                   m_dataRateStrings, layout::kDataRateMenuBitmap);
    AddOptionMenue(&m_pBitStreamModeMenu, layout::kBitStreamModeMenuTag, kBitStreamModes,
                   toRect(layout::kBitStreamModeMenuRect), m_bitStreamModeStrings, layout::kBitStreamModeMenuBitmap);
    AddOptionMenue(&m_pDialogNormMenu, layout::kDialogNormMenuTag, kDialogLevels, toRect(layout::kDialogNormMenuRect),
                   m_dialogNormStrings, layout::kDialogNormMenuBitmap);
    AddOptionMenue(&m_pByteOrderMenu, layout::kByteOrderMenuTag, kByteOrders, toRect(layout::kByteOrderMenuRect),
                   m_byteOrderStrings, -1);
    for (COptionMenu* menu :
         {m_pCodingModeMenu, m_pDataRateMenu, m_pBitStreamModeMenu, m_pDialogNormMenu, m_pByteOrderMenu})
        m_pFrame->addView(menu);
    addOnOffButton(&m_pLfeButton, toPoint(layout::kLfeButtonPoint), layout::kLfeButtonTag, layout::kLfeButtonBitmap);
    if (m_pLfeButton != nullptr) m_pFrame->addView(m_pLfeButton);
    addDisplay(&m_pSampleRateDisplay, toRect(layout::kSampleRateDisplayRect), layout::kSampleRateDisplayTag, true);
    // The rate may have been set long before the window opened; it is kept in m_fSampleRate for
    // this moment.
    if (m_pSampleRateDisplay != nullptr) m_pSampleRateDisplay->setValue(m_fSampleRate.load());
    // The display has just been given the current rate, so there is nothing left for idle to bring
    // up to date.
    m_bSampleRatePending = false;

    // Page 1: downmix levels, flags and production information.
    CViewContainer* page1 = m_pPage[0];
    AddOptionMenue(&m_pCentreMixMenu, layout::kCentreMixMenuTag, kCentreMixLevels, toRect(layout::kCentreMixMenuRect),
                   m_centreMixStrings, layout::kCentreMixMenuBitmap);
    AddOptionMenue(&m_pSurroundMixMenu, layout::kSurroundMixMenuTag, kSurroundMixLevels,
                   toRect(layout::kSurroundMixMenuRect), m_surroundMixStrings, layout::kSurroundMixMenuBitmap);
    AddOptionMenue(&m_pSurroundModeMenu, layout::kSurroundModeMenuTag, kSurroundModes,
                   toRect(layout::kSurroundModeMenuRect), m_surroundModeStrings, layout::kSurroundModeMenuBitmap);
    addOnOffButton(&m_pProductionInfoButton, toPoint(layout::kProductionInfoButtonPoint),
                   layout::kProductionInfoButtonTag, layout::kOnOffButtonBitmap);
    addOnOffButton(&m_pCopyrightButton, toPoint(layout::kCopyrightButtonPoint), layout::kCopyrightButtonTag,
                   layout::kOnOffButtonBitmap);
    addOnOffButton(&m_pOriginalBitStreamButton, toPoint(layout::kOriginalBitStreamButtonPoint),
                   layout::kOriginalBitStreamButtonTag, layout::kOnOffButtonBitmap);
    AddOptionMenue(&m_pMixingLevelMenu, layout::kMixingLevelMenuTag, kMixingLevels,
                   toRect(layout::kMixingLevelMenuRect), m_mixingLevelStrings, layout::kMixingLevelMenuBitmap);
    AddOptionMenue(&m_pRoomTypeMenu, layout::kRoomTypeMenuTag, kRoomTypes, toRect(layout::kRoomTypeMenuRect),
                   m_roomTypeStrings, layout::kRoomTypeMenuBitmap);
    // The list names its element type because it mixes menus and buttons, which share only the
    // base class. Buttons whose picture was missing are null and are skipped.
    for (CControl* c : std::initializer_list<CControl*>{
             m_pCentreMixMenu, m_pSurroundMixMenu, m_pSurroundModeMenu, m_pProductionInfoButton, m_pCopyrightButton,
             m_pOriginalBitStreamButton, m_pMixingLevelMenu, m_pRoomTypeMenu})
        if (c != nullptr) page1->addView(c);

    // Page 2: dynamic range and filters.
    CViewContainer* page2 = m_pPage[1];
    AddOptionMenue(&m_pCompressionMenu, layout::kCompressionMenuTag, kCompressions,
                   toRect(layout::kCompressionMenuRect), m_compressionStrings, layout::kCompressionMenuBitmap);
    page2->addView(m_pCompressionMenu);
    // The order is that of the parameters from kDeemphasis on, and the tags follow it too. One
    // index serves the point, the tag, the button and the parameter, so an entry moved here alone
    // would put a button in another's place.
    const layout::LayoutPoint filterPoints[] = {layout::kDeemphasisButtonPoint,       layout::kDcHighPassButtonPoint,
                                                layout::kBandwidthLowPassButtonPoint, layout::kLfeLowPassButtonPoint,
                                                layout::kPhaseShiftButtonPoint,       layout::kAttenuationButtonPoint,
                                                layout::kRfProtectionButtonPoint};
    for (int i = 0; i < 7; ++i) {
        addOnOffButton(&m_pFilterButton[i], toPoint(filterPoints[i]), layout::kDeemphasisButtonTag + i,
                       layout::kOnOffButtonBitmap);
        if (m_pFilterButton[i] != nullptr) page2->addView(m_pFilterButton[i]);
    }

    // Page 3: the time-code origin.
    CViewContainer* page3 = m_pPage[2];
    const layout::LayoutRect fieldRects[] = {layout::kHoursFieldRect, layout::kMinutesFieldRect,
                                             layout::kSecondsFieldRect, layout::kFramesFieldRect};
    const layout::LayoutPoint rockerPoints[] = {layout::kHoursRockerPoint, layout::kMinutesRockerPoint,
                                                layout::kSecondsRockerPoint, layout::kFramesRockerPoint};
    // The highest frame number comes from the time-code rate in force when the window opens, for
    // instance 24 at 25 labels a second; the other maxima are fixed by the clock.
    const float maxima[] = {23, 59, 59, timeCodeRangeEnd()};
    for (int i = 0; i < 4; ++i) {
        AddEditDisplay(&m_pTimeCodeField[i], layout::kHoursFieldTag + i, toRect(fieldRects[i]),
                       layout::kTimeCodeFieldBitmap);
        m_pTimeCodeField[i]->setMin(0);
        m_pTimeCodeField[i]->setMax(maxima[i]);
        page3->addView(m_pTimeCodeField[i]);
        AddRockerSwitch(&m_pTimeCodeRocker[i], this, layout::kHoursRockerTag + i, toPoint(rockerPoints[i]),
                        layout::kTimeCodeRockerBitmap);
        if (m_pTimeCodeRocker[i] != nullptr) page3->addView(m_pTimeCodeRocker[i]);
    }

    // Set once the controls exist: until then setParameter and setSampleRate return without
    // touching them.
    m_bOpened = true;
    // With Intel order set, the parameter is held at entry 1 and the menu no longer takes the
    // mouse. This comes before the values are shown, so the menu displays the forced entry.
    if (m_bIntel.load() == 1) {
        m_pOpcodes->setParamValue(kByteOrder, 1.0f);
        m_pByteOrderMenu->setMouseEnabled(false);
    }

    // Every parameter shown; marks left alone.
    auto shown = [this](int32_t p) { return m_pOpcodes->showParamValue(p); };
    // Pairs each menu with its parameter and its number of entries; entryOf clamps to that number,
    // so an out-of-range value selects the nearest end of the list.
    const struct {
        COptionMenu* menu;
        int32_t parameter;
        int entries;
    } menus[] = {{m_pCodingModeMenu, kAudioCodingMode, kCodingModes},
                 {m_pDataRateMenu, kDataRate, kDataRates},
                 {m_pBitStreamModeMenu, kBitStreamMode, kBitStreamModes},
                 {m_pDialogNormMenu, kDialogNormalisation, kDialogLevels},
                 {m_pByteOrderMenu, kByteOrder, kByteOrders},
                 {m_pCentreMixMenu, kCenterMixLevel, kCentreMixLevels},
                 {m_pSurroundMixMenu, kSurroundDownmixLevel, kSurroundMixLevels},
                 {m_pSurroundModeMenu, kSurroundMode, kSurroundModes},
                 {m_pMixingLevelMenu, kMixingLevel, kMixingLevels},
                 {m_pRoomTypeMenu, kRoomType, kRoomTypes},
                 {m_pCompressionMenu, kCompressionPreset, kCompressions}};
    for (const auto& m : menus) m.menu->setCurrent(entryOf(shown(m.parameter), m.entries));
    const struct {
        COnOffButton* button;
        int32_t parameter;
    } buttons[] = {{m_pLfeButton, kLfeEnable},
                   {m_pProductionInfoButton, kAudioProductionInfo},
                   {m_pCopyrightButton, kCopyrightBit},
                   {m_pOriginalBitStreamButton, kOriginalBitStream}};
    for (const auto& b : buttons)
        if (b.button != nullptr) b.button->setValue(shown(b.parameter));
    // The button's position is also its parameter's distance from kDeemphasis.
    for (int i = 0; i < 7; ++i)
        if (m_pFilterButton[i] != nullptr) m_pFilterButton[i]->setValue(shown(kDeemphasis + i));
    // Has to follow the buttons' values: switchControls and offer look at the buttons, not the
    // parameters, to decide which settings to write back as on.
    switchControls(int(entryOf(shown(kAudioCodingMode), kCodingModes)));
    // Splits the stored seconds into the four parts, which showTimeCode then copies to the fields.
    SetTimeCode(shown(kTimeStamp));
    showTimeCode();

    const bool headers = shown(kByteOrder) > kTimeStampHeaderAbove;
    enableTimeCode(headers);
    // The time code matters once headers are written, so the window opens on its page in that
    // case.
    if (headers) showPage(3);
    // Needed as well as switchControls, which leaves the low-pass button alone when the mode has
    // an LFE channel but the LFE button is off. The parameter is read again here because
    // switchControls may just have cleared it.
    followLfe(isOn(shown(kLfeEnable)));
    // Mixing level and room type are part of the production information, so their menus follow its
    // button.
    const bool info = hyxToInt32(double(shown(kAudioProductionInfo)) + 0.5) != 0;
    enable(m_pMixingLevelMenu, info);
    enable(m_pRoomTypeMenu, info);

    postUpdate();
    return 1;
}

// Pages off the frame are released first, while the frame is still there to tell them from the
// attached one; releasing an attached page here as well would release it twice.
void OssraDigitalHyxEditor::close() {
    for (CViewContainer*& page : m_pPage) {
        if (page != nullptr && !attached(m_pFrame, page)) page->forget();  // its controls go with it
    }
    CEditorBasis::close();  // the frame, the page on it and the main view's controls
    // The controls are gone by now. Clearing the pointers is what lets the null tests in the other
    // methods hold until the next open makes new ones.
    std::fill(std::begin(m_pPage), std::end(m_pPage), nullptr);
    std::fill(std::begin(m_pPageButton), std::end(m_pPageButton), nullptr);
    m_pCodingModeMenu = m_pDataRateMenu = m_pBitStreamModeMenu = m_pDialogNormMenu = m_pByteOrderMenu = nullptr;
    m_pCentreMixMenu = m_pSurroundMixMenu = m_pSurroundModeMenu = m_pMixingLevelMenu = m_pRoomTypeMenu = nullptr;
    m_pCompressionMenu = nullptr;
    m_pSampleRateDisplay = nullptr;
    m_pLfeButton = m_pProductionInfoButton = m_pCopyrightButton = m_pOriginalBitStreamButton = nullptr;
    std::fill(std::begin(m_pFilterButton), std::end(m_pFilterButton), nullptr);
    std::fill(std::begin(m_pTimeCodeField), std::end(m_pTimeCodeField), nullptr);
    std::fill(std::begin(m_pTimeCodeRocker), std::end(m_pTimeCodeRocker), nullptr);
}

void OssraDigitalHyxEditor::idle() {
    // The exchange reads and clears the mark in one step, so a rate set just afterwards marks it
    // again and is shown at the next idle. The mark is tested after m_bOpened and so is not used
    // up while the window is closed.
    if (m_bOpened && m_bSampleRatePending.exchange(false) && m_pSampleRateDisplay != nullptr) {
        m_pSampleRateDisplay->setValue(m_fSampleRate.load());
        m_pSampleRateDisplay->setDirty(true);
    }
    CEditorBasis::idle();  // values from other threads come back through setParameter first
}

// May be called with the window closed or from another thread. The rate is stored first, so that
// it is there when idle finds the mark, and open picks it up when there was no window.
void OssraDigitalHyxEditor::setSampleRate(float rate) {
    m_fSampleRate = rate;
    if (!m_bOpened || m_pSampleRateDisplay == nullptr) return;
    // Controls are touched on the editor's thread alone; any other thread leaves the mark and
    // returns.
    if (!onEditorThread()) {
        m_bSampleRatePending = true;
        return;
    }
    m_pSampleRateDisplay->setValue(rate);
    m_pSampleRateDisplay->setDirty(true);
    postUpdate();
}

// Changes no control by itself: the choice takes effect in open and whenever setParameter handles
// the byte order.
void OssraDigitalHyxEditor::setIntel() { m_bIntel = 1; }

// Writes the text of a display: tag 0 is a rate in Hz printed in kHz, any other tag a number with
// one decimal. A null buffer is left alone.
void OssraDigitalHyxEditor::stringConvert(float value, char* text, int tag) {
    if (text == nullptr) return;
    if (tag != 0) {
        std::snprintf(text, kConvertBytes, "%.1f", double(value));
        return;
    }
    const float k = value / 1000.0f;
    // Only a rate whose whole part is 44 needs the decimal: 44100 gives "44.1 kHz" and 48000 gives
    // "48 kHz".
    if (hyxToInt32(k) == 44)
        std::snprintf(text, kConvertBytes, "%.1f kHz", double(k));
    else
        std::snprintf(text, kConvertBytes, "%d kHz", static_cast<int>(hyxToInt32(k)));
}

// Finds the control for a tag. Null means an unknown tag, a closed window or a button without its
// picture, so callers must test the result.
CControl* OssraDigitalHyxEditor::control(int tag) const {
    switch (tag) {
        case layout::kSampleRateDisplayTag: return m_pSampleRateDisplay;
        case layout::kPageButton1Tag:
        case layout::kPageButton2Tag:
        case layout::kPageButton3Tag: return m_pPageButton[tag - layout::kPageButton1Tag];
        case layout::kCodingModeMenuTag: return m_pCodingModeMenu;
        case layout::kDataRateMenuTag: return m_pDataRateMenu;
        case layout::kBitStreamModeMenuTag: return m_pBitStreamModeMenu;
        case layout::kDialogNormMenuTag: return m_pDialogNormMenu;
        case layout::kByteOrderMenuTag: return m_pByteOrderMenu;
        case layout::kLfeButtonTag: return m_pLfeButton;
        case layout::kCentreMixMenuTag: return m_pCentreMixMenu;
        case layout::kSurroundMixMenuTag: return m_pSurroundMixMenu;
        case layout::kSurroundModeMenuTag: return m_pSurroundModeMenu;
        case layout::kProductionInfoButtonTag: return m_pProductionInfoButton;
        case layout::kCopyrightButtonTag: return m_pCopyrightButton;
        case layout::kOriginalBitStreamButtonTag: return m_pOriginalBitStreamButton;
        case layout::kMixingLevelMenuTag: return m_pMixingLevelMenu;
        case layout::kRoomTypeMenuTag: return m_pRoomTypeMenu;
        case layout::kCompressionMenuTag: return m_pCompressionMenu;
        default: break;
    }
    // The filter buttons, fields and rockers sit in arrays indexed by the distance from the
    // group's first tag, so the tags within a group must stay consecutive and in array order.
    if (tag >= layout::kDeemphasisButtonTag && tag <= layout::kRfProtectionButtonTag)
        return m_pFilterButton[tag - layout::kDeemphasisButtonTag];
    if (tag >= layout::kHoursFieldTag && tag <= layout::kFramesFieldTag)
        return m_pTimeCodeField[tag - layout::kHoursFieldTag];
    if (tag >= layout::kHoursRockerTag && tag <= layout::kFramesRockerTag)
        return m_pTimeCodeRocker[tag - layout::kHoursRockerTag];
    return nullptr;
}

// Asks the frame rather than keeping a separate number, so the answer cannot drift from what is
// displayed. Pages count from 1; 0 means none is on the frame.
int OssraDigitalHyxEditor::shownPage() const {
    for (int p = 0; p < kPages; ++p)
        if (attached(m_pFrame, m_pPage[p])) return p + 1;
    return 0;
}

// Swaps the visible page. The page number must be 1 to kPages, since it is used as an index
// without a check.
void OssraDigitalHyxEditor::showPage(int page) {
    if (m_pFrame == nullptr) return;
    // The other pages come off first, and the false keeps them alive so that their controls hold
    // their values and can be shown again.
    for (int p = 0; p < kPages; ++p)
        if (p != page - 1 && attached(m_pFrame, m_pPage[p])) m_pFrame->removeView(m_pPage[p], false);  // kept
    CViewContainer* shown = m_pPage[page - 1];
    // A page already on the frame is not added a second time, so asking for the current page
    // merely redraws it.
    if (shown != nullptr && !attached(m_pFrame, shown)) m_pFrame->addView(shown);
    if (shown != nullptr) shown->setDirty(true);
    // The buttons are set here and not left to the click, so that they act as a group and also
    // follow a page change that no click caused.
    for (int p = 0; p < kPages; ++p)
        if (m_pPageButton[p] != nullptr) m_pPageButton[p]->setValue(p == page - 1 ? 1.0f : 0.0f);
}

// Greys a menu or field and blocks the mouse; its value and its parameter stay as they are.
// Compare offer, which also writes the parameter.
void OssraDigitalHyxEditor::enable(CParamDisplay* control, bool on) {
    if (control == nullptr) return;
    control->setFontColor(on ? kActivated : kDeactivated);
    control->setMouseEnabled(on);
    control->setDirty(true);
}

// The rockers have no text to grey, so for them just the mouse is switched.
void OssraDigitalHyxEditor::enableTimeCode(bool on) {
    for (int i = 0; i < 4; ++i) {
        enable(m_pTimeCodeField[i], on);
        if (m_pTimeCodeRocker[i] != nullptr) m_pTimeCodeRocker[i]->setMouseEnabled(on);
    }
}

// The LFE low-pass filter can be chosen only while there is an LFE channel to filter.
void OssraDigitalHyxEditor::followLfe(bool lfe) {
    COnOffButton* lowPass = m_pFilterButton[kLfeLowPass - kDeemphasis];
    offer(lowPass, kLfeLowPass, lfe);
}

// Makes an option available or not without forgetting the user's choice: the parameter goes to 0,
// but the button keeps its own value. With the phase shift on in 3/2, a change to 2/0 writes 0,
// and a return to 3/2 finds the button still on and writes 1. A button that is off writes nothing
// when it becomes available.
void OssraDigitalHyxEditor::offer(COnOffButton* button, int32_t parameter, bool available) {
    if (button == nullptr) return;
    button->setBackground(
        m_bitmaps.getBitmap(available ? layout::kOnOffButtonBitmap : layout::kOnOffButtonUnavailableBitmap));
    button->setMouseEnabled(available);
    button->setDirty(true);
    if (!available)
        m_pOpcodes->setParamValue(parameter, 0.0f);
    else if (isOn(button->getValue()))
        m_pOpcodes->setParamValue(parameter, 1.0f);
}

// Applies a coding mode to everything that depends on it, both the controls and the parameters.
// The menu's own entry is set by the caller; an index outside the modes changes nothing.
void OssraDigitalHyxEditor::switchControls(int modeIndex) {
    if (modeIndex < 0 || modeIndex >= kCodingModes || m_pOpcodes == nullptr) return;
    // The data rate: the rates below the mode's floor are offered disabled, and a rate below it rises to it.
    if (m_pDataRateMenu != nullptr) {
        const int floor = kRateFloor[modeIndex];
        // Removes the marks left by the previous mode. The last mode can skip this because its
        // floor of 8 marks all eight of these entries again.
        if (modeIndex != kCodingModes - 1) {
            // Eight entries are enough, since no floor is higher than 8 and the rates from index 8
            // on are never marked.
            for (int i = 0; i < 8; ++i) {
                std::memcpy(m_dataRateStrings[i], "  ", 2);
                m_pDataRateMenu->setEntry(i, m_dataRateStrings[i]);
            }
        }
        // A floor of -1, in 1/0, leaves every rate on offer.
        if (floor >= 0) {
            // Read without clearing its mark: a change the algorithm has not taken yet stays pending.
            if (entryOf(m_pOpcodes->showParamValue(kDataRate), kDataRates) < floor) {
                // From 2/0 at 192 kbps (index 7) to 3/2 with floor 8, the menu and the parameter
                // both move to 224 kbps.
                m_pDataRateMenu->setCurrent(floor);
                m_pOpcodes->setParamValue(kDataRate, float(floor));
            }
            // Only the two reserved characters change, so "  56 kbps" becomes "-G56 kbps" and the
            // clearing loop can restore it exactly.
            for (int i = 0; i < floor; ++i) {
                std::memcpy(m_dataRateStrings[i], "-G", 2);
                m_pDataRateMenu->setEntry(i, m_dataRateStrings[i]);
            }
        }
        m_pDataRateMenu->setDirty(true);
    }

    // The modes 1/0 and 2/0 come before this index and have no LFE channel.
    const bool lfe = modeIndex >= kFirstModeWithLfe;
    if (m_pLfeButton != nullptr) {
        m_pLfeButton->setBackground(
            m_bitmaps.getBitmap(lfe ? layout::kLfeButtonBitmap : layout::kLfeButtonUnavailableBitmap));
        m_pLfeButton->setMouseEnabled(lfe);
        m_pLfeButton->setDirty(true);
        // The same rule as in offer, written out because this button has pictures of its own: the
        // parameter is cleared when the mode has no LFE, and set again from the button when it
        // does.
        if (!lfe)
            m_pOpcodes->setParamValue(kLfeEnable, 0.0f);
        else if (m_pLfeButton->getValue() == 1.0f)
            m_pOpcodes->setParamValue(kLfeEnable, 1.0f);
        // With the LFE button off the low-pass button stays as it was.
        if (!lfe || m_pLfeButton->getValue() != 0.0f) followLfe(lfe);
    }

    // Centre mix with a centre channel, surround mix with surround channels, the surround mode in 2/0 only.
    const bool centre = modeIndex == 2 || modeIndex == 4 || modeIndex == 6;
    // From 2/1 on, every mode has at least one surround channel.
    const bool surround = modeIndex >= kFirstModeWithSurround;
    enable(m_pCentreMixMenu, centre);
    enable(m_pSurroundMixMenu, surround);
    enable(m_pSurroundModeMenu, modeIndex == 1);
    offer(m_pFilterButton[kPhaseShift90 - kDeemphasis], kPhaseShift90, surround);
    offer(m_pFilterButton[kSurroundAttenuation3dB - kDeemphasis], kSurroundAttenuation3dB, surround);
}

// Shows a parameter that was changed elsewhere, together with whatever depends on it. While the
// window is closed nothing is done, because open reads the parameters itself.
void OssraDigitalHyxEditor::setParameter(int32_t index, float value) {
    if (!m_bOpened || m_pOpcodes == nullptr) return;
    if (!onEditorThread()) {
        CEditorBasis::setParameter(index, value);  // kept for the next idle, which calls back here
        return;
    }
    auto showEntry = [](COptionMenu* menu, float v, int entries) {
        if (menu == nullptr) return;
        menu->setCurrent(entryOf(v, entries));
        menu->setDirty(true);
    };
    auto showButton = [](COnOffButton* button, float v) {
        if (button == nullptr) return;
        button->setValue(v);
        button->setDirty(true);
    };
    switch (index) {
        case kByteOrder: {
            // A value from the host must not undo the fixed Intel order, so it is put back before
            // the parameter is read.
            if (m_bIntel.load() == 1) m_pOpcodes->setParamValue(kByteOrder, 1.0f);
            // The value passed in is not used for this parameter: the table's own value is read,
            // after any forcing, so menu and headers follow what is really set.
            const float order = m_pOpcodes->showParamValue(kByteOrder);
            showEntry(m_pByteOrderMenu, order, kByteOrders);
            const bool headers = order > kTimeStampHeaderAbove;
            enableTimeCode(headers);
            if (headers) showPage(3);
            break;
        }
        case kAudioCodingMode: {
            showEntry(m_pCodingModeMenu, value, kCodingModes);
            // Comes after the menu entry and may change further parameters, such as a data rate
            // below the new mode's floor.
            switchControls(int(entryOf(value, kCodingModes)));
            break;
        }
        case kDataRate: showEntry(m_pDataRateMenu, value, kDataRates); break;
        case kBitStreamMode: showEntry(m_pBitStreamModeMenu, value, kBitStreamModes); break;
        case kDialogNormalisation: showEntry(m_pDialogNormMenu, value, kDialogLevels); break;
        case kLfeEnable:
            showButton(m_pLfeButton, value);
            // The low-pass filter follows the LFE switch, rounded as the menus round their values.
            followLfe(hyxToInt32(double(value) + 0.5) != 0);
            break;
        case kCenterMixLevel: showEntry(m_pCentreMixMenu, value, kCentreMixLevels); break;
        case kSurroundDownmixLevel: showEntry(m_pSurroundMixMenu, value, kSurroundMixLevels); break;
        case kSurroundMode: showEntry(m_pSurroundModeMenu, value, kSurroundModes); break;
        case kAudioProductionInfo: {
            showButton(m_pProductionInfoButton, value);
            const bool info = hyxToInt32(double(value) + 0.5) != 0;
            enable(m_pMixingLevelMenu, info);
            enable(m_pRoomTypeMenu, info);
            break;
        }
        case kCopyrightBit: showButton(m_pCopyrightButton, value); break;
        case kOriginalBitStream: showButton(m_pOriginalBitStreamButton, value); break;
        case kMixingLevel: showEntry(m_pMixingLevelMenu, value, kMixingLevels); break;
        case kRoomType: showEntry(m_pRoomTypeMenu, value, kRoomTypes); break;
        case kCompressionPreset: showEntry(m_pCompressionMenu, value, kCompressions); break;
        case kDeemphasis:
        case kDcHighPass:
        case kBandwidthLowPass:
        case kLfeLowPass:
        case kPhaseShift90:
        case kSurroundAttenuation3dB:
        case kRfOvermodulationProtection: showButton(m_pFilterButton[index - kDeemphasis], value); break;
        case kTimeStamp:
            // Reads the stored seconds from the table instead of using the argument, then splits
            // and shows them.
            SetTimeCode(m_pOpcodes->showParamValue(kTimeStamp));
            showTimeCode();
            break;
        default: break;
    }
    postUpdate();
}

// Sends a user's action to the effect by way of tag ranges, so the numbering of tags and
// parameters must move together. A page button changes nothing but the display.
void OssraDigitalHyxEditor::valueChanged(CDrawContext* context, CControl* control) {
    if (control == nullptr || m_pEffect == nullptr) return;
    const long tag = control->getTag();
    if (tag >= layout::kPageButton1Tag && tag <= layout::kPageButton3Tag) {
        // The page buttons' tags are used directly as page numbers, so they must be 1 to kPages.
        showPage(int(tag));
    } else if (tag >= layout::kCodingModeMenuTag && tag <= layout::kDialogNormMenuTag) {
        // These menus' tags lie 3 above their parameters, in the same order.
        m_pEffect->setParameter(int32_t(tag - 3), control->getValue());
    } else if (tag == layout::kByteOrderMenuTag) {
        // The three entries become 0, 0.5 and 1.
        m_pEffect->setParameter(kByteOrder, control->getValue() / 2.0f);  // the host value of the index
    } else if (tag >= layout::kLfeButtonTag && tag <= layout::kRfProtectionButtonTag) {
        // From the LFE button on, tags lie 4 above their parameters, one more than for the menus
        // before.
        m_pEffect->setParameter(int32_t(tag - 4), control->getValue());
    } else if (tag >= layout::kHoursFieldTag && tag <= layout::kFramesFieldTag) {
        *timeCodePart(int(tag)) =
            int16_t(hyxToInt32(double(m_pTimeCodeField[tag - layout::kHoursFieldTag]->getValueMapped()) + 0.5));
        // The edited part is stored first, because GetTimeCode builds the new time from all four
        // parts.
        m_pEffect->setParameter(kTimeStamp, GetTimeCode());
    } else if (tag >= layout::kHoursRockerTag && tag <= layout::kFramesRockerTag) {
        // The rocker's tag is moved into the fields' range so that both controls edit the same
        // part. The rocker's value is subtracted: -1 raises the part by one and 1 lowers it. A
        // step can pass the end of the range, 59 to 60 for example, before GetTimeCode works on
        // the label.
        int16_t* part = timeCodePart(int(tag - (layout::kHoursRockerTag - layout::kHoursFieldTag)));
        *part = int16_t(hyxToInt32(double(*part) - double(control->getValue())));
        m_pEffect->setParameter(kTimeStamp, GetTimeCode());
    }
    // Redraws the control at once when a drawing context was supplied.
    if (context != nullptr) control->update(context);
}

// The result points into this object, so the caller can write the part directly. Any tag other
// than hours, minutes or seconds gives the frames, so the caller has to pass a field tag.
int16_t* OssraDigitalHyxEditor::timeCodePart(int fieldTag) {
    switch (fieldTag) {
        case layout::kHoursFieldTag: return &m_tcHours;
        case layout::kMinutesFieldTag: return &m_tcMinutes;
        case layout::kSecondsFieldTag: return &m_tcSeconds;
        default: return &m_tcFrames;
    }
}

// Labels within a second count from 0, so 30 labels end at 29.
float OssraDigitalHyxEditor::timeCodeRangeEnd() const { return float(m_pTimeCodeRate.load()->labelsPerSecond - 1); }

// Copies the parts to the fields in the fields' own order: hours, minutes, seconds, frames. It can
// run with the window closed, when the fields are null.
void OssraDigitalHyxEditor::showTimeCode() {
    const int16_t parts[] = {m_tcHours, m_tcMinutes, m_tcSeconds, m_tcFrames};
    for (int i = 0; i < 4; ++i) {
        if (m_pTimeCodeField[i] == nullptr) continue;
        m_pTimeCodeField[i]->setValueMapped(parts[i]);
        m_pTimeCodeField[i]->setDirty(true);
    }
}

// The range is tested before narrowing, so a wide code cannot turn into a valid one by losing its
// upper bits. An unknown code keeps the rate already set.
void OssraDigitalHyxEditor::SetSMPTE_FrameRate(long code) {
    if (code < INT32_MIN || code > INT32_MAX) return;
    if (const TimeCodeRate* rate = timeCodeRateOf(int32_t(code))) m_pTimeCodeRate = rate;
}

// Fills the four parts from seconds at the current rate, without touching the fields; callers that
// want them updated call showTimeCode next.
void OssraDigitalHyxEditor::SetTimeCode(float seconds) {
    const TimeCodeLabel label = labelOfSeconds(*m_pTimeCodeRate.load(), seconds);
    m_tcHours = int16_t(label.hours);
    m_tcMinutes = int16_t(label.minutes);
    m_tcSeconds = int16_t(label.seconds);
    m_tcFrames = int16_t(label.frames);
}

// More than a getter: after the conversion to seconds, the label is copied back into the parts and
// shown, so the fields display the same label that the returned seconds were computed with.
float OssraDigitalHyxEditor::GetTimeCode() {
    TimeCodeLabel label{m_tcHours, m_tcMinutes, m_tcSeconds, m_tcFrames};
    const float seconds = secondsOfLabel(*m_pTimeCodeRate.load(), label);
    m_tcHours = int16_t(label.hours);
    m_tcMinutes = int16_t(label.minutes);
    m_tcSeconds = int16_t(label.seconds);
    m_tcFrames = int16_t(label.frames);
    showTimeCode();
    return seconds;
}

}  // namespace ossra_encoder
