// The encoder's editor, made by the plug-in's initialize and opened in the test host over the bundle's own
// pictures, driven by clicks and pop-up choices as a person drives it: every control changes its parameter,
// the coding mode keeps the data rate and the other controls to what the mode carries, the time-code page,
// the sample-rate display, the 'AC3i' latch, changes from outside shown at the next idle, and closing on each
// page (the sanitizers watch the pages that are not on the frame).
#include "plugins/encoder/OssraDigitalHyxEditor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "hyx/BundleLocation.h"
#include "hyx/CBitmap.h"
#include "hyx/COnOffButton.h"
#include "hyx/COptionMenu.h"
#include "hyx/CParamDisplay.h"
#include "hyx/CViewContainer.h"
#include "platform/bundle.h"
#include "platform/menu.h"
#include "pluginlib/CAboutBox.h"
#include "pluginlib/CNumberEdit.h"
#include "plugins/encoder/OssraDigitalHyxEditorLayout.h"
#include "plugins/encoder/OssraDigitalHyxOpcodes.h"
#include "plugins/encoder/OssraDigitalHyxPlugIn.h"
#include "tests/support/gui_host.h"
#include "tests/support/plugin_editor_fixture.h"

namespace {

using namespace ossra_encoder;
namespace layout = OssraDigitalHyxEditorLayout;
using Values = std::array<float, kParameterCount>;

class Encoder : public OssraDigitalHyxPlugIn {
public:
    using OssraDigitalHyxPlugIn::OssraDigitalHyxPlugIn;
    AEffEditor* editor() const { return m_pEditor; }
};

const PluginLib::LayoutControl& controlOf(int tag) {
    for (const auto& c : layout::kControls)
        if (c.tag == tag && c.kind != PluginLib::LayoutKind::kAboutBox && c.kind != PluginLib::LayoutKind::kPage)
            return c;
    throw std::logic_error("no control of tag " + std::to_string(tag));
}

class EncoderEditor : public ossra::test::PluginEditorFixture<Encoder> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(makePlugIn(ENCODER_BUNDLE));
        editor = dynamic_cast<OssraDigitalHyxEditor*>(effect->editor());
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(effect->getAeffect()->flags & kHyxFlagHasEditor);
    }
    Values values() {
        Values v{};
        for (int32_t i = 0; i < kParameterCount; ++i) v[size_t(i)] = parameter(i);
        return v;
    }
    // The middle of a control, in the frame's coordinates (`dx` from its left edge, `dy` from its top when
    // given).
    plat::Point at(int tag, int dx = -1, int dy = -1) {
        const PluginLib::LayoutControl& c = controlOf(tag);
        plat::Point p{dx < 0 ? (c.rect.left + c.rect.right) / 2 : c.rect.left + dx,
                      dy < 0 ? (c.rect.top + c.rect.bottom) / 2 : c.rect.top + dy};
        if (c.view != layout::kMainView) p = {p.h + layout::kPageRect.left, p.v + layout::kPageRect.top};
        return p;
    }
    void click(int tag, int dx = -1, int dy = -1) {
        host->click(at(tag, dx, dy));
        host->idle();
    }
    // Chooses entry `index` of the menu of `tag` through a click and the pop-up.
    void choose(int tag, int index) {
        plat::setMenuScript({{0, index + 1}});
        click(tag, 10);
    }
    void showPage(int page) { click(layout::kPageButton1Tag + page - 1); }

    COptionMenu* menu(int tag) const { return dynamic_cast<COptionMenu*>(editor->control(tag)); }
    COnOffButton* button(int tag) const { return dynamic_cast<COnOffButton*>(editor->control(tag)); }
    CNumberEdit* field(int tag) const { return dynamic_cast<CNumberEdit*>(editor->control(tag)); }
    long picture(int tag) const { return editor->control(tag)->getBackground()->getResourceId(); }
    bool enabled(int tag) const {
        auto* display = dynamic_cast<CParamDisplay*>(editor->control(tag));
        const bool on = display->getFontColor() == OssraDigitalHyxEditor::kActivated;
        EXPECT_EQ(display->getMouseEnabled(), on) << "tag " << tag << ": its colour and its clicks disagree";
        return on;
    }
    std::string shown(int tag) const {
        char text[256] = {};
        menu(tag)->getCurrent(text);
        return text;
    }
    std::string display(float value) {
        char text[CEditorBasis::kConvertBytes] = {};
        editor->stringConvert(value, text, layout::kSampleRateDisplayTag);
        return text;
    }
    std::array<int, 4> timeCodeFields() {
        std::array<int, 4> parts{};
        for (int i = 0; i < 4; ++i) parts[size_t(i)] = int(field(layout::kHoursFieldTag + i)->getValueMapped());
        return parts;
    }

    OssraDigitalHyxEditor* editor = nullptr;  // owned by the effect
};

