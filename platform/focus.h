// Focus: which window takes the person's keys (the user-focus window) and, inside each window, which text-edit
// object (text_edit.h) takes them (the window's keyboard focus).
//
// Sequence of a field that starts editing: setUserFocusWindow(window) -> advanceKeyboardFocus(window) ->
// TextEdit::focus(true); when the window is deactivated: clearKeyboardFocus(window). Kept with the text-edit
// objects (text_edit.cpp). Main thread only.
#pragma once

namespace plat {

class TextEdit;
class Window;

// The window that takes keys before any other; null when none was set or it has ended.
void setUserFocusWindow(Window* window);
Window* userFocusWindow();

// The text-edit object of the window that has its keyboard focus; null when none.
TextEdit* keyboardFocus(const Window* window);
// Gives the focus to `edit` (one of the window's; null clears it). The object that loses it draws again.
void setKeyboardFocus(Window* window, TextEdit* edit);
// Moves the focus to the window's next text-edit object, in the order of creation (from the last one to the
// first); nothing when the window has none.
void advanceKeyboardFocus(Window* window);
void clearKeyboardFocus(Window* window);

}  // namespace plat
