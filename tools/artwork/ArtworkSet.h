// The pictures of one editor as its generator makes them: each checked against the size the layout gives
// its id, its labels checked against the controls of the view it is the background of, and the texts that
// controls draw on it checked to fit; then all written as bmp<id>.png (ids in five digits) into a folder.
//
// Sequence: add(...) / checkLabels(...) / checkFieldTexts(...) -> write(folder). The generator fails (and
// the build with it) when faults() is not empty.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pluginlib/EditorLayout.h"
#include "tools/artwork/ArtworkCanvas.h"

namespace artwork {

class ArtworkSet {
public:
    explicit ArtworkSet(std::span<const PluginLib::LayoutBitmap> bitmaps) : m_bitmaps(bitmaps) {}

    // The picture of `id`; a fault when the layout gives it another size or does not know it.
    void add(int id, ArtworkCanvas picture);

    // The labels of `canvas`, the picture of view `view`, must not touch any control of that view (nor any
    // page, on the frame's picture); every control must lie inside the picture.
    void checkLabels(const ArtworkCanvas& canvas, std::span<const PluginLib::LayoutControl> controls, int view);

    // Texts drawn centred in `font` on a field picture of `id` (as a display draws them) must stay inside the
    // field and clear of its corner `mark` (picture coordinates).
    void checkFieldTexts(int id, std::span<const std::string_view> texts, const Font& font, const plat::Rect& mark);

    // Writes every picture; false (with a fault) when one cannot be written or a picture is missing.
    bool write(const std::string& folder);

    const std::vector<std::string>& faults() const { return m_faults; }

private:
    const PluginLib::LayoutBitmap* find(int id) const;

    std::span<const PluginLib::LayoutBitmap> m_bitmaps;
    std::map<int, ArtworkCanvas> m_pictures;
    std::vector<std::string> m_faults;
};

// The area a control's own pixels cover: a display outlines one pixel beyond its right and bottom edges.
plat::Rect paintedRect(const PluginLib::LayoutControl& control);

// The box a display draws text in `font` into `field` (its size): the ink, placed as the toolkit centres it.
plat::Rect centredTextInk(std::string_view text, const Font& font, const plat::Rect& field);

// The generator's main: runs `draw` and writes the set into argv[1]; reports faults on stderr and answers
// the process's exit code.
int runGenerator(int argc, char** argv, ArtworkSet& set, void (*draw)(ArtworkSet&));

}  // namespace artwork