TEST_F(EncoderEditor, OpensWithTheDefaultsOnThePageOfTheMetadata) {
    void* bank = nullptr;
    const int32_t size = effect->getChunk(&bank, false);
    const std::vector<uint8_t> before(static_cast<uint8_t*>(bank), static_cast<uint8_t*>(bank) + size);
    open();
    EXPECT_EQ(host->editorRect().right, layout::kBackgroundSize.width);
    EXPECT_EQ(host->editorRect().bottom, layout::kBackgroundSize.height);
    EXPECT_EQ(editor->shownPage(), 1);
    EXPECT_EQ(button(layout::kPageButton1Tag)->getValue(), 1.0f);
    EXPECT_EQ(button(layout::kPageButton3Tag)->getValue(), 0.0f);
    EXPECT_EQ(shown(layout::kCodingModeMenuTag), "3/2 (L,C,R,Ls,Rs)");
    EXPECT_EQ(shown(layout::kDataRateMenuTag), "  448 kbps");
    EXPECT_EQ(shown(layout::kDialogNormMenuTag), " -27 dB");
    EXPECT_EQ(shown(layout::kByteOrderMenuTag), "Motorola-Byte-Order");
    EXPECT_EQ(shown(layout::kMixingLevelMenuTag), "105 dB");
    EXPECT_EQ(shown(layout::kRoomTypeMenuTag), "Small room, flat monitor");
    EXPECT_EQ(shown(layout::kCompressionMenuTag), "Film standard");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(std::string(editor->dataRateString(i), 2), "-G") << i;
    EXPECT_EQ(std::string(editor->dataRateString(8), 2), "  ");
    EXPECT_EQ(picture(layout::kLfeButtonTag), layout::kLfeButtonBitmap);
    EXPECT_EQ(button(layout::kLfeButtonTag)->getValue(), 1.0f);
    EXPECT_FALSE(enabled(layout::kSurroundModeMenuTag));
    EXPECT_TRUE(enabled(layout::kCentreMixMenuTag));
    for (int tag = layout::kHoursFieldTag; tag <= layout::kFramesFieldTag; ++tag) EXPECT_FALSE(enabled(tag));
    // Before any sample rate the display shows 0 kHz.
    EXPECT_EQ(display(editor->control(layout::kSampleRateDisplayTag)->getValue()), "0 kHz");
    host->snapshot("encoder_editor_opened");
    host->close();
    // Opening and closing changed nothing of the bank.
    effect->getChunk(&bank, false);
    EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(bank), static_cast<uint8_t*>(bank) + size), before);
}

