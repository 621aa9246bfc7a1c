/*
 * Shows a text and, when clicked, lays a platform edit object over itself for typing. takeFocus
 * creates that object and installs an event handler on the window; the handler feeds it keys and
 * clicks until something calls looseFocus, which takes over the typed text, ends the edit through
 * closeEdit and then tells the listener. A non-null m_platformControl means that an edit is
 * running. gTextEditCanceled carries a cancel from the handler to looseFocus and is cleared when
 * focus is taken.
 */
#include "hyx/CTextEdit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/focus.h"
#include "platform/input.h"
#include "platform/mac_roman.h"
#include "platform/text_edit.h"
#include "platform/window.h"

bool gTextEditCanceled = false;
plat::EventHandler* gTextEditEventHandler = nullptr;

namespace {

constexpr size_t kLongestText = CParamDisplay::kTextBytes - 1;

enum : uint32_t {
    kReturnKey = 13,
    kEnterKey = 3,
    kEscapeKey = 27,
};

// Copies at most kLongestText bytes of `from` and ends them with a zero.
void copyText(char* to, const char* from) {
    // The limit leaves room for the zero: 300 bytes of input give 255 bytes of text and the
    // terminator at index 255.
    const size_t n = std::min(std::strlen(from), kLongestText);
    std::memcpy(to, from, n);
    to[n] = 0;
}

}  // namespace

// The base class takes no listener or tag, so both are set in the body. The system's double-click
// time is raised to kShortestDoubleClick when it is shorter. A null text leaves m_text as it was
// initialised.
CTextEdit::CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* txt, CBitmap* background,
                     long style)
    : CParamDisplay(size, background, style),
      m_doubleClickInterval(std::max<long>(long(plat::doubleClickTime()), kShortestDoubleClick)) {
    m_listener = listener;
    this->tag = tag;
    if (txt) copyText(m_text, txt);
}

// Closes a running edit without taking over its text or telling the listener; the window's handler
// holds a pointer to this object and must go with it.
CTextEdit::~CTextEdit() { closeEdit(); }

void CTextEdit::setText(char* txt) {
    if (!txt) return;
    // The text is cut before it is compared, so an overlong text that matches the stored one in
    // its first 255 bytes counts as unchanged.
    char text[kTextBytes];
    copyText(text, txt);
    if (std::strcmp(text, m_text) == 0) return;
    std::memcpy(m_text, text, kTextBytes);
    if (m_platformControl) m_platformControl->setText(m_text);
    setDirty(true);
}

void CTextEdit::getText(char* txt) {
    // The caller's buffer must have room for the whole text and its zero, up to kTextBytes.
    if (txt) std::memcpy(txt, m_text, std::strlen(m_text) + 1);
}

void CTextEdit::setTextEditConvert(TextEditConvert editConvert) { m_editConvert = editConvert; }

void CTextEdit::setTextEditConvert(TextEditConvertWithData editConvert, void* userData) {
    m_editConvert2 = editConvert;
    m_userData = userData;
}

void CTextEdit::draw(CDrawContext* context) {
    // During an edit the platform object paints the text, and the conversions are not used.
    if (m_platformControl) {
        m_platformControl->draw();
        return;
    }
    char string[kTextBytes] = {};
    if (m_editConvert2)
        m_editConvert2(m_text, string, m_userData);
    else if (m_editConvert)
        m_editConvert(m_text, string);
    else
        std::snprintf(string, sizeof string, "%s", m_text);
    endText(string);
    drawText(context, string);
}

void CTextEdit::mouse(CDrawContext* context, CPoint& /*where*/) {
    if (!getMouseEnabled()) return;
    if (!(CDrawContext::getMouseButtons() & kMouseLeft)) return;
    // The edit is already running here; its clicks reach the edit object through the window's
    // handler.
    if (m_frame && m_frame->getEditView() == this) return;
    if ((m_style & kDoubleClickStyle) && !isDoubleClick()) return;
    if (m_frame) m_frame->setEditView(this);
    takeFocus(context);
}

