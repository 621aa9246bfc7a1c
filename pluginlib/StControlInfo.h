// The records an editor is built from: one control's description, as the description reader fills it and
// the editor base takes it over, and the resource ids of an editor's descriptions.
#pragma once

#include <cstdint>

// One editor control. Numbers a description does not give are -1 (x, y, width and height: take them from
// the control's bitmap; drawMode and alpha: the control's defaults).
struct StControlInfo {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t tag;         // the control's number: the count of control records when it was read
    int32_t parameter;   // index of the bound parameter, -1 when none
    int32_t background;  // bitmap ids, -1 when none
    int32_t handle;
    int32_t groupIndex;  // how many controls of its group were read before it; -1 without a group
    int32_t fontsize;
    int32_t container;  // number (1 to 63) of the container it belongs to, -1 outside any
    int32_t handleOver;
    int32_t backgroundOver;
    float drawMode;  // also the logarithm base of logarithmic knobs
    float alpha;
    char group[64];
    char name[64];
    char type[64];  // the element's name: the control keyword
    char style[128];
    char fgColor[32];
    char bgColor[32];
    bool normalised;  // set by the editor: the control holds host values 0..1, else native values
    bool refresh;     // set by the editor: idle updates it when its parameter changed
};

// Resource ids of the descriptions an editor reads: first to last inclusive, then the main one.
struct StUserInterfaceIds {
    int32_t first;
    int32_t main;
    int32_t last;
};