TEST_F(EncoderEditor, EveryControlChangesItsParameterAndOnlyIt) {
    open();
    const struct {
        int tag;
        int page;
        int entry;  // the menu entry chosen; -1: a click on the button
        int32_t parameter;
        float value;
        int32_t alsoParameter = -1;  // a parameter the change carries with it
        float alsoValue = 0;
    } rows[] = {
        {layout::kDataRateMenuTag, 1, 13, kDataRate, 13},
        {layout::kBitStreamModeMenuTag, 1, 4, kBitStreamMode, 4},
        {layout::kDialogNormMenuTag, 1, 10, kDialogNormalisation, 10},
        {layout::kByteOrderMenuTag, 1, 1, kByteOrder, 1},
        {layout::kCentreMixMenuTag, 1, 2, kCenterMixLevel, 2},
        {layout::kSurroundMixMenuTag, 1, 1, kSurroundDownmixLevel, 1},
        {layout::kCopyrightButtonTag, 1, -1, kCopyrightBit, 0},
        {layout::kOriginalBitStreamButtonTag, 1, -1, kOriginalBitStream, 0},
        {layout::kMixingLevelMenuTag, 1, 31, kMixingLevel, 31},
        {layout::kRoomTypeMenuTag, 1, 0, kRoomType, 0},
        {layout::kProductionInfoButtonTag, 1, -1, kAudioProductionInfo, 0},
        {layout::kCompressionMenuTag, 2, 5, kCompressionPreset, 5},
        {layout::kDeemphasisButtonTag, 2, -1, kDeemphasis, 1},
        {layout::kDcHighPassButtonTag, 2, -1, kDcHighPass, 0},
        {layout::kBandwidthLowPassButtonTag, 2, -1, kBandwidthLowPass, 0},
        {layout::kLfeLowPassButtonTag, 2, -1, kLfeLowPass, 0},
        {layout::kPhaseShiftButtonTag, 2, -1, kPhaseShift90, 0},
        {layout::kAttenuationButtonTag, 2, -1, kSurroundAttenuation3dB, 1},
        {layout::kRfProtectionButtonTag, 2, -1, kRfOvermodulationProtection, 0},
        // LFE off takes the LFE low-pass filter with it.
        {layout::kLfeButtonTag, 2, -1, kLfeEnable, 0, kLfeLowPass, 0},
        {layout::kCodingModeMenuTag, 2, 5, kAudioCodingMode, 5},  // 2/2 keeps every other value of 3/2
        // The surround mode only in 2/0, which the row before chose.
        {layout::kSurroundModeMenuTag, 1, 2, kSurroundMode, 2},
    };
    for (const auto& row : rows) {
        if (row.tag == layout::kSurroundModeMenuTag) effect->setParameter(kAudioCodingMode, 1);
        if (editor->shownPage() != row.page) showPage(row.page);
        Values expected = values();
        if (row.entry >= 0)
            choose(row.tag, row.entry);
        else
            click(row.tag);
        expected[size_t(row.parameter)] = row.value;
        if (row.alsoParameter >= 0) expected[size_t(row.alsoParameter)] = row.alsoValue;
        const Values now = values();
        for (int32_t i = 0; i < kParameterCount; ++i)
            EXPECT_EQ(now[size_t(i)], expected[size_t(i)]) << "tag " << row.tag << ", parameter " << i;
    }
    host->snapshot("encoder_editor_every_control_changed");
}