// With an interval of 500, clicks at 1000 and 1300 make a double click because 1300 lies before
// 1500. The stored time then returns to 0, so a third click starts a new pair instead of
// completing another. Without a frame the time is 0 and no double click is found.
bool CTextEdit::isDoubleClick() {
    const long now = m_frame ? long(m_frame->getTicks()) : 0;
    if (m_lastClickTime > 0 && plat::clockBefore(uint32_t(now), uint32_t(m_lastClickTime + m_doubleClickInterval))) {
        m_lastClickTime = 0;
        return true;
    }
    m_lastClickTime = now;
    return false;
}

void CTextEdit::takeFocus(CDrawContext* context) {
    // A cancel left from an earlier edit must not discard what is typed in this one.
    gTextEditCanceled = false;
    if (m_platformControl || !m_frame) return;
    plat::Window* window = m_frame->getSystemWindow();
    CRect rect(m_size);
    // m_size is in the parent's coordinates; the context's origin offset moves the rectangle to
    // where the control is drawn in the window.
    if (context) rect.offset(context->getOriginOffset().h, context->getOriginOffset().v);
    plat::TextEdit* edit = plat::TextEdit::create(
        window, {int32_t(rect.left), int32_t(rect.top), int32_t(rect.right), int32_t(rect.bottom)});
    if (!edit) return;
    m_platformControl = edit;
    if (m_text[0]) edit->setText(m_text);

    plat::RGBColor back, ink;
    CColor2RGBColor(m_backColor, back);
    CColor2RGBColor(m_fontColor, ink);
    edit->setBackground(back);
    edit->setJustification(m_horiTxtAlign == kLeftAlign    ? plat::TextEdit::kFlushLeft
                           : m_horiTxtAlign == kRightAlign ? plat::TextEdit::kFlushRight
                                                           : plat::TextEdit::kCentered);
    // Font numbers beyond the table fall back to font 0, which keeps the size lookup within its
    // bounds.
    const CFont font = m_fontID < kNumFonts ? m_fontID : 0;
    edit->setTypeAttributes(fontFamilyOf(font), int16_t(standardFontSize[font]), ink);

    edit->selectAll();
    edit->activate(true);
    plat::setUserFocusWindow(window);
    plat::advanceKeyboardFocus(window);
    edit->focus(true);
    edit->draw();

    // The handler receives this object as a bare pointer, so it has to be removed before the
    // object dies; closeEdit does that.
    m_handler = window->installHandler({{plat::kEventClassMouse, plat::kMouseEventMoved},
                                        {plat::kEventClassMouse, plat::kMouseEventDown},
                                        {plat::kEventClassMouse, plat::kMouseEventUp},
                                        {plat::kEventClassWindow, plat::kWindowEventDeactivated},
                                        {plat::kEventClassKeyboard, plat::kKeyEventRawKeyDown},
                                        {plat::kEventClassKeyboard, plat::kKeyEventRawKeyRepeat}},
                                       &CTextEdit::CarbonEventsTextControlProc, this);
    gTextEditEventHandler = m_handler;
}

void CTextEdit::looseFocus(CDrawContext* context) {
    if (!m_platformControl) return;
    // Whatever the listener does with the control, it lives until this edit has ended.
    CViewHold hold(this);
    if (m_frame && m_frame->getEditView() == this) {
        // The frame asks this control to lose the focus once more; that call ends the edit, this one is done.
        m_frame->setEditView(nullptr);
        // The nested call has normally closed the edit by now; if it is still open, this call
        // carries on and ends it.
        if (!m_platformControl) return;
    }

    char oldText[kTextBytes];
    std::memcpy(oldText, m_text, kTextBytes);
    if (!gTextEditCanceled) {
        // This refers to text held by the edit object, so it must be copied before closeEdit
        // deletes that object. An empty edit leaves the old text in place, and longer input is cut
        // to 255 bytes.
        const std::string& typed = m_platformControl->text();
        if (!typed.empty()) {
            const size_t n = std::min(typed.size(), kLongestText);
            std::memcpy(m_text, typed.data(), n);
            m_text[n] = 0;
        }
    }
    // The edit is closed before anyone is told, so a listener that calls back finds no edit
    // running and can set the text directly.
    closeEdit();
    setDirty(true);

    // A cancelled or unchanged edit does not reach the listener, but the notification at the end
    // is sent in either case.
    if (std::strcmp(oldText, m_text) != 0 && m_listener) {
        if (context || !m_frame) {
            m_listener->valueChanged(context, this);
        } else {
            // The event handler has no drawing context to pass, so one is made for the window,
            // with its origin at the parent view's corner.
            plat::Window* window = m_frame->getSystemWindow();
            CDrawContext own(m_frame, window, window);
            if (m_parentView) {
                CRect parent;
                m_parentView->getViewSize(parent);
                own.setOriginOffset(CPoint(parent.left, parent.top));
            }
            m_listener->valueChanged(&own, this);
        }
    }
    if (CView* target = m_parentView ? m_parentView : m_frame) target->notify(this, "LooseFocus");
}

