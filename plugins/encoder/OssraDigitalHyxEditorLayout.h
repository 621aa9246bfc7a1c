// Layout of the encoder's editor: the tag, place and picture of every control on the frame and on its three
// pages, and the size of every picture in the bundle's Resources (bmp01001.png to bmp01024.png). The editor
// builds its controls from these places; the artwork generator draws the pictures to these sizes and puts
// labels only where no control lies.
//
// Buttons and rockers are placed by their top-left point and take the size of one state of their picture;
// menus, number fields, displays and pages take their rectangles, and their pictures (when they have one)
// have exactly that size. Page controls are in page coordinates (page top-left = kPageRect's top-left).
#pragma once

#include "pluginlib/EditorLayout.h"

namespace OssraDigitalHyxEditorLayout {

using PluginLib::LayoutBitmap;
using PluginLib::LayoutControl;
using PluginLib::LayoutKind;
using PluginLib::LayoutPoint;
using PluginLib::LayoutRect;
using PluginLib::LayoutSize;

// Picture ids.
enum : int {
    // The id of row 0 in kBitmaps: bitmap() subtracts it to get an index, so the ids have to run
    // on without gaps from here.
    kFirstBitmap = 1001,
    // Length of kBitmaps, which makes the last id 1001 + 24 - 1 = 1024. A new picture needs the
    // next id, a higher count here and a row at the end of the table.
    kBitmapCount = 24,
    kBackgroundBitmap = 1001,
    kCodingModeMenuBitmap = 1002,  // also the data-rate menu
    // Same id as the coding-mode menu, so it has no row of its own in kBitmaps. A new size or new
    // artwork for 1002 changes both menus, and both rectangles must follow.
    kDataRateMenuBitmap = 1002,
    kBitStreamModeMenuBitmap = 1003,
    kDialogNormMenuBitmap = 1004,
    // Its row in kBitmaps holds index 4. Without that row the later ones would move up by one, and
    // bitmap(1006) would return the entry of 1007.
    kUnusedBitmap = 1005,  // a 1 x 1 picture, so that loading the whole range finds every id
    kLfeButtonBitmap = 1006,
    // Stands in for 1006 on the same button, whose rectangle is worked out from 1006, so the two
    // must keep equal state sizes.
    kLfeButtonUnavailableBitmap = 1007,
    // The three page pictures need consecutive ids, because pageBitmap() adds page - 1 to this
    // one: page 3 gives 1008 + 2 = 1010.
    kPage1Bitmap = 1008,
    kPage2Bitmap = 1009,
    kPage3Bitmap = 1010,
    kPageButton1Bitmap = 1011,
    kPageButton2Bitmap = 1012,
    kPageButton3Bitmap = 1013,
    kRoomTypeMenuBitmap = 1014,
    kMixingLevelMenuBitmap = 1015,
    kOnOffButtonBitmap = 1016,
    // Named in kControls as the second picture of the LFE low-pass, phase-shift and attenuation
    // buttons. The other buttons that use 1016 have no unavailable look.
    kOnOffButtonUnavailableBitmap = 1017,
    kSurroundModeMenuBitmap = 1018,
    kSurroundMixMenuBitmap = 1019,
    kCentreMixMenuBitmap = 1020,
    kCompressionMenuBitmap = 1021,
    kTimeCodeFieldBitmap = 1022,
    kTimeCodeRockerBitmap = 1023,
    kAboutBoxBitmap = 1024,
};

// Control tags.
enum : int {
    // Shares tag 0 with the sample-rate display, so a tag alone does not tell the two apart. A
    // search of kControls by tag 0 meets the about box first; compare the kind as well.
    kAboutBoxTag = 0,
    kSampleRateDisplayTag = 0,
    // The page buttons' tags 1 to 3 equal the page numbers and the values of kPage1View to
    // kPage3View, so renumbering one set breaks the match with the other.
    kPageButton1Tag = 1,
    kPageButton2Tag = 2,
    kPageButton3Tag = 3,
    kCodingModeMenuTag = 4,
    kDataRateMenuTag = 5,
    kBitStreamModeMenuTag = 6,
    kDialogNormMenuTag = 7,
    kByteOrderMenuTag = 8,
    kLfeButtonTag = 9,
    kCentreMixMenuTag = 10,
    kSurroundMixMenuTag = 11,
    kSurroundModeMenuTag = 12,
    kProductionInfoButtonTag = 13,
    kCopyrightButtonTag = 14,
    kOriginalBitStreamButtonTag = 15,
    kMixingLevelMenuTag = 16,
    kRoomTypeMenuTag = 17,
    kCompressionMenuTag = 18,
    // Start of a run of seven tags, 19 to 25, that the editor holds in one array, m_pFilterButton.
    // The run has to stay unbroken and in step with that array's length.
    kDeemphasisButtonTag = 19,
    kDcHighPassButtonTag = 20,
    kBandwidthLowPassButtonTag = 21,
    kLfeLowPassButtonTag = 22,
    kPhaseShiftButtonTag = 23,
    kAttenuationButtonTag = 24,
    kRfProtectionButtonTag = 25,
    // Fields take 26 to 29 and rockers 30 to 33, both in the order hours, minutes, seconds,
    // frames. A rocker's tag less 4 is therefore its field's tag: 32 - 4 = 28, the seconds.
    kHoursFieldTag = 26,
    kMinutesFieldTag = 27,
    kSecondsFieldTag = 28,
    kFramesFieldTag = 29,
    kHoursRockerTag = 30,
    kMinutesRockerTag = 31,
    kSecondsRockerTag = 32,
    // The highest tag. The editor's kTagCount is this plus one, 34, and has to grow with a tag
    // added after it.
    kFramesRockerTag = 33,
};

// Views: the frame and the three pages.
enum : int { kMainView = 0, kPage1View = 1, kPage2View = 2, kPage3View = 3 };

// Picture sizes. Button pictures stack their off and on states (rockers their -1, 0, +1 images); a picture
// that replaces another has the size of the one it replaces.
constexpr LayoutSize kBackgroundSize{520, 296};
// Has to match the rectangles of both menus that draw picture 1002: 151 - 18 = 133 wide, and 61 -
// 48 = 115 - 102 = 13 high.
constexpr LayoutSize kModeMenuSize{133, 13};
constexpr LayoutSize kBitStreamModeMenuSize{220, 13};
constexpr LayoutSize kDialogNormMenuSize{75, 14};
// Size of one state, not of the picture: with two states stacked the picture is 30 x 28. placed()
// uses the single state, so the button covers 14 rows.
constexpr LayoutSize kLfeButtonStateSize{30, 14};
// Must equal the extent of kPageRect: 482 - 259 = 223 and 274 - 35 = 239. Controls on the pages
// have to fit inside it, in coordinates that start at 0, 0.
constexpr LayoutSize kPageSize{223, 239};
// The height of 14 brings the page buttons, whose top is at 21, down to 35, exactly the top edge
// of the pages. The widths differ, so each button has its own size.
constexpr LayoutSize kPageButton1StateSize{64, 14};
constexpr LayoutSize kPageButton2StateSize{81, 14};
constexpr LayoutSize kPageButton3StateSize{72, 14};
constexpr LayoutSize kRoomTypeMenuSize{144, 14};
constexpr LayoutSize kMixingLevelMenuSize{64, 14};
constexpr LayoutSize kOnOffButtonStateSize{16, 14};
constexpr LayoutSize kSurroundModeMenuSize{144, 14};
constexpr LayoutSize kSurroundMixMenuSize{114, 14};
constexpr LayoutSize kCentreMixMenuSize{91, 14};
constexpr LayoutSize kCompressionMenuSize{160, 14};
constexpr LayoutSize kTimeCodeFieldSize{23, 17};
// One of three stacked images, which makes the picture 19 x 51. The height equals that of the
// number field, so a rocker lines up with the field beside it.
constexpr LayoutSize kTimeCodeRockerImageSize{19, 17};
// Tied to the background's size, so a resized editor needs a new splash picture too, and the two
// text rectangles over it have to be checked again.
constexpr LayoutSize kAboutBoxSize = kBackgroundSize;  // the splash covers the whole editor

// Rows stand in id order because bitmap() indexes by id and does not search. The trailing 2 or 3
// is the number of states and must agree with the argument of stacked(), or the size of one state,
// and with it the control's rectangle, comes out wrong.
constexpr LayoutBitmap kBitmaps[kBitmapCount] = {
    {kBackgroundBitmap, kBackgroundSize},
    {kCodingModeMenuBitmap, kModeMenuSize},
    {kBitStreamModeMenuBitmap, kBitStreamModeMenuSize},
    {kDialogNormMenuBitmap, kDialogNormMenuSize},
    {kUnusedBitmap, {1, 1}},
    {kLfeButtonBitmap, kLfeButtonStateSize.stacked(2), 2},
    {kLfeButtonUnavailableBitmap, kLfeButtonStateSize.stacked(2), 2},
    {kPage1Bitmap, kPageSize},
    {kPage2Bitmap, kPageSize},
    {kPage3Bitmap, kPageSize},
    {kPageButton1Bitmap, kPageButton1StateSize.stacked(2), 2},
    {kPageButton2Bitmap, kPageButton2StateSize.stacked(2), 2},
    {kPageButton3Bitmap, kPageButton3StateSize.stacked(2), 2},
    {kRoomTypeMenuBitmap, kRoomTypeMenuSize},
    {kMixingLevelMenuBitmap, kMixingLevelMenuSize},
    {kOnOffButtonBitmap, kOnOffButtonStateSize.stacked(2), 2},
    {kOnOffButtonUnavailableBitmap, kOnOffButtonStateSize.stacked(2), 2},
    {kSurroundModeMenuBitmap, kSurroundModeMenuSize},
    {kSurroundMixMenuBitmap, kSurroundMixMenuSize},
    {kCentreMixMenuBitmap, kCentreMixMenuSize},
    {kCompressionMenuBitmap, kCompressionMenuSize},
    {kTimeCodeFieldBitmap, kTimeCodeFieldSize},
    {kTimeCodeRockerBitmap, kTimeCodeRockerImageSize.stacked(3), 3},
    {kAboutBoxBitmap, kAboutBoxSize},
};

// Takes ids 1001 to 1024 without a range check: bitmap(1016) reads index 15. In a constant
// expression, such as the initialiser of kControls, an id outside the table stops the build.
constexpr const LayoutBitmap& bitmap(int id) { return kBitmaps[id - kFirstBitmap]; }

// Frame.
constexpr LayoutRect kAboutBoxRect{16, 242, 106, 268};
constexpr LayoutRect kAboutVersionRect{375, 270, 520, 295};    // version text over the splash
constexpr LayoutRect kAboutCopyrightRect{156, 246, 301, 261};  // copyright text over the splash
// The three buttons form a row over the page: 259 to 323, 326 to 407 and 410 to 482, with gaps of
// 3. The last ends at the right edge of kPageRect, so a wider button picture means moving its
// neighbours.
constexpr LayoutPoint kPageButton1Point{259, 21};
constexpr LayoutPoint kPageButton2Point{326, 21};
constexpr LayoutPoint kPageButton3Point{410, 21};
constexpr LayoutRect kCodingModeMenuRect{18, 48, 151, 61};
constexpr LayoutRect kDataRateMenuRect{18, 102, 151, 115};
constexpr LayoutRect kBitStreamModeMenuRect{18, 157, 238, 170};
constexpr LayoutRect kDialogNormMenuRect{164, 102, 239, 116};
// With no picture to draw, kControls lists this menu as kDisplay and not as kMenu. It starts 3 to
// the right of the LFE button, which covers 18 to 48 in the same row.
constexpr LayoutRect kByteOrderMenuRect{51, 208, 152, 222};  // no picture
constexpr LayoutPoint kLfeButtonPoint{18, 208};
constexpr LayoutRect kSampleRateDisplayRect{164, 48, 238, 61};  // no picture
// Offset from page to frame coordinates: the centre-mix menu at 6, 37 on page 1 lies at 259 + 6 =
// 265, 35 + 37 = 72 on the frame. The three pages share this place, so one is shown at a time.
constexpr LayoutRect kPageRect{259, 35, 482, 274};              // each of the three pages

// Page 1.
constexpr LayoutRect kCentreMixMenuRect{6, 37, 97, 51};
// Width 217 - 103 = 114 and height 14, as in kSurroundMixMenuSize. The rectangle is written out by
// hand, so a change to either has to be made in both.
constexpr LayoutRect kSurroundMixMenuRect{103, 37, 217, 51};
constexpr LayoutRect kSurroundModeMenuRect{6, 74, 150, 88};
// placed() turns this into 7, 185 to 23, 199 using the 16 x 14 state of 1016, the same rows as the
// mixing-level menu to its right.
constexpr LayoutPoint kProductionInfoButtonPoint{7, 185};
constexpr LayoutPoint kCopyrightButtonPoint{7, 129};
constexpr LayoutPoint kOriginalBitStreamButtonPoint{73, 129};
constexpr LayoutRect kMixingLevelMenuRect{72, 185, 136, 199};
constexpr LayoutRect kRoomTypeMenuRect{5, 217, 149, 231};

// Page 2.
constexpr LayoutRect kCompressionMenuRect{5, 156, 165, 170};
constexpr LayoutPoint kDeemphasisButtonPoint{96, 21};
// With a width of 16, buttons in this column end at 205 + 16 = 221, just inside the page width of
// 223. There is no room for a wider picture.
constexpr LayoutPoint kDcHighPassButtonPoint{205, 21};
constexpr LayoutPoint kBandwidthLowPassButtonPoint{96, 42};
constexpr LayoutPoint kLfeLowPassButtonPoint{205, 42};
constexpr LayoutPoint kPhaseShiftButtonPoint{105, 87};
constexpr LayoutPoint kAttenuationButtonPoint{205, 87};
// Starts 4 below the compression menu, which ends at 170, and ends at 174 + 14 = 188.
constexpr LayoutPoint kRfProtectionButtonPoint{151, 174};

// Page 3: a number field for each part of the time code, each followed by its rocker.
constexpr LayoutRect kHoursFieldRect{20, 44, 43, 61};
// The parts of the time code repeat every 44: fields start at 20, 64, 108 and 152. Each is 23 wide
// and 17 high, as its picture is.
constexpr LayoutRect kMinutesFieldRect{64, 44, 87, 61};
constexpr LayoutRect kSecondsFieldRect{108, 44, 131, 61};
constexpr LayoutRect kFramesFieldRect{152, 44, 175, 61};
// One to the right of the hours field's edge at 43. The rocker covers 44 to 63 and leaves one free
// column before the minutes field at 64, so a wider field or rocker picture needs a larger step.
constexpr LayoutPoint kHoursRockerPoint{44, 44};
constexpr LayoutPoint kMinutesRockerPoint{88, 44};
constexpr LayoutPoint kSecondsRockerPoint{132, 44};
// Ends at 176 + 19 = 195, within the page width of 223.
constexpr LayoutPoint kFramesRockerPoint{176, 44};

// The rectangle of a control placed by its point: one state of its picture.
constexpr LayoutRect placed(LayoutPoint p, int bitmapId) { return LayoutRect::at(p, bitmap(bitmapId).stateSize()); }

// Every control, for code that walks them all (the artwork generator, the layout checks).
constexpr LayoutControl kControls[] = {
    {"about box", kAboutBoxTag, LayoutKind::kAboutBox, kMainView, kAboutBoxRect, kAboutBoxBitmap},
    {"page button 1", kPageButton1Tag, LayoutKind::kOnOffButton, kMainView,
     placed(kPageButton1Point, kPageButton1Bitmap), kPageButton1Bitmap},
    {"page button 2", kPageButton2Tag, LayoutKind::kOnOffButton, kMainView,
     placed(kPageButton2Point, kPageButton2Bitmap), kPageButton2Bitmap},
    {"page button 3", kPageButton3Tag, LayoutKind::kOnOffButton, kMainView,
     placed(kPageButton3Point, kPageButton3Bitmap), kPageButton3Bitmap},
    {"coding-mode menu", kCodingModeMenuTag, LayoutKind::kMenu, kMainView, kCodingModeMenuRect, kCodingModeMenuBitmap},
    {"data-rate menu", kDataRateMenuTag, LayoutKind::kMenu, kMainView, kDataRateMenuRect, kDataRateMenuBitmap},
    {"bit-stream-mode menu", kBitStreamModeMenuTag, LayoutKind::kMenu, kMainView, kBitStreamModeMenuRect,
     kBitStreamModeMenuBitmap},
    {"dialogue-normalisation menu", kDialogNormMenuTag, LayoutKind::kMenu, kMainView, kDialogNormMenuRect,
     kDialogNormMenuBitmap},
    {"byte-order menu", kByteOrderMenuTag, LayoutKind::kDisplay, kMainView, kByteOrderMenuRect},
    {"LFE button", kLfeButtonTag, LayoutKind::kOnOffButton, kMainView, placed(kLfeButtonPoint, kLfeButtonBitmap),
     kLfeButtonBitmap, kLfeButtonUnavailableBitmap},
    {"sample-rate display", kSampleRateDisplayTag, LayoutKind::kDisplay, kMainView, kSampleRateDisplayRect},
    {"page 1", -1, LayoutKind::kPage, kMainView, kPageRect, kPage1Bitmap},
    {"page 2", -1, LayoutKind::kPage, kMainView, kPageRect, kPage2Bitmap},
    {"page 3", -1, LayoutKind::kPage, kMainView, kPageRect, kPage3Bitmap},

    {"centre-mix menu", kCentreMixMenuTag, LayoutKind::kMenu, kPage1View, kCentreMixMenuRect, kCentreMixMenuBitmap},
    {"surround-mix menu", kSurroundMixMenuTag, LayoutKind::kMenu, kPage1View, kSurroundMixMenuRect,
     kSurroundMixMenuBitmap},
    {"surround-mode menu", kSurroundModeMenuTag, LayoutKind::kMenu, kPage1View, kSurroundModeMenuRect,
     kSurroundModeMenuBitmap},
    {"production-information button", kProductionInfoButtonTag, LayoutKind::kOnOffButton, kPage1View,
     placed(kProductionInfoButtonPoint, kOnOffButtonBitmap), kOnOffButtonBitmap},
    {"copyright button", kCopyrightButtonTag, LayoutKind::kOnOffButton, kPage1View,
     placed(kCopyrightButtonPoint, kOnOffButtonBitmap), kOnOffButtonBitmap},
    {"original-bit-stream button", kOriginalBitStreamButtonTag, LayoutKind::kOnOffButton, kPage1View,
     placed(kOriginalBitStreamButtonPoint, kOnOffButtonBitmap), kOnOffButtonBitmap},
    {"mixing-level menu", kMixingLevelMenuTag, LayoutKind::kMenu, kPage1View, kMixingLevelMenuRect,
     kMixingLevelMenuBitmap},
    {"room-type menu", kRoomTypeMenuTag, LayoutKind::kMenu, kPage1View, kRoomTypeMenuRect, kRoomTypeMenuBitmap},

    {"compression menu", kCompressionMenuTag, LayoutKind::kMenu, kPage2View, kCompressionMenuRect,
     kCompressionMenuBitmap},
    {"de-emphasis button", kDeemphasisButtonTag, LayoutKind::kOnOffButton, kPage2View,
     placed(kDeemphasisButtonPoint, kOnOffButtonBitmap), kOnOffButtonBitmap},
    {"DC high-pass button", kDcHighPassButtonTag, LayoutKind::kOnOffButton, kPage2View,
     placed(kDcHighPassButtonPoint, kOnOffButtonBitmap), kOnOffButtonBitmap},
    {"bandwidth low-pass button", kBandwidthLowPassButtonTag, LayoutKind::kOnOffButton, kPage2View,
     placed(kBandwidthLowPassButtonPoint, kOnOffButtonBitmap), kOnOffButtonBitmap},
    {"LFE low-pass button", kLfeLowPassButtonTag, LayoutKind::kOnOffButton, kPage2View,
     placed(kLfeLowPassButtonPoint, kOnOffButtonBitmap), kOnOffButtonBitmap, kOnOffButtonUnavailableBitmap},
    {"90-degree phase-shift button", kPhaseShiftButtonTag, LayoutKind::kOnOffButton, kPage2View,
     placed(kPhaseShiftButtonPoint, kOnOffButtonBitmap), kOnOffButtonBitmap, kOnOffButtonUnavailableBitmap},
    {"3 dB attenuation button", kAttenuationButtonTag, LayoutKind::kOnOffButton, kPage2View,
     placed(kAttenuationButtonPoint, kOnOffButtonBitmap), kOnOffButtonBitmap, kOnOffButtonUnavailableBitmap},
    {"RF over-modulation protection button", kRfProtectionButtonTag, LayoutKind::kOnOffButton, kPage2View,
     placed(kRfProtectionButtonPoint, kOnOffButtonBitmap), kOnOffButtonBitmap},

    {"hours field", kHoursFieldTag, LayoutKind::kNumberField, kPage3View, kHoursFieldRect, kTimeCodeFieldBitmap},
    {"minutes field", kMinutesFieldTag, LayoutKind::kNumberField, kPage3View, kMinutesFieldRect, kTimeCodeFieldBitmap},
    {"seconds field", kSecondsFieldTag, LayoutKind::kNumberField, kPage3View, kSecondsFieldRect, kTimeCodeFieldBitmap},
    {"frames field", kFramesFieldTag, LayoutKind::kNumberField, kPage3View, kFramesFieldRect, kTimeCodeFieldBitmap},
    {"hours rocker", kHoursRockerTag, LayoutKind::kRocker, kPage3View, placed(kHoursRockerPoint, kTimeCodeRockerBitmap),
     kTimeCodeRockerBitmap},
    {"minutes rocker", kMinutesRockerTag, LayoutKind::kRocker, kPage3View,
     placed(kMinutesRockerPoint, kTimeCodeRockerBitmap), kTimeCodeRockerBitmap},
    {"seconds rocker", kSecondsRockerTag, LayoutKind::kRocker, kPage3View,
     placed(kSecondsRockerPoint, kTimeCodeRockerBitmap), kTimeCodeRockerBitmap},
    {"frames rocker", kFramesRockerTag, LayoutKind::kRocker, kPage3View,
     placed(kFramesRockerPoint, kTimeCodeRockerBitmap), kTimeCodeRockerBitmap},
};

// The picture of page 1, 2 or 3.
constexpr int pageBitmap(int page) { return kPage1Bitmap + page - 1; }

}  // namespace OssraDigitalHyxEditorLayout
