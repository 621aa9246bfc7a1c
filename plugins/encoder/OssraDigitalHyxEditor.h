// The encoder plug-in's editor: option menus and on/off buttons for the 23 encoder parameters, the sample-rate
// display, three pages chosen by three page buttons (downmix and production information; filters and dynamic
// range; the time-code origin with four number fields and their rockers) and the about box, laid out as
// OssraDigitalHyxEditorLayout.h says. Built in code on the framework's editor base: no description is read.
//
// Sequence: the plug-in's NewEditor (it becomes the effect's editor) -> the host: open (frame, pages, controls,
// every parameter shown, page 3 first when time-stamp headers are on) -> idle / setParameter / valueChanged ->
// close (pages and controls deleted; string tables kept) -> open again or destruction with the effect.
//
// The editor keeps the controls to the coding mode: it greys out what the mode does not carry and keeps the
// data rate at or above the lowest rate the mode's channels allow. Those corrections go into the parameter
// table directly (marked modified, so the algorithm takes them) without telling the host. After 'AC3i' (the
// output goes into a WAVE file) every open and every change of "ByteOrder" forces "Intel-Byte-Order".
//
// Values: "ByteOrder" is host-visible (host value = index / 2 at the effect's setParameter); every other value
// is native: the menus' entry indexes, 0 or 1 for the buttons, seconds for "TimeStamp". Editor (main) thread;
// setParameter and setSampleRate from another thread wait for the next idle.
#pragma once

#include <atomic>
#include <cstdint>

#include "pluginlib/CEditorBasis.h"
#include "plugins/encoder/TimeCode.h"

class CNumberEdit;
class COnOffButton;
class COptionMenu;
class CParamDisplay;
class CRockerSwitch;
class CViewContainer;

namespace ossra_encoder {

class OssraDigitalHyxEditor : public CEditorBasis {
public:
    static constexpr int kStringBytes = 100;  // each entry of the string tables, with its terminator
    static constexpr int kCodingModes = 7;
    static constexpr int kDataRates = 16;
    static constexpr int kDialogLevels = 31;
    static constexpr int kByteOrders = 3;
    static constexpr int kBitStreamModes = 8;
    static constexpr int kCentreMixLevels = 3;
    static constexpr int kSurroundMixLevels = 3;
    static constexpr int kSurroundModes = 3;
    static constexpr int kMixingLevels = 32;
    static constexpr int kRoomTypes = 3;
    static constexpr int kCompressions = 6;
    static constexpr int kPages = 3;
    static constexpr int kTagCount = 34;  // tags 0 to 33

    // Font colours of enabled and disabled menus and number fields.
    static constexpr CColor kActivated{255, 255, 255, 0};
    static constexpr CColor kDeactivated{70, 141, 164, 0};

    using StringTable = char[][kStringBytes];

    OssraDigitalHyxEditor(AudioEffectX* effect, COpcodesBasis* opcodes);
    ~OssraDigitalHyxEditor() override;

    int32_t open(void* window) override;
    // Pages not on the frame are deleted here; the frame takes the one shown and every other control.
    void close() override;
    void idle() override;
    void setParameter(int32_t index, float value) override;
    void valueChanged(CDrawContext* context, CControl* control) override;
    void setSampleRate(float rate) override;
    // Tag 0 (the sample-rate display): "44.1 kHz", "48 kHz", "32 kHz"; any other tag "%.1f".
    void stringConvert(float value, char* text, int tag) override;
    // An on/off button of one state's height of its two-state picture, not attached to any view.
    void addOnOffButton(COnOffButton** out, int x, int y, int tag, int bitmapId) override;
    void addOnOffButton(COnOffButton** out, CPoint where, int tag, int bitmapId) override;

    void InitStrings();
    // Keeps the data-rate menu, LFE and the mode-dependent controls to coding-mode index 0 to 6 (others: nothing).
    void switchControls(int modeIndex);
    // 'AC3i': from now on "ByteOrder" stays at "Intel-Byte-Order" and its menu takes no clicks.
    void setIntel();

    // Time code of the time-code page: the host's rate code (0 to 5; others change nothing), the label of an
    // origin in seconds, and the origin of the label the fields hold (clamped to a label that exists, which
    // the fields are given back).
    void SetSMPTE_FrameRate(long code);
    void SetTimeCode(float seconds);
    float GetTimeCode();

