// The single-line text-edit object: one line of Mac OS Roman text in a rectangle of a window's port, with a caret
// or a selection, edited by the keys and clicks handed to it, drawn over its back colour in one font, size and
// colour. A toolkit text field opens one over itself while the person types, and reads the text back when the
// editing ends.
//
// Keys: typed characters come in as Unicode and are kept as Mac OS Roman (a character the set lacks is not
// taken); a typed character replaces the selection; backspace (8) and delete (127) remove the selection or the
// character before or after the caret; left and right (0x1C, 0x1D or their virtual keys) move the caret, home
// (1) and end (4) send it to either end. Keys held with command, option or control are not taken.
//
// Sequence: create(window, frame) -> setText, setBackground, setJustification, setTypeAttributes -> selectAll
// -> activate(true) -> focus(true) -> draw -> key / click ... -> text() -> delete. Every change the person makes
// draws the object again at once. Main thread only.
#pragma once

#include "platform/geometry.h"
#include "platform/port.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

class Window;

class TextEdit {
public:
    enum Justification : int8_t {
        kFlushLeft,
        kCentered,
        kFlushRight,
    };
    // Characters beyond this are not taken.
    static constexpr size_t kMaxTextBytes = 32767;

    // An empty, inactive object without focus over `frame` (port coordinates) of the window's port; null
    // without a window. It holds a reference to the window until it is deleted.
    static TextEdit* create(Window* window, const Rect& frame);
    ~TextEdit();
    TextEdit(const TextEdit&) = delete;
    TextEdit& operator=(const TextEdit&) = delete;

    Window* window() const { return m_window; }
    void setFrameBounds(const Rect& frame);
    const Rect& frameBounds() const { return m_frame; }

    // Replaces the whole text (cut at kMaxTextBytes); the caret goes to its end.
    void setText(std::string_view macRoman);
    const std::string& text() const { return m_text; }

    void setBackground(RGBColor color) { m_background = color; }
    void setJustification(Justification justification) { m_justification = justification; }
    // The font family (text.h), its size in pixels (0: the family's standard size) and the text's colour.
    void setTypeAttributes(int16_t family, int16_t size, RGBColor color);

    // Byte offsets into the text; start <= end. An empty selection is the caret.
    void selectAll();
    void setSelection(size_t start, size_t end);
    size_t selectionStart() const { return m_selStart; }
    size_t selectionEnd() const { return m_selEnd; }

    // Only an active object with the window's keyboard focus shows its caret or selection.
    void activate(bool active);
    bool isActive() const { return m_active; }
    void focus(bool focused);
    bool hasFocus() const;

    // Draws into the window's port inside the frame: the back colour, the text on the baseline that centres
    // the font's ascent and descent, the selection inverted or the caret.
    void draw();

    // A key (see above); `virtualKey` as events.h numbers the arrows. True when it was taken.
    bool key(char32_t character, uint8_t virtualKey = 0, uint32_t modifiers = 0);
    // A click at `where` (port coordinates): inside the frame the caret goes to the character boundary
    // nearest to it, by the measured widths of the characters, and the answer is true.
    bool click(Point where);
    // The I-beam cursor over the frame, the arrow elsewhere.
    void adjustCursor(Point where) const;

    // Where a text's first character starts and where its baseline lies (port coordinates), as drawn now.
    Point textOrigin() const;

private:
    TextEdit(Window* window, const Rect& frame);

    DrawingState textSettings() const;
    int32_t widthOf(size_t bytes) const;  // of the first `bytes` of the text
    void replaceSelection(std::string_view bytes);
    void moveCaret(size_t offset);
    void scrollToCaret();
    void changed();

    Window* m_window;
    Rect m_frame;
    std::string m_text;
    size_t m_selStart = 0;
    size_t m_selEnd = 0;
    int32_t m_scroll = 0;  // pixels of a text wider than the frame scrolled out at the left
    RGBColor m_background = kWhiteColor;
    RGBColor m_color = kBlackColor;
    int16_t m_family = 0;
    int16_t m_size = 0;
    Justification m_justification = kFlushLeft;
    bool m_active = false;
};

}  // namespace plat
