// The editor base through the editor test effect, driven by the GUI test host: what each helper's control sends
// to its parameter, what reaches the controls from outside and when, the idle handshake with the parameter
// table, tracks, hiding, the host-count alert and the conversions.
#include "pluginlib/CEditorBasis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hyx/CFrame.h"
#include "hyx/COnOffButton.h"
#include "hyx/CParamDisplay.h"
#include "platform/alert.h"
#include "platform/events.h"
#include "platform/input.h"
#include "pluginlib/CNumberEdit.h"
#include "pluginlib/CRollOverButton.h"
#include "tests/pluginlib/editor_effect/EditorTestFixture.h"

namespace editor_test {
namespace {

using namespace EditorTestLayout;
using ossra::test::guiHostCalls;

// A value can be read in three places: natively in the parameter table, as the host reads it
// through the effect's record, and in the control. The three helpers read one place each, so a
// test can tell where a change has arrived and where it has not.
class EditorBasis : public EditorFixture {
public:
    std::vector<float> natives() const {
        std::vector<float> values;
        for (int i = 0; i < kParameterCount; ++i) values.push_back(table()->showParamValue(i));
        return values;
    }
    float hostValue(int index) const { return record->getParameter(record, index); }
    float controlValue(int tag) const { return control(tag)->getValue(); }
};

TEST_F(EditorBasis, EachHelpersControlChangesItsParameterAloneInTheFormTheTableStores) {
    struct Case {
        const char* what;
        // The action takes the fixture as an argument, so the lambdas in the table capture
        // nothing.
        std::function<void(EditorBasis&)> act;
        int parameter;
        float native;    // what the table holds afterwards
        int automation;  // host automation calls: only below the host-visible count
    };
    // One wheel step moves a control by 0.1 of its range. The knobs start in the middle, so 0.6
    // becomes 6 for drive, 120 in 0..200 and 0.2 in -1..1. The cutoff starts at 1000, about 0.049
    // of its range, so a step down would pass the end and is held at 20.
    const Case cases[] = {
        {"on/off button (x, y): host-visible, two steps",
         [](EditorBasis& t) { t.host->click(t.centre(kBypassButtonRect)); }, kBypass, 1.0f, 2},
        {"on/off button (point): group 2 of a stepped parameter",
         [](EditorBasis& t) { t.host->click(t.centre(kModeButtonRect)); }, kMode, 2.0f, 0},
        {"knob (x, y, w, h): host-visible with a native range",
         [](EditorBasis& t) { t.host->wheel(t.centre(kDriveKnobRect), 1); }, kDrive, 6.0f, 1},
        {"knob (rect): native 0..200", [](EditorBasis& t) { t.host->wheel(t.centre(kWidthKnobRect), 1); }, kWidth,
         120.0f, 0},
        {"film-strip knob: continuous -1..1", [](EditorBasis& t) { t.host->wheel(t.centre(kPanKnobRect), 1); }, kPan,
         0.2f, 0},
        {"vertical slider: track 0 of a multi-track parameter",
         [](EditorBasis& t) { t.host->wheel(t.centre(kVSliderRect), 1); }, kTrackGain, 0.6f, 0},
        {"horizontal slider: 20..20000, held at its end",
         [](EditorBasis& t) { t.host->wheel(t.centre(kHSliderRect), -1); }, kCutoff, 20.0f, 0},
        {"number field: a number typed with a decimal comma",
         [](EditorBasis& t) {
             t.host->click(t.centre(kLevelEditRect));  // typing starts with the text selected
             // The carriage return ends the typing and makes the field send its number.
             for (char c : std::string("3,5\r")) t.host->keyDown(uint8_t(c));
         },
         kLevel, 3.5f, 0},
    };
    // The cases share one open editor and their changes add up, so each compares with a copy taken
    // just before it acts and not with the starting values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> before = natives();
        guiHostCalls().clear();
        c.act(*this);
        const std::vector<float> after = natives();
        for (int i = 0; i < kParameterCount; ++i) {
            if (i == c.parameter)
                EXPECT_NEAR(after[i], c.native, 1e-4) << "parameter " << i;
            else
                EXPECT_EQ(after[i], before[i]) << "parameter " << i << " changed too";
        }
        EXPECT_EQ(guiHostCalls().count[kHyxHostAutomate], c.automation);
        // The host reads the host value of the host-visible ones, the native value of the others.
        const float expectedHost =
            c.parameter < kHostParameters ? table()->transformToHYXval(c.parameter, c.native) : c.native;
        // With drive at its native 6 the host reads 0.6, while the cutoff, above the host-visible
        // count, comes back as 20.
        EXPECT_NEAR(hostValue(c.parameter), expectedHost, 1e-4);
    }
    // The controls show what their parameters now hold: host values for the normalised ones, native values
    // for the displays, 1 for the group button whose index the parameter holds.
    EXPECT_EQ(controlValue(kModeButtonTag), 1.0f);
    EXPECT_NEAR(controlValue(kDriveKnobTag), 0.6f, 1e-5);
    EXPECT_NEAR(controlValue(kWidthKnobTag), 0.6f, 1e-5);
    EXPECT_EQ(controlValue(kCutoffDisplayTag), 20.0f);
    EXPECT_NEAR(static_cast<CNumberEdit*>(control(kLevelEditTag))->getValueMapped(), 3.5f, 1e-5);
}

TEST_F(EditorBasis, ValuesSetFromOutsideShowOnTheNextIdle) {
    // Program 0 gets other values, then the host switches to program 1 (the first values) and back.
    record->setParameter(record, kDrive, 0.8f);
    record->setParameter(record, kCutoff, 5000.0f);
    record->setParameter(record, kMode, 2.0f);
    host->idle();
    host->dispatch(kHyxSetProgram, 0, 1);
    // A program change puts the values into the controls at once; only the drawing waits for the
    // idle, as the isDirty checks below show.
    EXPECT_NEAR(controlValue(kDriveKnobTag), 0.5f, 1e-6);
    EXPECT_EQ(controlValue(kCutoffDisplayTag), 1000.0f);
    EXPECT_NEAR(controlValue(kCutoffSliderTag), (1000.0f - 20) / 19980, 1e-6);
    EXPECT_EQ(controlValue(kModeButtonTag), 0.0f);
    EXPECT_TRUE(control(kCutoffDisplayTag)->isDirty()) << "drawn only by the idle";
    host->idle();
    EXPECT_FALSE(control(kCutoffDisplayTag)->isDirty());
    host->dispatch(kHyxSetProgram, 0, 0);
    EXPECT_NEAR(controlValue(kDriveKnobTag), 0.8f, 1e-6);
    EXPECT_EQ(controlValue(kCutoffDisplayTag), 5000.0f);
    EXPECT_EQ(controlValue(kModeButtonTag), 1.0f);

    // A chunk: program 0's bytes as program 1 was saved.
    host->dispatch(kHyxSetProgram, 0, 1);
    void* data = nullptr;
    const intptr_t bytes = host->dispatch(kHyxGetChunk, 1, 0, &data);
    // Copied straight away, because the pointer comes from the plug-in and the dispatch calls that
    // follow could change what lies behind it.
    const std::vector<uint8_t> saved(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + bytes);
    host->dispatch(kHyxSetProgram, 0, 0);
    // Makes sure that program 0 still shows its own 5000, so the 1000 after the chunk can have
    // come only from the chunk.
    EXPECT_EQ(controlValue(kCutoffDisplayTag), 5000.0f);
    host->dispatch(kHyxSetChunk, 1, bytes, const_cast<uint8_t*>(saved.data()));
    EXPECT_EQ(controlValue(kCutoffDisplayTag), 1000.0f);
    EXPECT_NEAR(controlValue(kDriveKnobTag), 0.5f, 1e-6);
}

TEST_F(EditorBasis, ASetParameterFromAnotherThreadTouchesNoControlUntilIdle) {
    // Draws whatever opening the editor left to draw, so that isDirty afterwards speaks only for
    // the other thread's changes.
    host->idle();
    std::thread exporter([this] {
        for (int k = 0; k < 100; ++k) record->setParameter(record, kCutoff, 100.0f + float(k));
        record->setParameter(record, kDrive, 0.3f);
    });
    // The thread is finished before anything is read, so the checks race with nothing. No idle has
    // run in between, which leaves the table at 100 + 99 = 199 and the display at its old 1000.
    exporter.join();
    EXPECT_EQ(table()->showParamValue(kCutoff), 199.0f) << "the table has it at once";
    EXPECT_EQ(controlValue(kCutoffDisplayTag), 1000.0f) << "the control waits for the editor's thread";
    EXPECT_FALSE(control(kCutoffDisplayTag)->isDirty());
    host->idle();
    EXPECT_EQ(controlValue(kCutoffDisplayTag), 199.0f) << "the latest value";
    EXPECT_NEAR(controlValue(kDriveKnobTag), 0.3f, 1e-6);
    EXPECT_FALSE(control(kCutoffDisplayTag)->isDirty()) << "and drawn by that idle";
}

TEST_F(EditorBasis, EveryIdleOfAnOpenEditorRunsTheHandshakeAndAsksForAReadBack) {
    host->idle();  // takes over what opening left modified
    // The request and the counter are both reset after the first idle, so what is read below was
    // done by the second idle alone.
    table()->setReadBackRequest(false);
    editor()->resetIdleCountSeen();
    host->idle();
    EXPECT_EQ(editor()->idleCountSeen(), 1) << "raised while the frame redraws";
    EXPECT_EQ(table()->getEditorIdle(), 0) << "and lowered again";
    EXPECT_TRUE(table()->isReadBackRequested());

    host->close();  // a closed editor leaves the table alone
    table()->setReadBackRequest(false);
    // The host's window is closed, so the idle call is sent straight to the effect to show that a
    // closed editor raises no request.
    record->dispatcher(record, kHyxEditorIdle, 0, 0, nullptr, 0);
    EXPECT_FALSE(table()->isReadBackRequested());
}

TEST_F(EditorBasis, AValueTheAlgorithmWritesBackShowsAndClearsItsMark) {
    host->dispatch(kHyxSetSampleRate, 0, 0, nullptr, 48000);
    host->dispatch(kHyxSetBlockSize, 0, 64);
    host->dispatch(kHyxSuspendResume, 0, 1);
    std::vector<float> in(64, 0.0f), out(64, 0.0f);
    // The peak is a magnitude: this single sample of -0.75 has to appear as 0.75.
    in[10] = -0.75f;
    float* inputs[] = {in.data()};
    float* outputs[] = {out.data()};
    // This idle raises the read-back request, which the next processed block answers.
    host->idle();
    record->processReplacing(record, inputs, outputs, 64);
    EXPECT_EQ(effect->algo()->readBacks, 1);
    EXPECT_TRUE(table()->isParamModified(kPeak));
    in[10] = 0.25f;
    // No idle lies between the two blocks, so the request is already used up and the 0.25 is not
    // written back. The display below therefore still shows 0.75.
    record->processReplacing(record, inputs, outputs, 64);
    EXPECT_EQ(effect->algo()->readBacks, 1) << "one read-back per idle";
    // Does two things: it shows the peak, which clears the mark, and raises the request again, so
    // that the next block can write its 0.25.
    host->idle();
    EXPECT_EQ(controlValue(kPeakDisplayTag), 0.75f);
    EXPECT_FALSE(table()->isParamModified(kPeak)) << "the display took it over";
    record->processReplacing(record, inputs, outputs, 64);
    EXPECT_EQ(effect->algo()->readBacks, 2);
    host->idle();
    EXPECT_EQ(controlValue(kPeakDisplayTag), 0.25f);
}

TEST_F(EditorBasis, TheActiveTrackPicksTheParameterCopy) {
    // The three gains are one parameter's copies for tracks 0, 1 and 2. Track 0 is active at
    // first, so these two writes must leave the slider at 0.5.
    record->setParameter(record, kTrackGain2, 0.25f);
    record->setParameter(record, kTrackGain3, 0.75f);
    EXPECT_NEAR(controlValue(kTrackSliderTag), 0.5f, 1e-6) << "track 0";
    editor()->setActiveTrack(1);
    EXPECT_NEAR(controlValue(kTrackSliderTag), 0.25f, 1e-6);
    record->setParameter(record, kTrackGain, 0.9f);  // another track's copy
    EXPECT_NEAR(controlValue(kTrackSliderTag), 0.25f, 1e-6);
    host->wheel(centre(kVSliderRect), 1);
    // The wheel step of 0.1 goes to the active track's copy, 0.25 + 0.1 = 0.35, and track 0 keeps
    // the 0.9 it was given.
    EXPECT_NEAR(table()->showParamValue(kTrackGain2), 0.35f, 1e-6);
    EXPECT_NEAR(table()->showParamValue(kTrackGain), 0.9f, 1e-6);
    editor()->setActiveTrack(2);
    EXPECT_NEAR(controlValue(kTrackSliderTag), 0.75f, 1e-6);
}

// The button belongs to index 2, so it shows 1 for a mode of 2 and 0 for 0, 1 and 3. The values
// reach it here without an idle, because they are set on the editor's own thread.
TEST_F(EditorBasis, GroupControlsHoldOneWhileTheirParameterHoldsTheirIndex) {
    const float modes[] = {0, 1, 2, 3, 2};
    const float shown[] = {0, 0, 1, 0, 1};
    for (int i = 0; i < 5; ++i) {
        record->setParameter(record, kMode, modes[i]);
        EXPECT_EQ(controlValue(kModeButtonTag), shown[i]) << modes[i];
    }
    // The loop ends on mode 2, so the button is lit. A plain on/off button would switch itself off
    // here; one in a group keeps the parameter at its index and stays lit.
    host->click(centre(kModeButtonRect));  // clicking the lit button sends its index again
    EXPECT_EQ(table()->showParamValue(kMode), 2.0f);
    EXPECT_EQ(controlValue(kModeButtonTag), 1.0f);
}

TEST_F(EditorBasis, AControlHiddenTwiceComesBackOnceAndCloseReleasesTheHidden) {
    CFrame* frame = editor()->getFrame();
    const long views = frame->getNbViews();
    CControl* knob = control(kDriveKnobTag);
    editor()->hideControl(kDriveKnobTag);
    editor()->hideControl(kDriveKnobTag);
    EXPECT_FALSE(frame->isChild(knob));
    EXPECT_EQ(frame->getNbViews(), views - 1);
    // Taking the view out of the frame would normally drop its last reference. The editor holds
    // one for it, so the pointer stays valid, and the second hide must not add another.
    EXPECT_EQ(knob->getNbReference(), 1) << "alive, held for the editor";
    editor()->showControl(kDriveKnobTag);
    editor()->showControl(kDriveKnobTag);
    EXPECT_EQ(frame->getNbViews(), views);
    int held = 0;
    // Counts how often the knob stands in the frame, since showing it twice could otherwise list
    // the same view twice.
    for (long i = 0; i < frame->getNbViews(); ++i) held += frame->getView(i) == knob ? 1 : 0;
    EXPECT_EQ(held, 1);

    // Hidden at close: back into the frame, released with it.
    editor()->hideControl(kWidthKnobTag);
    CControl* width = control(kWidthKnobTag);
    // The test takes a reference of its own, so the control outlives the close and its count can
    // still be read. The 1 found afterwards is this reference, given back by forget.
    width->remember();
    host->close();
    EXPECT_EQ(width->getNbReference(), 1) << "the frame let go of it";
    width->forget();
    EXPECT_EQ(editor()->getControl(kWidthKnobTag), nullptr);
    editor()->hideControl(kWidthKnobTag);  // closed: nothing to do
    editor()->showControl(kWidthKnobTag);
}

TEST_F(EditorBasis, TheHostCountAlertComesOnlyWhenTheCountsDifferAndOncePerEditor) {
    std::vector<std::string> alerts;
    plat::AlertHandler saved = plat::setAlertHandler([&](int16_t, std::string_view text, std::string_view detail) {
        alerts.push_back(std::string(detail) + ": " + std::string(text));
    });
    // One knob outside the host-visible count and one inside it, both while the counts agree, so
    // neither may raise the alert.
    host->wheel(centre(kWidthKnobRect), 1);
    host->wheel(centre(kDriveKnobRect), 1);
    EXPECT_TRUE(alerts.empty()) << "the editor's count is the effect's";

    editor()->setHyxParameters(0);
    guiHostCalls().clear();
    host->wheel(centre(kDriveKnobRect), 1);
    host->wheel(centre(kDriveKnobRect), 1);
    ASSERT_EQ(alerts.size(), 1u);
    // rfind from position 0 finds only a match at the very start, so this checks the beginning and
    // leaves the rest of the message free.
    EXPECT_EQ(alerts[0].rfind("Warning!: m_nHyxParameters not set. \n", 0), 0u) << alerts[0];
    EXPECT_EQ(guiHostCalls().count[kHyxHostAutomate], 0) << "with a count of 0 nothing is automated";
    // Three wheel steps in all, one before the count was changed and two after: 0.5 + 0.3 = 0.8,
    // which is 8 in native form.
    EXPECT_NEAR(table()->showParamValue(kDrive), 8.0f, 1e-4) << "the host value still lands on the steps";
    // The handler refers to the local list, so it has to be replaced before the list goes out of
    // scope.
    plat::setAlertHandler(saved);
}

TEST_F(EditorBasis, ControlsMissingInTheMiddleOrTaggedOutsideTheTableChangeNothing) {
    // Leaves an empty slot in the middle of the control array. The level field stands after it, so
    // a walk that stopped at the first empty slot would miss the field.
    editor()->forgetControl(kPanKnobTag);
    record->setParameter(record, kLevel, -12.5f);
    EXPECT_NEAR(static_cast<CNumberEdit*>(control(kLevelEditTag))->getValueMapped(), -12.5f, 1e-5)
        << "the last control is still reached";
    const std::vector<float> before = natives();
    // The tag is one past the last valid index, and the -1 set later is one before the first;
    // neither may be used to look up a record.
    COnOffButton stray(CRect(0, 0, 10, 10), editor(), kControlCount, nullptr);
    stray.setValue(1);
    editor()->valueChanged(nullptr, &stray);
    stray.setTag(-1);
    editor()->valueChanged(nullptr, &stray);
    COnOffButton unbound(CRect(0, 0, 10, 10), editor(), kNotesEditTag, nullptr);  // a description without parameter
    editor()->valueChanged(nullptr, &unbound);
    EXPECT_EQ(natives(), before);
}

TEST_F(EditorBasis, ConversionsFindTheirEditorThroughTheControlsFrame) {
    char text[CEditorBasis::kConvertBytes] = "untouched";
    // The callbacks are static and get no editor, only the control; they reach the editor through
    // the frame the control sits in. That is why the loose display and the null below leave the
    // text as it was.
    CEditorBasis::stringConvertCallback(1234, text, control(kCutoffDisplayTag));
    EXPECT_STREQ(text, "1234 Hz") << "the derived editor's conversion";
    CEditorBasis::stringConvertCallback(-0.26f, text, control(kLevelEditTag));
    EXPECT_STREQ(text, "-0.3") << "the base's %.1f";
    char input[] = "Some notes";
    CEditorBasis::editConvertCallback(input, text, control(kNotesEditTag));
    EXPECT_STREQ(text, "Some notes");

    std::strcpy(text, "untouched");
    CParamDisplay loose(CRect(0, 0, 10, 10), nullptr, 0);  // in no frame
    CEditorBasis::stringConvertCallback(1, text, static_cast<CControl*>(&loose));
    CEditorBasis::stringConvertCallback(1, text, nullptr);
    EXPECT_STREQ(text, "untouched");
}

TEST_F(EditorBasis, KeysThePlugInDoesNotTakeReachTheControls) {
    host->setKnobMode(2);                 // linear: a click without a drag leaves the value
    host->click(centre(kWidthKnobRect));  // the knob becomes the edit view
    host->setKnobMode(0);
    // The return value 1 says that the key was used. It moves the knob one step, from 0.5 to 0.6
    // of 0..200, which is 120.
    EXPECT_EQ(host->keyDown(0, plat::kVirtualKeyUp), 1);
    EXPECT_NEAR(table()->showParamValue(kWidth), 120.0f, 1e-4);
}

TEST_F(EditorBasis, AReopenedEditorStillHasItsPictures) {
    const uint32_t before = host->pixel({20, 10});
    // Closes the editor by destroying its host; open then makes a new host for the same effect, so
    // the pictures have to survive the close or be loaded again.
    host.reset();
    open();
    EXPECT_EQ(host->pixel({20, 10}), before);
    EXPECT_GT(editor()->getBitmaps().getWidth(kBackgroundBitmap), 0);
    EXPECT_NEAR(controlValue(kDriveKnobTag), 0.5f, 1e-6) << "the new controls show the parameters";
}

TEST_F(EditorBasis, IdleTellsRollOverControlsWhetherTheMouseIsOverThem) {
    // The tag lies outside the table, so the button is bound to no parameter, and without pictures
    // it serves only to receive the mouse state. Once added, it belongs to the frame.
    auto* button = new CRollOverButton(CRect(360, 150, 400, 170), editor(), kControlCount, nullptr, nullptr, nullptr,
                                       nullptr, 0, 128);
    editor()->getFrame()->addView(button);
    editor()->trackRollOver(button);
    const plat::Point over{380, 160}, away{20, 230};
    // The path covers outside, entering, staying, leaving and coming back, so a state that sticks
    // or merely toggles at each idle would fail.
    const plat::Point path[] = {away, over, over, away, over};
    const bool inside[] = {false, true, true, false, true};
    for (int i = 0; i < 5; ++i) {
        // The mouse state is kept in screen coordinates, hence the conversion. No mouse event is
        // sent: the idle has to look at the position by itself.
        plat::setMouseState({host->toGlobal(path[i]), plat::kNoButton, 0});
        host->idle();
        EXPECT_EQ(button->getMouseInside(), inside[i]) << i;
    }
}

TEST_F(EditorBasis, DropsOnAnEditorBuiltInCodeAreNotTaken) {
    // The file need not exist, since an editor without descriptions refuses the drop before any
    // reading.
    EXPECT_EQ(host->dropFiles({"/tmp/editor.xml"}, centre(kNotesEditRect)), plat::kDragNotAcceptedErr);
    CPoint where;
    EXPECT_FALSE(editor()->onDrop(nullptr, 0, 0, where));
}

}  // namespace
}  // namespace editor_test
