// The look both editors share: the palette, the fonts of labels and titles, and the pictures of their kinds
// of control (menu fields, number fields, check boxes, pill buttons, page tabs, rockers) and of the panels,
// bezels and labels drawn into backgrounds.
//
// Buttons come as pictures of two states stacked (off above, on below), rockers as three images (upper half
// pressed, at rest, lower half pressed); every other picture is one image of the size asked for.
#pragma once

#include <string_view>

#include "tools/artwork/ArtworkCanvas.h"

namespace artwork {

namespace palette {
constexpr Color kBase{21, 24, 29};         // behind the panels
constexpr Color kPanel{33, 37, 44};        // panels and pages
constexpr Color kPanelEdge{54, 61, 71};    // their outline
constexpr Color kPanelLight{42, 47, 55};   // the highlight along a panel's top
constexpr Color kLabel{170, 180, 192};     // control labels
constexpr Color kHeader{104, 158, 178};    // group headers
constexpr Color kRule{50, 57, 67};         // the line after a group header
constexpr Color kNote{122, 133, 146};      // explanatory text
constexpr Color kTitle{226, 230, 235};     // the editor's name
constexpr Color kSubtitle{128, 140, 154};  // what it is
constexpr Color kAccent{255, 174, 60};     // lit: an on state, the selected page
constexpr Color kAccentInk{48, 30, 6};     // text on a lit surface
constexpr Color kBezel{66, 75, 88};        // ring around a field
constexpr Color kBlack{0, 0, 0};
}  // namespace palette

namespace fonts {
constexpr Font kLabel{0, 10, false};
constexpr Font kHeader{0, 9, true};
constexpr Font kNote{0, 10, false};
constexpr Font kTitle{0, 13, true};
constexpr Font kSubtitle{0, 12, false};
constexpr Font kButton{0, 9, true};
}  // namespace fonts

// A panel: rounded, outlined, with a lighter line along its top.
void drawPanel(ArtworkCanvas& canvas, const plat::Rect& area);

// A group header at (x, baseline) in capitals, followed by a rule up to `ruleEnd`.
void drawGroupHeader(ArtworkCanvas& canvas, std::string_view text, int32_t x, int32_t baseline, int32_t ruleEnd);

// The ring around a field whose own pixels cover `field` (a display, which fills its rectangle and one pixel
// beyond its right and bottom edges, passes that larger area).
void drawFieldBezel(ArtworkCanvas& canvas, const plat::Rect& field);

// A menu's picture: a raised field with a small corner mark that says it opens.
ArtworkCanvas menuPicture(PluginLib::LayoutSize size);
// Where that mark lies in a menu picture of `size`: the texts a menu shows must stay clear of it.
plat::Rect menuMark(PluginLib::LayoutSize size);
// A number field's picture: an inset black field.
ArtworkCanvas numberFieldPicture(PluginLib::LayoutSize size);
// A check box, off and on; `available` false draws both states flat grey and struck through.
ArtworkCanvas checkBoxPicture(PluginLib::LayoutSize stateSize, bool available);
// A pill button that names its state: "OFF" dark, "ON" lit; `available` false draws both states hatched,
// "N/A".
ArtworkCanvas pillPicture(PluginLib::LayoutSize stateSize, bool available);
// A page tab, not selected and selected. The selected tab opens into the page below it.
ArtworkCanvas tabPicture(PluginLib::LayoutSize stateSize, std::string_view name);
// A rocker for a number: "+" on its upper half, "-" on its lower half; images: upper pressed, at rest, lower
// pressed.
ArtworkCanvas rockerPicture(PluginLib::LayoutSize imageSize);
// A page background: the panel colour, outlined on its left and right; along its top the outline leaves an
// opening where the page's own (selected) tab joins it. The background below continues the panel (see
// drawPanel), so the page has no bottom edge of its own.
ArtworkCanvas pagePicture(PluginLib::LayoutSize size, int32_t tabLeft, int32_t tabRight);
// The about button drawn into a background.
void drawAboutButton(ArtworkCanvas& canvas, const plat::Rect& area);
// The five main loudspeakers in a ring around the listener, with the LFE behind the centre; for a dark or a
// light picture.
void drawSpeakerLayout(ArtworkCanvas& canvas, plat::Point listener, int32_t radius, bool light);
// The editor's name at the top left: "Ossra Digital" and what the editor is.
void drawTitle(ArtworkCanvas& canvas, int32_t x, int32_t baseline, std::string_view what);

}  // namespace artwork
