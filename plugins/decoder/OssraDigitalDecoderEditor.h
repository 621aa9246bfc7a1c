// The decoder plug-in's editor: the LFE button and four option menus for the decoder's five parameters, with
// an about box, laid out as OssraDigitalDecoderEditorLayout.h says. The plug-in's NewEditor makes it; the
// plug-in itself never calls NewEditor, so at run time the decoder shows no editor.
//
// Sequence: NewEditor (it becomes the effect's editor) -> the host: open (frame, controls, every parameter
// shown) -> idle / setParameter / valueChanged -> close -> open again or destruction with the effect.
// An output mode with three or more front channels offers the LFE button and turns LFE on; the stream's own
// mode, 1/0 and 2/0 show the button as not available and turn LFE off.
//
// Values: the decoder's parameters are none of them host-visible, so every value here is native (the LFE flag,
// the menus' entry indexes). Editor (main) thread; setParameter from another thread waits for the next idle.
#pragma once

#include "pluginlib/CEditorBasis.h"

class COnOffButton;
class COptionMenu;

namespace ossra_decoder {

class OssraDigitalDecoderEditor : public CEditorBasis {
public:
    static constexpr int kStringBytes = 256;  // each entry of the string tables, with its terminator
    static constexpr int kOutputModes = 8;
    static constexpr int kMenuModes = 4;  // karaoke, compression and dual-mono modes

    OssraDigitalDecoderEditor(AudioEffectX* effect, COpcodesBasis* opcodes);
    ~OssraDigitalDecoderEditor() override;

    int32_t open(void* window) override;
    void setParameter(int32_t index, float value) override;
    void valueChanged(CDrawContext* context, CControl* control) override;

    // An option menu with this editor as listener, style 1024, font 6 and the `count` texts at their indexes,
    // attached to the frame.
    void AddOptionMenue(COptionMenu** out, int tag, int count, CRect rect, char (*strings)[kStringBytes], int bitmapId);

    COnOffButton* lfeButton() const { return m_pLfeButton; }
    COptionMenu* menu(int tag) const;

private:
    char m_outputModeStrings[kOutputModes][kStringBytes];
    char m_karaokeModeStrings[kMenuModes][kStringBytes];
    char m_compressionModeStrings[kMenuModes][kStringBytes];
    char m_dualMonoModeStrings[kMenuModes][kStringBytes];
    COnOffButton* m_pLfeButton = nullptr;
    COptionMenu* m_pOutputModeMenu = nullptr;
    COptionMenu* m_pKaraokeModeMenu = nullptr;
    COptionMenu* m_pCompressionModeMenu = nullptr;
    COptionMenu* m_pDualMonoModeMenu = nullptr;
};

}  // namespace ossra_decoder
