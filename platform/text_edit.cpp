/*
 * Keeps one line of bytes with a selection, and turns keys and clicks into changes of both. An
 * edit runs through replaceSelection or moveCaret, which scrolls the caret into view, and then
 * through changed, which redraws. Positions come from textOrigin plus the measured width of the
 * text before them, in drawing and in hit-testing alike, so a click lands where the text is seen.
 * Keyboard focus lives outside the objects in a list shared by all windows, and draw consults it
 * to decide whether a caret or selection shows.
 */
#include "platform/text_edit.h"

#include "platform/cursor.h"
#include "platform/events.h"
#include "platform/focus.h"
#include "platform/input.h"
#include "platform/mac_roman.h"
#include "platform/raster.h"
#include "platform/text.h"
#include "platform/window.h"

#include <algorithm>
#include <vector>

namespace plat {
namespace {

// Character codes of the keys that edit rather than type.
enum : char32_t {
    kHomeKey = 1,
    kEndKey = 4,
    kBackspaceKey = 8,
    kLeftArrowKey = 0x1C,
    kRightArrowKey = 0x1D,
    kUpArrowKey = 0x1E,
    kDownArrowKey = 0x1F,
    kDeleteKey = 0x7F,
};

constexpr uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Every text-edit object alive, in the order of creation, and the keyboard focus of each window (by id).
std::vector<TextEdit*> edits;
struct WindowFocus {
    int32_t windowId;
    TextEdit* edit;
};
// At most one entry per window, and its edit is not null: setKeyboardFocus removes the old entry
// before adding one, and a window without focus has no entry.
std::vector<WindowFocus> focuses;
// An id rather than a pointer, looked up again on each request; 0 means no window.
int32_t userFocusId = 0;

// The pointer goes into the vector, so it holds only until focuses changes.
WindowFocus* focusOf(const Window* window) {
    if (window == nullptr) return nullptr;
    for (WindowFocus& f : focuses)
        if (f.windowId == window->id()) return &f;
    return nullptr;
}

// fillRect paints in the port's foreground colour, which is borrowed for the call and put back.
void fill(Port& port, const Rect& area, RGBColor color) {
    const RGBColor fore = port.state().foreColor;
    port.state().foreColor = color;
    fillRect(port, area, kSolid);
    port.state().foreColor = fore;
}

}  // namespace

// Focus.

void setUserFocusWindow(Window* window) { userFocusId = window ? window->id() : 0; }

Window* userFocusWindow() { return userFocusId ? Window::withId(userFocusId) : nullptr; }

TextEdit* keyboardFocus(const Window* window) {
    const WindowFocus* f = focusOf(window);
    return f ? f->edit : nullptr;
}

// Refuses an edit that belongs to another window. The one losing the focus is redrawn here; the
// one gaining it is not, so its caret appears at its next draw.
void setKeyboardFocus(Window* window, TextEdit* edit) {
    if (window == nullptr) return;
    if (edit && edit->window() != window) return;
    TextEdit* previous = keyboardFocus(window);
    if (previous == edit) return;
    std::erase_if(focuses, [window](const WindowFocus& f) { return f.windowId == window->id(); });
    if (edit) focuses.push_back({window->id(), edit});
    // Only after the list has changed: draw asks hasFocus, and would otherwise paint the old caret
    // again.
    if (previous) previous->draw();
}

// Goes round the window's edits in order of creation. From the last one, or when none has the
// focus, it goes to the first.
void advanceKeyboardFocus(Window* window) {
    if (window == nullptr) return;
    std::vector<TextEdit*> own;
    for (TextEdit* e : edits)
        if (e->window() == window) own.push_back(e);
    if (own.empty()) return;
    auto at = std::find(own.begin(), own.end(), keyboardFocus(window));
    setKeyboardFocus(window, at == own.end() || at + 1 == own.end() ? own.front() : *(at + 1));
}

void clearKeyboardFocus(Window* window) { setKeyboardFocus(window, nullptr); }

// The object.

TextEdit* TextEdit::create(Window* window, const Rect& frame) {
    if (window == nullptr) return nullptr;
    return new TextEdit(window, frame);
}

// The reference keeps m_window usable for as long as the object lives; the destructor gives it
// back.
TextEdit::TextEdit(Window* window, const Rect& frame) : m_window(window), m_frame(frame) {
    m_window->retain();
    edits.push_back(this);
}

// Leaves both lists before the object is gone, so neither keeps a dangling pointer. Nothing is
// redrawn and no other edit receives the focus.
TextEdit::~TextEdit() {
    std::erase(edits, this);
    std::erase_if(focuses, [this](const WindowFocus& f) { return f.edit == this; });
    m_window->release();
}

void TextEdit::setFrameBounds(const Rect& frame) {
    m_frame = frame;
    scrollToCaret();
}

void TextEdit::setText(std::string_view macRoman) {
    m_text.assign(macRoman.substr(0, kMaxTextBytes));
    m_selStart = m_selEnd = m_text.size();
    m_scroll = 0;
    scrollToCaret();
}

void TextEdit::setTypeAttributes(int16_t family, int16_t size, RGBColor color) {
    m_family = family;
    m_size = size;
    m_color = color;
    scrollToCaret();
}

void TextEdit::selectAll() { setSelection(0, m_text.size()); }

// The end is limited first and the start then to the end, so a reversed range collapses to a
// caret: (7, 3) gives 3, 3.
void TextEdit::setSelection(size_t start, size_t end) {
    end = std::min(end, m_text.size());
    m_selStart = std::min(start, end);
    m_selEnd = end;
    scrollToCaret();
}

// Sets the flag only; the caret or selection changes on screen at the next draw.
void TextEdit::activate(bool active) { m_active = active; }

void TextEdit::focus(bool focused) {
    if (focused)
        setKeyboardFocus(m_window, this);
    else if (hasFocus())
        clearKeyboardFocus(m_window);
}

bool TextEdit::hasFocus() const { return keyboardFocus(m_window) == this; }

// A separate state, so that measuring leaves the port alone. Family and size must match what draw
// sets, or the caret and clicks would miss the characters.
DrawingState TextEdit::textSettings() const {
    DrawingState s;
    s.textFont = m_family;
    s.textSize = m_size;
    return s;
}

int32_t TextEdit::widthOf(size_t bytes) const {
    return textWidth(textSettings(), std::string_view(m_text).substr(0, bytes));
}

Point TextEdit::textOrigin() const {
    const FontMetrics m = fontMetrics(textSettings());
    const int32_t height = m_frame.height();
    // In a frame of height 20 with ascent 12 and descent 3, 5 pixels are spare: the baseline lies
    // 3 + 2 above the bottom. A frame lower than the font keeps the descent visible and loses the
    // top of the characters.
    const int32_t baseline = height < m.ascent + m.descent
                                 ? m_frame.bottom - m.descent
                                 : m_frame.bottom - m.descent - (height - m.ascent - m.descent) / 2;
    const int32_t width = widthOf(m_text.size());
    int32_t start = m_frame.left - m_scroll;
    // Justification counts only while the text fits. A wider text starts at the left edge, moved
    // by m_scroll.
    if (width <= m_frame.width()) {
        if (m_justification == kCentered)
            start = (m_frame.left + m_frame.right - width) / 2;
        else if (m_justification == kFlushRight)
            start = m_frame.right - width;
    }
    return {start, baseline};
}

// Moves the text no further than needed to show the selection's end, so anything that changes the
// text, font, frame or selection calls it.
void TextEdit::scrollToCaret() {
    const int32_t width = widthOf(m_text.size());
    const int32_t room = m_frame.width();
    if (width <= room) {
        m_scroll = 0;
        return;
    }
    // The caret's pixel column stays inside the frame.
    const int32_t caret = widthOf(m_selEnd);
    if (caret - m_scroll < 0) m_scroll = caret;
    // With room 100 and the caret at 150, the scroll becomes 150 - 99 = 51 and the caret stands in
    // the frame's last column.
    if (caret - m_scroll > room - 1) m_scroll = caret - (room - 1);
    // The extra pixel leaves a column for a caret after the last character. The upper bound is
    // positive here, since the text is wider than the frame.
    m_scroll = std::clamp(m_scroll, 0, width - room + 1);
}

void TextEdit::draw() {
    Port& port = m_window->port();
    // The port's whole state is saved, because the clip, pen, colours and text settings are all
    // replaced below.
    const DrawingState saved = port.state();
    DrawingState& s = port.state();
    s.clip = m_frame;
    s.pen = PenState();
    fill(port, m_frame, m_background);

    s.textFont = m_family;
    s.textSize = m_size;
    s.textFace = 0;
    // The back is already filled, so only ink is drawn; copy mode would paint cells in the port's
    // own back colour over it.
    s.textMode = kModeSourceOr;
    const FontMetrics m = fontMetrics(s);
    const Point origin = textOrigin();
    const bool showSelection = m_active && hasFocus();
    const std::string_view all(m_text);

    // Each run starts at the measured width of all text before it, so splitting the line around a
    // selection does not shift any character.
    auto drawRun = [&](size_t from, size_t to, RGBColor color) {
        s.foreColor = color;
        s.pen.location = {origin.h + widthOf(from), origin.v};
        drawText(port, all.substr(from, to - from));
    };
    if (showSelection && m_selStart < m_selEnd) {
        // The selection inverted: the text's colour behind, the back colour for its characters.
        const int32_t left = origin.h + widthOf(m_selStart);
        const int32_t right = origin.h + widthOf(m_selEnd);
        fill(port, {left, origin.v - m.ascent, right, origin.v + m.descent}, m_color);
        drawRun(0, m_selStart, m_color);
        drawRun(m_selStart, m_selEnd, m_background);
        drawRun(m_selEnd, m_text.size(), m_color);
    } else {
        drawRun(0, m_text.size(), m_color);
        if (showSelection) {
            // Flush-right text, or text exactly as wide as the frame, puts the caret at the right
            // edge, just outside the clip; it is pulled in by a pixel.
            const int32_t h = std::clamp(origin.h + widthOf(m_selEnd), m_frame.left, m_frame.right - 1);
            fill(port, {h, origin.v - m.ascent, h + 1, origin.v + m.descent}, m_color);
        }
    }
    port.state() = saved;
    flushPortBuffer(&port);
}

// Inserts, replaces or, with empty bytes, deletes, and leaves the caret after what was put in.
// Bytes beyond the limit are cut: a full text without a selection has room 0 and stays as it is.
// The room cannot go below zero, because setText keeps to the same limit.
void TextEdit::replaceSelection(std::string_view bytes) {
    const size_t room = kMaxTextBytes - (m_text.size() - (m_selEnd - m_selStart));
    bytes = bytes.substr(0, room);
    m_text.replace(m_selStart, m_selEnd - m_selStart, bytes);
    moveCaret(m_selStart + bytes.size());
}

void TextEdit::moveCaret(size_t offset) {
    m_selStart = m_selEnd = std::min(offset, m_text.size());
    scrollToCaret();
}

void TextEdit::changed() { draw(); }

bool TextEdit::key(char32_t character, uint8_t virtualKey, uint32_t modifiers) {
    if (modifiers & (kModifierCommand | kModifierOption | kModifierControl)) return false;
    const bool selection = m_selStart < m_selEnd;
    // The virtual key wins over the character, so an arrow works whatever character came with it.
    if (virtualKey == kVirtualKeyLeft) character = kLeftArrowKey;
    if (virtualKey == kVirtualKeyRight) character = kRightArrowKey;
    if (virtualKey == kVirtualKeyUp) character = kUpArrowKey;
    if (virtualKey == kVirtualKeyDown) character = kDownArrowKey;
    switch (character) {
        case kHomeKey: moveCaret(0); break;
        case kEndKey: moveCaret(m_text.size()); break;
        // With a selection the arrows only collapse it: for 2 to 5, left gives 2 and right gives
        // 5. Without one, moveCaret stops a step past the end.
        case kLeftArrowKey: moveCaret(selection ? m_selStart : (m_selStart ? m_selStart - 1 : 0)); break;
        case kRightArrowKey: moveCaret(selection ? m_selEnd : m_selEnd + 1); break;
        case kUpArrowKey:
        case kDownArrowKey: return true;  // one line: nowhere to go
        case kBackspaceKey:
            // Nothing to remove, but the key still counts as taken; the same holds for delete at
            // the end.
            if (!selection && m_selStart == 0) return true;
            // Widens the caret to a selection of one character, which replaceSelection then
            // removes.
            if (!selection) --m_selStart;
            replaceSelection({});
            break;
        case kDeleteKey:
            if (!selection && m_selEnd == m_text.size()) return true;
            if (!selection) ++m_selEnd;
            replaceSelection({});
            break;
        default: {
            uint8_t byte = 0;
            // Other control characters, such as return, tab and escape, are answered with false
            // and leave the text unchanged.
            if (character < 0x20 || !unicodeToMacRoman(character, byte)) return false;
            const char typed = char(byte);
            replaceSelection(std::string_view(&typed, 1));
            break;
        }
    }
    changed();
    return true;
}

// Keyboard focus is not touched, so the new caret shows only if the object is active and already
// has it.
bool TextEdit::click(Point where) {
    if (where.h < m_frame.left || where.h >= m_frame.right || where.v < m_frame.top || where.v >= m_frame.bottom)
        return false;
    // The boundary nearest to the click: past a character's middle the caret goes after it.
    const int32_t x = where.h - textOrigin().h;
    size_t offset = 0;
    int32_t before = 0;
    while (offset < m_text.size()) {
        const int32_t after = widthOf(offset + 1);
        // With a first character 7 pixels wide the border is (0 + 7 + 1) / 2 = 4: x 3 stays before
        // it, x 4 goes after it. A click left of the text gives offset 0, one beyond its end the
        // text's length.
        if (x < (before + after + 1) / 2) break;
        before = after;
        ++offset;
    }
    moveCaret(offset);
    changed();
    return true;
}

void TextEdit::adjustCursor(Point where) const {
    const bool inside =
        where.h >= m_frame.left && where.h < m_frame.right && where.v >= m_frame.top && where.v < m_frame.bottom;
    setCursor(inside ? kIBeamCursor : kArrowCursor);
}

}  // namespace plat
