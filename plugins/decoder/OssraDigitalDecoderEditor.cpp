/*
 * Builds the decoder's controls when the window opens and carries values both ways between them
 * and the parameters. A user's change arrives in valueChanged, which hands the value to the
 * effect; a parameter change arrives in setParameter, which moves the matching control. Both
 * directions rely on a control's tag being its parameter's index plus one. The constructor fills
 * the menu texts and takes the window size from the background picture, so both are ready before
 * open uses them.
 */
#include "plugins/decoder/OssraDigitalDecoderEditor.h"

#include <cstring>

#include "hyx/AudioEffectX.h"
#include "hyx/CFrame.h"
#include "hyx/COnOffButton.h"
#include "hyx/COptionMenu.h"
#include "pluginlib/COpcodesBasis.h"
#include "plugins/decoder/OssraDigitalDecoderEditorLayout.h"
#include "plugins/decoder/OssraDigitalDecoderOpcodes.h"

namespace ossra_decoder {

namespace layout = OssraDigitalDecoderEditorLayout;

namespace {

// The position of a text is the parameter value it stands for, so reordering entries changes what
// stored programs select.
constexpr const char* kOutputModeTexts[] = {"Use AC3 - stream's setting",
                                            "1/0 (C)",
                                            "2/0 (L,R)",
                                            "3/0 (L,C,R)",
                                            "2/1 (L,R,S)",
                                            "3/1 (L,C,R,S)",
                                            "2/2 (L,R,Ls,Rs)",
                                            "3/2 (L,C,R,Ls,Rs)"};
constexpr const char* kKaraokeModeTexts[] = {"No vocal", "Left vocal", "Right vocal", "Both vocal"};
constexpr const char* kCompressionModeTexts[] = {"Custom mode, no digital dialog normalisation",
                                                 "Custom mode, digital dialog normalisation", "Line out mode",
                                                 "RF mode"};
constexpr const char* kDualMonoModeTexts[] = {"Stereo", "Left mono", "Right mono",
                                              "Mix channel left and right to mono"};

// The first output mode with three front channels.
constexpr int kFirstModeWithLfe = 3;
constexpr CFont kMenuFont = 6;

// N is deduced from both arguments, so a table and a text list of different lengths do not
// compile. Clearing the entry and copying at most 255 characters leaves a terminator in the 256th
// byte even when a text is cut.
template <size_t N>
void fill(char (&table)[N][OssraDigitalDecoderEditor::kStringBytes], const char* const (&texts)[N]) {
    for (size_t i = 0; i < N; ++i) {
        std::memset(table[i], 0, sizeof(table[i]));
        std::strncpy(table[i], texts[i], sizeof(table[i]) - 1);
    }
}

CRect toRect(const PluginLib::LayoutRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

}  // namespace

OssraDigitalDecoderEditor::OssraDigitalDecoderEditor(AudioEffectX* effect, COpcodesBasis* opcodes)
    : CEditorBasis(effect, opcodes, nullptr) {
    fill(m_outputModeStrings, kOutputModeTexts);
    fill(m_karaokeModeStrings, kKaraokeModeTexts);
    fill(m_compressionModeStrings, kCompressionModeTexts);
    fill(m_dualMonoModeStrings, kDualMonoModeTexts);
    // The pictures have to be loaded before the background's height and width can be asked for
    // below.
    m_bitmaps.initialize(layout::kFirstBitmap, layout::kBitmapCount, layout::kBackgroundBitmap);
    m_rect.top = 0;
    m_rect.left = 0;
    m_rect.bottom = int16_t(m_bitmaps.getHeight(layout::kBackgroundBitmap));
    m_rect.right = int16_t(m_bitmaps.getWidth(layout::kBackgroundBitmap));
}

OssraDigitalDecoderEditor::~OssraDigitalDecoderEditor() = default;

// Gives null for the LFE button's tag and any other tag without a menu, and also before open has
// made the menus; both callers test for it.
COptionMenu* OssraDigitalDecoderEditor::menu(int tag) const {
    switch (tag) {
        case layout::kOutputModeMenuTag: return m_pOutputModeMenu;
        case layout::kKaraokeModeMenuTag: return m_pKaraokeModeMenu;
        case layout::kCompressionModeMenuTag: return m_pCompressionModeMenu;
        case layout::kDualMonoModeMenuTag: return m_pDualMonoModeMenu;
        default: return nullptr;
    }
}

int32_t OssraDigitalDecoderEditor::open(void* window) {
    AEffGUIEditor::open(window);
    CRect size(0, 0, m_rect.right, m_rect.bottom);
    m_pFrame = new CFrame(size, window, this);
    m_pFrame->setBackground(m_bitmaps.getBitmap(layout::kBackgroundBitmap));

    addAboutBox(toRect(layout::kAboutBoxRect), layout::kAboutBoxBitmap, toRect(layout::kAboutVersionRect),
                toRect(layout::kAboutCopyrightRect), kBlackCColor, kLeftAlign);
    addOnOffButton(&m_pLfeButton, CPoint(layout::kLfeButtonPoint.x, layout::kLfeButtonPoint.y), layout::kLfeButtonTag,
                   layout::kLfeButtonBitmap);
    AddOptionMenue(&m_pOutputModeMenu, layout::kOutputModeMenuTag, kOutputModes, toRect(layout::kOutputModeMenuRect),
                   m_outputModeStrings, layout::kMenuBitmap);
    AddOptionMenue(&m_pKaraokeModeMenu, layout::kKaraokeModeMenuTag, kMenuModes, toRect(layout::kKaraokeModeMenuRect),
                   m_karaokeModeStrings, layout::kMenuBitmap);
    AddOptionMenue(&m_pCompressionModeMenu, layout::kCompressionModeMenuTag, kMenuModes,
                   toRect(layout::kCompressionModeMenuRect), m_compressionModeStrings, layout::kMenuBitmap);
    AddOptionMenue(&m_pDualMonoModeMenu, layout::kDualMonoModeMenuTag, kMenuModes,
                   toRect(layout::kDualMonoModeMenuRect), m_dualMonoModeStrings, layout::kMenuBitmap);

    // Set before the loop because setParameter returns at once while the editor is not open. The
    // loop runs in index order, so the output mode (1) follows the LFE flag (0) and has the last
    // word on the button's state.
    m_bOpened = true;
    if (m_pOpcodes != nullptr)
        for (int32_t i = 0; i < kParameterCount; ++i) setParameter(i, m_pOpcodes->showParamValue(i));
    postUpdate();
    return m_pFrame != nullptr ? 1 : 0;
}

void OssraDigitalDecoderEditor::AddOptionMenue(COptionMenu** out, int tag, int count, CRect rect,
                                               char (*strings)[kStringBytes], int bitmapId) {
    auto* menu = new COptionMenu(rect, this, tag, m_bitmaps.getBitmap(bitmapId), nullptr, 1024);
    menu->setFont(kMenuFont);
    // The loop index serves as the entry's index, which keeps menu position and parameter value
    // equal.
    for (int i = 0; i < count; ++i) menu->addEntry(strings[i], i);
    if (m_pFrame != nullptr) m_pFrame->addView(menu);
    *out = menu;
}

void OssraDigitalDecoderEditor::setParameter(int32_t index, float value) {
    if (!m_bOpened || m_pOpcodes == nullptr) return;
    // Controls are touched on the editor thread only; from elsewhere the value is just handed to
    // the base class.
    if (!onEditorThread()) {
        CEditorBasis::setParameter(index, value);  // kept for the next idle, which calls back here
        return;
    }
    switch (index) {
        case kLfeOutput:
            if (m_pLfeButton) m_pLfeButton->setValue(value);
            break;
        case kOutputMode: {
            if (m_pOutputModeMenu) m_pOutputModeMenu->setCurrent(long(value), true);
            // Modes 3 to 7 give true, 0 to 2 false. Mode 5, for example, shows the normal picture,
            // lets the mouse act on the button and sets it to 1; mode 2 shows the unavailable
            // picture, blocks the mouse and sets it to 0.
            const bool lfe = int(value) >= kFirstModeWithLfe;
            if (m_pLfeButton) {
                m_pLfeButton->setBackground(
                    m_bitmaps.getBitmap(lfe ? layout::kLfeButtonBitmap : layout::kLfeButtonUnavailableBitmap));
                m_pLfeButton->setMouseEnabled(lfe);
                // The button shows what its parameter becomes.
                m_pLfeButton->setValue(lfe ? 1.0f : 0.0f);
                m_pLfeButton->setDirty(true);
            }
            // Written straight into the table, not through the effect, so the stored LFE value
            // agrees with the button. This happens on every output-mode update, including the one
            // open makes.
            m_pOpcodes->setParamValue(kLfeOutput, lfe ? 1.0f : 0.0f);
            break;
        }
        case kKaraokeMode:
        case kCompressionMode:
        case kDualMonoMode:
            // Index plus one is the tag: the karaoke mode, parameter 2, has the menu with tag 3.
            if (COptionMenu* m = menu(index + 1)) m->setCurrent(long(value), true);
            break;
        default: break;
    }
    postUpdate();
}

void OssraDigitalDecoderEditor::valueChanged(CDrawContext* context, CControl* control) {
    if (control == nullptr || m_pEffect == nullptr) return;
    const long tag = control->getTag();
    if (tag == layout::kLfeButtonTag) {
        m_pEffect->setParameter(kLfeOutput, control->getValue());
    } else if (COptionMenu* m = menu(int(tag))) {
        // The reverse of the step in setParameter: tag 5 gives parameter 4, the dual-mono mode.
        // The value sent is the chosen entry's index, not scaled to 0..1.
        m_pEffect->setParameter(int32_t(tag - 1), float(m->getCurrent(nullptr, true)));
    }
    // The control is redrawn here only when the caller supplies a drawing context.
    if (context != nullptr) control->update(context);
}

}  // namespace ossra_decoder