void CTextEdit::closeEdit() {
    plat::TextEdit* edit = m_platformControl;
    if (!edit) return;
    // Cleared first, so that a call arriving while the focus is given up finds no edit and
    // returns, and the object is not deleted twice.
    m_platformControl = nullptr;
    edit->focus(false);
    if (m_handler) {
        // The handler is removed while the edit object still exists, because the window is reached
        // through it.
        edit->window()->removeHandler(m_handler);
        // The global may already name the handler of another text edit, which must stay.
        if (gTextEditEventHandler == m_handler) gTextEditEventHandler = nullptr;
        m_handler = nullptr;
    }
    delete edit;
}

int32_t CTextEdit::CarbonEventsTextControlProc(plat::Event& event, void* textEdit) {
    auto* self = static_cast<CTextEdit*>(textEdit);
    plat::TextEdit* edit = self->m_platformControl;
    if (!edit) return plat::kEventNotHandled;
    // Ending the edit calls the listener, which may let go of this control; the hold keeps it
    // alive until this function returns.
    CViewHold hold(self);
    const plat::EventType type = event.type;

    if (type.eventClass == plat::kEventClassKeyboard) {
        switch (event.character) {
            case kReturnKey:
            case kEnterKey: self->looseFocus(nullptr); break;
            case kEscapeKey:
                // The flag must be set before looseFocus, which reads it to decide whether the
                // typed text is kept.
                gTextEditCanceled = true;
                self->looseFocus(nullptr);
                break;
            default: {
                // Keys arrive in Mac OS Roman; the edit object takes Unicode.
                const char32_t c = event.character < 0x100 ? plat::macRomanToUnicode(uint8_t(event.character))
                                                           : char32_t(event.character);
                edit->key(c, event.virtualKey, event.modifiers);
                break;
            }
        }
        return plat::kEventHandled;
    }
    if (type.eventClass == plat::kEventClassMouse) {
        const plat::Rect r = edit->frameBounds();
        // The right and bottom edges lie outside here, unlike in CRect: with edges 10 and 60, a
        // mouse at 60 misses.
        const bool inside =
            event.mouse.h >= r.left && event.mouse.h < r.right && event.mouse.v >= r.top && event.mouse.v < r.bottom;
        if (type.kind == plat::kMouseEventMoved) {
            edit->adjustCursor(event.mouse);
            // Moves are passed on even after the cursor was adjusted, so other handlers see them
            // too.
            return plat::kEventNotHandled;
        }
        // A click outside is left to the other handlers and does not itself end the edit.
        if (!inside) return plat::kEventNotHandled;
        if (type.kind == plat::kMouseEventDown) edit->click(event.mouse);
        return plat::kEventHandled;
    }
    if (type == plat::EventType{plat::kEventClassWindow, plat::kWindowEventDeactivated}) {
        plat::Window* window = edit->window();
        // looseFocus deletes the edit object and runs listener code, so the window is kept in a
        // local and retained until the last use.
        window->retain();
        // The other handlers see the deactivation before the edit ends, and their result is what
        // this handler returns.
        const int32_t result = window->callNextHandler(event);
        plat::clearKeyboardFocus(window);
        self->looseFocus(nullptr);
        self->setDirty(true);
        window->release();
        return result;
    }
    return plat::kEventNotHandled;
}
