// Helpers for the tests of an editor's generated pictures: the pictures as a bundle carries them, the places
// controls take with them, and a preview of the editor's frame composed the way its controls draw (pictures
// at their places, texts in the toolkit's fonts and colours), written as a snapshot for a person to judge.
#pragma once

#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hyx/CColor.h"
#include "hyx/CFont.h"
#include "platform/port.h"
#include "pluginlib/EditorLayout.h"

class COffscreenContext;

namespace PluginLib {
// For test messages: "w x h", "{l, t, r, b}".
std::ostream& operator<<(std::ostream& os, const LayoutSize& s);
std::ostream& operator<<(std::ostream& os, const LayoutRect& r);
}  // namespace PluginLib

namespace ossra::test {

// bmp<first>.png ... bmp<last>.png from <bundle>/Contents/Resources.
class EditorPictures {
public:
    EditorPictures(const std::string& bundle, int first, int last);
    ~EditorPictures();

    const plat::Port* get(int id) const;       // null when missing or unreadable
    PluginLib::LayoutSize size(int id) const;  // 0 x 0 when missing
    std::vector<int> missing() const;

private:
    int m_first;
    std::vector<std::unique_ptr<plat::Port>> m_pictures;
};

// How many images a control's picture stacks (two for a button, three for a rocker, else one).
int image_count(PluginLib::LayoutKind kind);

// The rectangle a control takes with the pictures at hand: a button or rocker at its top-left point with one
// image of its picture, everything else at its rectangle (a display one pixel wider and taller, where its
// outline runs).
PluginLib::LayoutRect control_rect(const EditorPictures& pictures, const PluginLib::LayoutControl& control);

// Each pair of controls of one view whose rectangles overlap, and each control outside `view` (given as a
// size), as one line each.
std::vector<std::string> layout_faults(const EditorPictures& pictures,
                                       std::span<const PluginLib::LayoutControl> controls, int view,
                                       PluginLib::LayoutSize viewSize);

class EditorPreview {
public:
    EditorPreview(const EditorPictures& pictures, int backgroundId);
    ~EditorPreview();

    // Coordinates of what follows are relative to this point (a page's top-left); (0, 0) at first.
    void setOrigin(PluginLib::LayoutPoint origin) { m_origin = origin; }

    // Image `image` of the picture `id` into `rect` (its top-left, with the size of `rect`).
    void picture(int id, const PluginLib::LayoutRect& rect, int image = 0);
    // Text as a display draws it into `rect`: font number `font` at its standard size.
    void text(const char* text, const PluginLib::LayoutRect& rect, CFont font, CColor colour,
              CHoriTxtAlign align = kCenterAlign, long size = 0);
    // A display without a picture: black box, outline one pixel beyond, white text in font 6.
    void display(const char* text, const PluginLib::LayoutRect& rect);

    // Writes <name>.png and an enlarged <name>_x<zoom>.png into the snapshot folder; answers the first path.
    std::string save(const std::string& name, int zoom = 3);

private:
    const EditorPictures& m_pictures;
    std::unique_ptr<COffscreenContext> m_context;
    PluginLib::LayoutPoint m_origin;
};

}  // namespace ossra::test