TEST_F(EncoderEditor, EachCodingModeKeepsTheRateAndControlsToWhatItCarries) {
    open();
    showPage(2);
    const struct {
        const char* mode;
        int floor;  // lowest data-rate entry; 0: every rate
        bool lfe, centre, surround, surroundMode;
    } modes[] = {
        {"1/0 (C)", 0, false, false, false, false},        {"2/0 (L,R)", 3, false, false, false, true},
        {"3/0 (L,C,R)", 5, true, true, false, false},      {"2/1 (L,R,S)", 5, true, false, true, false},
        {"3/1 (L,C,R,S)", 7, true, true, true, false},     {"2/2 (L,R,Ls,Rs)", 7, true, false, true, false},
        {"3/2 (L,C,R,Ls,Rs)", 8, true, true, true, false},
    };
    for (int m = 0; m < 7; ++m) {
        const auto& mode = modes[m];
        SCOPED_TRACE(mode.mode);
        // From the lowest rate, with LFE, its low-pass, the 90-degree shift and the attenuation on.
        for (int32_t p : {kLfeEnable, kLfeLowPass, kPhaseShift90, kSurroundAttenuation3dB}) effect->setParameter(p, 1);
        effect->setParameter(kDataRate, 0);
        choose(layout::kCodingModeMenuTag, m);
        EXPECT_EQ(parameter(kAudioCodingMode), float(m));
        EXPECT_EQ(shown(layout::kCodingModeMenuTag), mode.mode);
        EXPECT_EQ(parameter(kDataRate), float(mode.floor));
        EXPECT_EQ(menu(layout::kDataRateMenuTag)->getCurrent(), mode.floor);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(std::string(editor->dataRateString(i), 2), i < mode.floor ? "-G" : "  ") << "rate entry " << i;
        // A disabled rate cannot be chosen.
        if (mode.floor > 0) {
            choose(layout::kDataRateMenuTag, mode.floor - 1);
            EXPECT_EQ(parameter(kDataRate), float(mode.floor));
        }
        EXPECT_EQ(picture(layout::kLfeButtonTag),
                  mode.lfe ? layout::kLfeButtonBitmap : layout::kLfeButtonUnavailableBitmap);
        EXPECT_EQ(button(layout::kLfeButtonTag)->getMouseEnabled(), mode.lfe);
        EXPECT_EQ(parameter(kLfeEnable), mode.lfe ? 1.0f : 0.0f);
        EXPECT_EQ(button(layout::kLfeButtonTag)->getValue(), 1.0f);  // the button keeps what the person set
        EXPECT_EQ(picture(layout::kLfeLowPassButtonTag),
                  mode.lfe ? layout::kOnOffButtonBitmap : layout::kOnOffButtonUnavailableBitmap);
        EXPECT_EQ(parameter(kLfeLowPass), mode.lfe ? 1.0f : 0.0f);
        EXPECT_EQ(enabled(layout::kCentreMixMenuTag), mode.centre);
        EXPECT_EQ(enabled(layout::kSurroundMixMenuTag), mode.surround);
        EXPECT_EQ(enabled(layout::kSurroundModeMenuTag), mode.surroundMode);
        for (int tag : {layout::kPhaseShiftButtonTag, layout::kAttenuationButtonTag}) {
            EXPECT_EQ(picture(tag), mode.surround ? layout::kOnOffButtonBitmap : layout::kOnOffButtonUnavailableBitmap);
            EXPECT_EQ(button(tag)->getMouseEnabled(), mode.surround);
        }
        EXPECT_EQ(parameter(kPhaseShift90), mode.surround ? 1.0f : 0.0f);
        EXPECT_EQ(parameter(kSurroundAttenuation3dB), mode.surround ? 1.0f : 0.0f);
        if (m == 1) host->snapshot("encoder_editor_2_0_processing");
    }
}

TEST_F(EncoderEditor, ARateBelowTheFloorRisesWithoutLosingAPendingChange) {
    open();
    // A change the algorithm has not read yet keeps its mark through the coding mode's check.
    effect->getOpcodes()->getParamValue(kDataRate);  // read: mark cleared
    effect->setParameter(kDataRate, 10);             // 384 kbit/s, marked again
    choose(layout::kCodingModeMenuTag, 1);
    EXPECT_TRUE(effect->getOpcodes()->isParamModified(kDataRate));
    EXPECT_EQ(parameter(kDataRate), 10.0f);
    // Values beyond the menus' entries show the entry the algorithm codes, rounded as it rounds.
    effect->setParameter(kDataRate, 17);
    EXPECT_EQ(shown(layout::kDataRateMenuTag), "  640 kbps");
    effect->setParameter(kAudioCodingMode, 7);
    EXPECT_EQ(shown(layout::kCodingModeMenuTag), "3/2 (L,C,R,Ls,Rs)");
    effect->setParameter(kDialogNormalisation, 9.6f);
    EXPECT_EQ(shown(layout::kDialogNormMenuTag), " -11 dB");
}

