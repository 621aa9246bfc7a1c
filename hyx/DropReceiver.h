// The drop receiver: files and text dropped on an editor window reach the editor's frame as an item list.
//
// Items handed to CFrame::onDrop:
//   files (type 0): an array of pointers, one per dropped file, each to the file's absolute path (UTF-8, zero
//                   terminated); count = the number of files.
//   text (type 1):  an array of one pointer to the dropped text (Mac OS Roman, zero terminated); count = its
//                   length in bytes.
// The lists and what they point to belong to the receiver and live only during the call.
//
// A frame installs the receiver on its window when it is made and removes it when it ends
// (CFrame::setDropActive). Main (editor) thread.
#pragma once

#include <cstdint>

class CFrame;

namespace plat {
class Drag;
class Window;
}  // namespace plat

// Drop item kinds.
enum : long {
    kDropFiles = 0,
    kDropText = 1,
};

void install_drop(CFrame* frame);
void remove_drop(CFrame* frame);

// Takes the files of a drop (any text after them is left), else its first text (no later item is looked at),
// and hands them to the frame at the mouse location. Accepts (0) exactly when a view of the frame took the
// drop; otherwise, and for a drop with nothing to take, answers kDragNotAcceptedErr.
int32_t drag_receiver(plat::Window* window, void* frame, plat::Drag* drag);
