// The host's description of settings views, read from the module's "skin.xml". Our own small format:
//
//   <skin>
//     <description name="AudioCodecSettings" width="320" height="88">
//       <control parameter="AddWaveHeader" label="Add WAVE header" left="16" top="16" width="288" height="24"/>
//       ...
//     </description>
//     ...
//   </skin>
//
// A description names a view and its size; each control shows the controller's parameter of that name
// (the host picks the widget by the parameter's value type) at its place. Every attribute shown is required
// except `label`, which defaults to the parameter's name; geometry is in whole non-negative pixels. Any other
// element, attribute or text is an error, as is a second description of one name.
#pragma once

#include "codec/base/plug_view.h"

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct SkinControl {
    std::string parameter;
    std::string label;
    Korvandel::ViewRect rect;
};

struct SkinDescription {
    std::string name;
    Korvandel::ViewRect rect;  // left and top 0
    std::vector<SkinControl> controls;
};

// Reads a whole skin text. On failure: false, nothing in `descriptions`, and `error` says "line N: what".
bool parseSkin(std::string_view text, std::vector<SkinDescription>& descriptions, std::string& error);

}  // namespace host