TEST_F(EncoderEditor, TheTimeCodePageSetsTheOriginWhileTimeStampsAreOn) {
    effect->setParameter(kTimeStamp, 3723.5f);  // 01:02:03, half a second at 30 frames per second
    open();
    showPage(3);
    EXPECT_EQ(timeCodeFields(), (std::array<int, 4>{1, 2, 3, 15}));
    // Off: the rockers take no clicks.
    click(layout::kMinutesRockerTag, -1, 3);
    EXPECT_EQ(parameter(kTimeStamp), 3723.5f);

    choose(layout::kByteOrderMenuTag, 2);  // "Timestamp SMPTE"
    EXPECT_EQ(parameter(kByteOrder), 2.0f);
    EXPECT_EQ(editor->shownPage(), 3);
    for (int tag = layout::kHoursFieldTag; tag <= layout::kFramesFieldTag; ++tag) EXPECT_TRUE(enabled(tag));
    // The upper half of a rocker counts up, the lower half down.
    click(layout::kHoursRockerTag, -1, 3);
    EXPECT_EQ(parameter(kTimeStamp), 7323.5f);
    click(layout::kFramesRockerTag, -1, 14);
    EXPECT_EQ(timeCodeFields(), (std::array<int, 4>{2, 2, 3, 14}));
    // Minutes 59 and one more stays 59; no minute below 0.
    effect->setParameter(kTimeStamp, 59 * 60);
    EXPECT_EQ(timeCodeFields(), (std::array<int, 4>{0, 59, 0, 0}));
    click(layout::kMinutesRockerTag, -1, 3);
    EXPECT_EQ(timeCodeFields(), (std::array<int, 4>{0, 59, 0, 0}));
    EXPECT_EQ(parameter(kTimeStamp), 3540.0f);
    effect->setParameter(kTimeStamp, 0);
    click(layout::kMinutesRockerTag, -1, 14);
    EXPECT_EQ(timeCodeFields(), (std::array<int, 4>{0, 0, 0, 0}));
    // A number typed into a field.
    CNumberEdit* seconds = field(layout::kSecondsFieldTag);
    seconds->setText(const_cast<char*>("42"));
    editor->valueChanged(nullptr, seconds);
    EXPECT_EQ(parameter(kTimeStamp), 42.0f);
    host->idle();
    host->snapshot("encoder_editor_time_code");

    choose(layout::kByteOrderMenuTag, 0);  // "Motorola-Byte-Order": the fields go grey, the page stays
    EXPECT_EQ(editor->shownPage(), 3);
    for (int tag = layout::kHoursFieldTag; tag <= layout::kFramesFieldTag; ++tag) EXPECT_FALSE(enabled(tag));
    // Reopened with time stamps on, the editor opens on this page.
    effect->setParameter(kByteOrder, 1.0f);
    host->close();
    open();
    EXPECT_EQ(editor->shownPage(), 3);
    EXPECT_EQ(button(layout::kPageButton3Tag)->getValue(), 1.0f);
    EXPECT_EQ(button(layout::kPageButton1Tag)->getValue(), 0.0f);
}

