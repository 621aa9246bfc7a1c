// Layout of the editor test effect: one control of each creation helper of the editor base, with its tag
// (its description index), parameter, place and picture. The editor builds its controls from it and the
// artwork generator draws the pictures to these sizes.
#pragma once

#include "pluginlib/EditorLayout.h"

namespace EditorTestLayout {

using PluginLib::LayoutBitmap;
using PluginLib::LayoutControl;
using PluginLib::LayoutKind;
using PluginLib::LayoutPoint;
using PluginLib::LayoutRect;
using PluginLib::LayoutSize;

// Parameters: two the host sees, the rest native. Track gain has three copies (parameters 7, 8 and 9).
enum Parameter : int {
    kDrive,      // host: native 0..10, step 0.1
    kBypass,     // host: 0 or 1
    kCutoff,     // 20..20000 Hz, step 1
    kLevel,      // -60..12 dB, step 0.5
    kPan,        // -1..1, continuous
    kMode,       // 0..3, step 1
    kWidth,      // 0..200 %, step 1
    kTrackGain,  // 0..1, step 0.01, three tracks
    kTrackGain2,
    kTrackGain3,
    kPeak,  // 0..1, written back by the algorithm
    kParameterCount
};
constexpr int kHostParameters = 2;
constexpr int kTracks = 3;
constexpr int kPrograms = 2;

// Control tags, each its description's index.
enum Tag : int {
    kAboutBoxTag,
    kBypassButtonTag,   // addOnOffButton(x, y)
    kModeButtonTag,     // addOnOffButton(point), group 2 of Mode
    kDriveKnobTag,      // addKnob(x, y, w, h)
    kWidthKnobTag,      // addKnob(rect)
    kPanKnobTag,        // addAnimKnob
    kTrackSliderTag,    // addVerticalSlider
    kCutoffSliderTag,   // addHorizontalSlider
    kCutoffDisplayTag,  // addDisplay(tag), native
    kPeakDisplayTag,    // addDisplay(convert), native, refreshed
    kNotesEditTag,      // addTextEdit
    kLevelEditTag,      // addEditDisplay
    kControlCount
};
constexpr int kModeGroup = 2;

// Pictures.
enum : int {
    kFirstBitmap = 1001,
    kBackgroundBitmap = 1001,
    kButtonBitmap = 1002,      // two states stacked
    kKnobHandleBitmap = 1003,  // the knobs' handle dot
    kPanStripBitmap = 1004,    // kPanFrames images of the knob's size
    kVHandleBitmap = 1005,
    kVBackBitmap = 1006,
    kHHandleBitmap = 1007,
    kHBackBitmap = 1008,
    kSplashBitmap = 1009,
    kLastBitmap = 1009,
};

constexpr LayoutSize kBackgroundSize{420, 250};
constexpr LayoutSize kButtonState{44, 18};
constexpr LayoutSize kKnobHandleSize{9, 9};
constexpr int kPanFrames = 21;
constexpr LayoutSize kVHandleSize{24, 12};
constexpr LayoutSize kVBackSize{24, 120};
constexpr LayoutSize kHHandleSize{12, 20};
constexpr LayoutSize kHBackSize{190, 20};

constexpr LayoutPoint kBypassButtonPoint{16, 48};
constexpr LayoutPoint kModeButtonPoint{16, 98};
constexpr LayoutRect kDriveKnobRect{84, 40, 134, 90};
constexpr LayoutRect kWidthKnobRect{154, 40, 204, 90};
constexpr LayoutRect kPanKnobRect{224, 40, 274, 90};
constexpr LayoutPoint kTrackSliderPoint{300, 40};
constexpr LayoutPoint kCutoffSliderPoint{84, 118};
constexpr LayoutRect kCutoffDisplayRect{84, 148, 204, 162};
constexpr LayoutRect kPeakDisplayRect{214, 148, 274, 162};
constexpr LayoutRect kLevelEditRect{84, 184, 154, 198};
constexpr LayoutRect kNotesEditRect{174, 184, 334, 198};
constexpr LayoutRect kAboutBoxRect{350, 218, 408, 238};
constexpr LayoutRect kVersionRect{20, 196, 400, 212};
constexpr LayoutRect kCopyrightRect{20, 216, 400, 232};

constexpr LayoutRect kVSliderRect{kTrackSliderPoint.x, kTrackSliderPoint.y, kTrackSliderPoint.x + kVHandleSize.width,
                                  kTrackSliderPoint.y + kVBackSize.height};
constexpr LayoutRect kHSliderRect{kCutoffSliderPoint.x, kCutoffSliderPoint.y, kCutoffSliderPoint.x + kHBackSize.width,
                                  kCutoffSliderPoint.y + kHHandleSize.height};
constexpr LayoutRect kBypassButtonRect = LayoutRect::at(kBypassButtonPoint, kButtonState);
constexpr LayoutRect kModeButtonRect = LayoutRect::at(kModeButtonPoint, kButtonState);

constexpr LayoutSize kPanKnobSize = kPanKnobRect.size();

constexpr LayoutBitmap kBitmaps[] = {
    {kBackgroundBitmap, kBackgroundSize}, {kButtonBitmap, kButtonState.stacked(2), 2},
    {kKnobHandleBitmap, kKnobHandleSize}, {kPanStripBitmap, kPanKnobSize.stacked(kPanFrames), kPanFrames},
    {kVHandleBitmap, kVHandleSize},       {kVBackBitmap, kVBackSize},
    {kHHandleBitmap, kHHandleSize},       {kHBackBitmap, kHBackSize},
    {kSplashBitmap, kBackgroundSize},
};

// Where every control lies, for the generator's check that no label touches one.
constexpr LayoutControl kControls[] = {
    {"bypass button", kBypassButtonTag, LayoutKind::kOnOffButton, 0, kBypassButtonRect, kButtonBitmap},
    {"mode button", kModeButtonTag, LayoutKind::kOnOffButton, 0, kModeButtonRect, kButtonBitmap},
    {"drive knob", kDriveKnobTag, LayoutKind::kMenu, 0, kDriveKnobRect, 0},
    {"width knob", kWidthKnobTag, LayoutKind::kMenu, 0, kWidthKnobRect, 0},
    {"pan knob", kPanKnobTag, LayoutKind::kMenu, 0, kPanKnobRect, kPanStripBitmap},
    {"track slider", kTrackSliderTag, LayoutKind::kMenu, 0, kVSliderRect, kVBackBitmap},
    {"cutoff slider", kCutoffSliderTag, LayoutKind::kMenu, 0, kHSliderRect, kHBackBitmap},
    {"cutoff display", kCutoffDisplayTag, LayoutKind::kDisplay, 0, kCutoffDisplayRect, 0},
    {"peak display", kPeakDisplayTag, LayoutKind::kDisplay, 0, kPeakDisplayRect, 0},
    {"level field", kLevelEditTag, LayoutKind::kDisplay, 0, kLevelEditRect, 0},
    {"notes field", kNotesEditTag, LayoutKind::kDisplay, 0, kNotesEditRect, 0},
    {"about box", kAboutBoxTag, LayoutKind::kAboutBox, 0, kAboutBoxRect, kSplashBitmap},
};

}  // namespace EditorTestLayout