    // The control of `tag` (the sample-rate display for tag 0); null while closed.
    CControl* control(int tag) const;
    CViewContainer* page(int page) const { return page >= 1 && page <= kPages ? m_pPage[page - 1] : nullptr; }
    // The page on the frame: 1 to 3, 0 while closed.
    int shownPage() const;
    TimeCodeLabel timeCode() const { return {m_tcHours, m_tcMinutes, m_tcSeconds, m_tcFrames}; }
    const char* dataRateString(int index) const { return m_dataRateStrings[index]; }

protected:
    void AddOptionMenue(COptionMenu** out, int tag, int count, CRect rect, StringTable strings, int bitmapId);
    void AddEditDisplay(CNumberEdit** out, int tag, CRect rect, int bitmapId);
    void AddRockerSwitch(CRockerSwitch** out, CControlListener* listener, int tag, CPoint where, int bitmapId);
    void AddViewContainer(CViewContainer** out, CRect rect, int bitmapId);

private:
    void showPage(int page);
    // Disabled: the deactivated font colour and no clicks.
    void enable(CParamDisplay* control, bool on);
    // The time-code page's fields and rockers, on or off with the time-stamp headers.
    void enableTimeCode(bool on);
    // The LFE low-pass button after a change of LFE.
    void followLfe(bool lfe);
    // An on/off button available (1016) or not (1017, parameter := 0), and its parameter := 1 when it is on.
    void offer(COnOffButton* button, int32_t parameter, bool available);
    void showTimeCode();
    int16_t* timeCodePart(int tag);
    float timeCodeRangeEnd() const;

    std::atomic<float> m_fSampleRate{0.0f};
    std::atomic<bool> m_bSampleRatePending{false};  // a rate from another thread, for the next idle
    std::atomic<int32_t> m_bIntel{0};

    char m_codingModeStrings[kCodingModes][kStringBytes];
    char m_dataRateStrings[kDataRates][kStringBytes];
    char m_dialogNormStrings[kDialogLevels][kStringBytes];
    char m_byteOrderStrings[kByteOrders][kStringBytes];
    char m_bitStreamModeStrings[kBitStreamModes][kStringBytes];
    char m_centreMixStrings[kCentreMixLevels][kStringBytes];
    char m_surroundMixStrings[kSurroundMixLevels][kStringBytes];
    char m_surroundModeStrings[kSurroundModes][kStringBytes];
    char m_mixingLevelStrings[kMixingLevels][kStringBytes];
    char m_roomTypeStrings[kRoomTypes][kStringBytes];
    char m_compressionStrings[kCompressions][kStringBytes];

    CViewContainer* m_pPage[kPages] = {};
    COnOffButton* m_pPageButton[kPages] = {};
    COptionMenu* m_pCodingModeMenu = nullptr;
    CParamDisplay* m_pSampleRateDisplay = nullptr;
    COptionMenu* m_pDataRateMenu = nullptr;
    COptionMenu* m_pBitStreamModeMenu = nullptr;
    COptionMenu* m_pDialogNormMenu = nullptr;
    COptionMenu* m_pByteOrderMenu = nullptr;
    COnOffButton* m_pLfeButton = nullptr;
    COptionMenu* m_pCentreMixMenu = nullptr;
    COptionMenu* m_pSurroundMixMenu = nullptr;
    COptionMenu* m_pSurroundModeMenu = nullptr;
    COnOffButton* m_pProductionInfoButton = nullptr;
    COnOffButton* m_pCopyrightButton = nullptr;
    COnOffButton* m_pOriginalBitStreamButton = nullptr;
    COptionMenu* m_pMixingLevelMenu = nullptr;
    COptionMenu* m_pRoomTypeMenu = nullptr;
    COptionMenu* m_pCompressionMenu = nullptr;
    COnOffButton* m_pFilterButton[7] = {};     // tags 19 to 25
    CNumberEdit* m_pTimeCodeField[4] = {};     // tags 26 to 29
    CRockerSwitch* m_pTimeCodeRocker[4] = {};  // tags 30 to 33

    int16_t m_tcHours = 0, m_tcMinutes = 0, m_tcSeconds = 0, m_tcFrames = 0;
    std::atomic<const TimeCodeRate*> m_pTimeCodeRate{&defaultTimeCodeRate()};  // 30 frames per second at first
};

}  // namespace ossra_encoder