TEST_F(EncoderEditor, TheSampleRateDisplayFollowsTheRate) {
    open();
    CControl* rate = editor->control(layout::kSampleRateDisplayTag);
    const struct {
        float rate;
        const char* text;
    } rates[] = {{32000, "32 kHz"}, {44100, "44.1 kHz"}, {48000, "48 kHz"}};
    for (const auto& r : rates) {
        effect->setSampleRate(r.rate);
        EXPECT_EQ(rate->getValue(), r.rate);
        EXPECT_EQ(display(rate->getValue()), r.text);
    }
    // From another thread the display waits for the next idle.
    std::thread([&] { effect->setSampleRate(32000); }).join();
    EXPECT_EQ(rate->getValue(), 48000.0f);
    host->idle();
    EXPECT_EQ(rate->getValue(), 32000.0f);
    // Other tags print one decimal.
    char text[CEditorBasis::kConvertBytes];
    editor->stringConvert(2.25f, text, 7);
    EXPECT_STREQ(text, "2.2");
}

TEST_F(EncoderEditor, AfterAWaveExportTheByteOrderStaysIntel) {
    effect->setParameter(kByteOrder, 1.0f);  // "Timestamp SMPTE"
    EXPECT_EQ(effect->vendorSpecific(kVendorIndex, kVendorWaveOutput, nullptr, 0), 0);
    EXPECT_EQ(parameter(kByteOrder), 2.0f);  // nothing until the editor opens
    open();
    EXPECT_EQ(parameter(kByteOrder), 1.0f);
    EXPECT_EQ(shown(layout::kByteOrderMenuTag), "Intel-Byte-Order");
    EXPECT_FALSE(menu(layout::kByteOrderMenuTag)->getMouseEnabled());
    effect->setParameter(kByteOrder, 1.0f);
    EXPECT_EQ(parameter(kByteOrder), 1.0f);
    host->close();
    effect->setParameter(kByteOrder, 0.0f);
    open();
    EXPECT_EQ(parameter(kByteOrder), 1.0f);
}

TEST_F(EncoderEditor, ChangesFromOutsideShowAtTheNextIdle) {
    open();
    // From the export's thread: the menu waits for the idle.
    std::thread([&] { effect->setParameter(kCompressionPreset, 4); }).join();
    EXPECT_EQ(shown(layout::kCompressionMenuTag), "Film standard");
    host->idle();
    EXPECT_EQ(shown(layout::kCompressionMenuTag), "Music light");
    // A program change.
    effect->setParameter(kAudioCodingMode, 1);
    effect->setProgram(1);  // an untouched program: the defaults
    host->idle();
    EXPECT_EQ(shown(layout::kCodingModeMenuTag), "3/2 (L,C,R,Ls,Rs)");
    EXPECT_EQ(picture(layout::kLfeButtonTag), layout::kLfeButtonBitmap);
    effect->setProgram(0);
    host->idle();
    EXPECT_EQ(shown(layout::kCodingModeMenuTag), "2/0 (L,R)");
    EXPECT_EQ(shown(layout::kDataRateMenuTag), "  448 kbps");
}

TEST_F(EncoderEditor, TheAboutBoxOpensOverTheEditorAndClosesAgain) {
    open();
    const Values before = values();
    const PluginLib::LayoutRect& r = layout::kAboutBoxRect;
    host->click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    host->idle();
    ASSERT_NE(editor->getAboutBox(), nullptr);
    EXPECT_EQ(editor->getAboutBox()->getValue(), 1.0f);
    EXPECT_STREQ(editor->getAboutBox()->getVersionString(), "Version: 1.1.0");
    host->snapshot("encoder_editor_about");
    host->click({300, 150});  // anywhere: the splash covers the editor
    host->idle();
    EXPECT_EQ(editor->getAboutBox()->getValue(), 0.0f);
    EXPECT_EQ(values(), before);
}

TEST_F(EncoderEditor, ClosingOnEachPageFreesItsPages) {
    for (int page = 1; page <= 3; ++page) {
        open();
        showPage(page);
        EXPECT_EQ(editor->shownPage(), page);
        for (int other = 1; other <= 3; ++other)  // the frame holds the page shown, the editor every page
            EXPECT_EQ(editor->page(other)->getNbReference(), 1) << other;
        host.reset();
        EXPECT_EQ(editor->page(page), nullptr);
    }
}

}  // namespace
