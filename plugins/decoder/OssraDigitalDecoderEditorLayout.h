// Layout of the decoder's editor: the tag, place and picture of every control and the size of every picture
// in the bundle's Resources (bmp01001.png to bmp01005.png). The editor builds its controls from these places;
// the artwork generator draws the pictures to these sizes and puts labels only where no control lies.
//
// The LFE button is placed by its top-left point and takes the size of one state of its picture; menus take
// their rectangles, and their picture has exactly that size.
#pragma once

#include "pluginlib/EditorLayout.h"

namespace OssraDigitalDecoderEditorLayout {

using PluginLib::LayoutBitmap;
using PluginLib::LayoutControl;
using PluginLib::LayoutKind;
using PluginLib::LayoutPoint;
using PluginLib::LayoutRect;
using PluginLib::LayoutSize;

// Picture ids.
enum : int {
    kFirstBitmap = 1001,
    kBitmapCount = 5,
    kBackgroundBitmap = 1001,
    kLfeButtonBitmap = 1002,
    kLfeButtonUnavailableBitmap = 1003,
    kMenuBitmap = 1004,  // all four menus
    kAboutBoxBitmap = 1005,
};

// Control tags.
enum : int {
    kAboutBoxTag = 0,
    kLfeButtonTag = 1,
    kOutputModeMenuTag = 2,
    kKaraokeModeMenuTag = 3,
    kCompressionModeMenuTag = 4,
    kDualMonoModeMenuTag = 5,
};

enum : int { kMainView = 0 };

// Picture sizes. The LFE button's pictures stack its off and on states; the one shown when LFE is not
// available has the size of the one it replaces.
constexpr LayoutSize kBackgroundSize{408, 244};
constexpr LayoutSize kLfeButtonStateSize{44, 14};
constexpr LayoutSize kMenuSize{214, 14};
constexpr LayoutSize kAboutBoxSize = kBackgroundSize;  // the splash covers the whole editor

constexpr LayoutBitmap kBitmaps[kBitmapCount] = {
    {kBackgroundBitmap, kBackgroundSize},
    {kLfeButtonBitmap, kLfeButtonStateSize.stacked(2), 2},
    {kLfeButtonUnavailableBitmap, kLfeButtonStateSize.stacked(2), 2},
    {kMenuBitmap, kMenuSize},
    {kAboutBoxBitmap, kAboutBoxSize},
};

constexpr const LayoutBitmap& bitmap(int id) { return kBitmaps[id - kFirstBitmap]; }

constexpr LayoutRect kAboutBoxRect{297, 200, 388, 227};
constexpr LayoutRect kAboutVersionRect{0, 200, 145, 215};    // version text over the splash
constexpr LayoutRect kAboutCopyrightRect{0, 220, 145, 235};  // copyright text over the splash
constexpr LayoutPoint kLfeButtonPoint{218, 166};
constexpr LayoutRect kOutputModeMenuRect{177, 32, 391, 46};
constexpr LayoutRect kKaraokeModeMenuRect{177, 86, 391, 100};
constexpr LayoutRect kCompressionModeMenuRect{177, 113, 391, 127};
constexpr LayoutRect kDualMonoModeMenuRect{177, 140, 391, 154};

// Every control, for code that walks them all (the artwork generator, the layout checks).
constexpr LayoutControl kControls[] = {
    {"about box", kAboutBoxTag, LayoutKind::kAboutBox, kMainView, kAboutBoxRect, kAboutBoxBitmap},
    {"LFE button", kLfeButtonTag, LayoutKind::kOnOffButton, kMainView,
     LayoutRect::at(kLfeButtonPoint, kLfeButtonStateSize), kLfeButtonBitmap, kLfeButtonUnavailableBitmap},
    {"output-mode menu", kOutputModeMenuTag, LayoutKind::kMenu, kMainView, kOutputModeMenuRect, kMenuBitmap},
    {"karaoke-mode menu", kKaraokeModeMenuTag, LayoutKind::kMenu, kMainView, kKaraokeModeMenuRect, kMenuBitmap},
    {"compression-mode menu", kCompressionModeMenuTag, LayoutKind::kMenu, kMainView, kCompressionModeMenuRect,
     kMenuBitmap},
    {"dual-mono-mode menu", kDualMonoModeMenuTag, LayoutKind::kMenu, kMainView, kDualMonoModeMenuRect, kMenuBitmap},
};

}  // namespace OssraDigitalDecoderEditorLayout
