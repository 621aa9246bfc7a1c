/*
 * A number field whose text is the source of its value: the getters parse the text again, clamp it
 * and store it in m_value. Setters go the other way, clamping, converting to text and writing that
 * into the field. The mouse either drags the value in 0..1 steps, notifying the listener, or opens
 * the field for typing. Callers use 0..1 through setValue and getValue, and native units through
 * the mapped pair.
 */
#include "pluginlib/CNumberEdit.h"

#include <cstring>

#include "hyx/CDrawContext.h"
#include "hyx/CFont.h"
#include "hyx/CFrame.h"
#include "pluginlib/CEditorBasis.h"
#include "pluginlib/PluginLibGui.h"

namespace {

constexpr long kExactlyLeftAndCommand = kMouseLeft | kCommandKey;
constexpr long kExactlyLeftAndShift = kMouseLeft | kShiftKey;

}  // namespace

CNumberEdit::CNumberEdit(const CRect& size, CControlListener* listener, long tag, const char* text, CBitmap* background,
                         long style)
    : CTextEdit(size, listener, tag, text, background, style), m_nNumberStyle(static_cast<uint32_t>(style)) {}

float CNumberEdit::textToValue(char* text) {
    if (text == nullptr) return 0;
    // Changes the caller's buffer in place, so "3,5" reads as 3.5.
    for (char* c = text; *c != 0; ++c)
        if (*c == ',') *c = '.';
    float number = 0;
    return PluginLib::readNumber(text, number) ? number : 0;
}

void CNumberEdit::checkRange(float& value) {
    if (value > m_max)
        value = m_max;
    else if (value < m_min)
        value = m_min;
}

void CNumberEdit::readText() {
    char text[CEditorBasis::kConvertBytes] = {};
    getText(text);
    text[sizeof text - 1] = 0;
    float number = textToValue(text);
    // Text that is no number arrives as 0 and is clamped as well: with a minimum of 20 it becomes
    // 20.
    checkRange(number);
    m_value = number;
}

float CNumberEdit::getValue() {
    readText();
    const float span = m_max - m_min;
    // In a range of 20..120 the text "70" gives 0.5; an empty range gives 0 instead of a division
    // by zero.
    return span != 0 ? (m_value - m_min) / span : 0.0f;
}

float CNumberEdit::getValueMapped() {
    readText();
    return m_value;
}

bool CNumberEdit::convert(float value, char* text) {
    // The converter without data wins if both are set. The buffer must hold kConvertBytes, as the
    // last of them is overwritten with the terminator.
    if (m_pConvert != nullptr)
        m_pConvert(value, text);
    else if (m_pConvertWithData != nullptr)
        m_pConvertWithData(value, text, m_pConvertData);
    else
        return false;
    text[CEditorBasis::kConvertBytes - 1] = 0;
    return true;
}

void CNumberEdit::setValueMapped(float value) {
    float native = value;
    checkRange(native);
    m_value = native;
    char text[CEditorBasis::kConvertBytes] = {};
    convert(m_value, text);
    text[kFieldCharacters] = 0;
    // The next getter reads this text back, so digits the converter or the cut drops are gone from
    // the value too.
    setText(text);
}

void CNumberEdit::setValue(float x) { setValueMapped(m_min + x * (m_max - m_min)); }

void CNumberEdit::setStringConvert(void (*convert)(float value, char* text)) { m_pConvert = convert; }

void CNumberEdit::setStringConvert2(void (*convert)(float value, char* text, void* data), void* data) {
    m_pConvertWithData = convert;
    m_pConvertData = data;
}

void CNumberEdit::setStepWidth(float step, float fineStep) {
    m_fStepWidth = step;
    m_fFineStepWidth = fineStep;
}

void CNumberEdit::setFontSize(int size) {
    if (size > 0) m_nFontSize = size;
    // Takes the first standard font of that size; if none matches, the font stays and only the
    // size is remembered.
    for (CFont font = 0; font < kNumFonts; ++font) {
        if (standardFontSize[font] == m_nFontSize) {
            setFont(font);
            return;
        }
    }
}

void CNumberEdit::looseFocus(CDrawContext* context) {
    readText();
    CTextEdit::looseFocus(context);
}

void CNumberEdit::draw(CDrawContext* context) {
    if (isEditing()) {
        CTextEdit::draw(context);  // the text being typed draws itself
        return;
    }
    char text[CEditorBasis::kConvertBytes] = {};
    // The value is formatted afresh for drawing, so without a converter a plain number is shown.
    if (!convert(m_value, text)) PluginLib::writeNumber(m_value, 2, 2, text, sizeof text);
    drawText(context, text, nullptr);
}

void CNumberEdit::mouseDown(CDrawContext*, CPoint now, CPoint before) {
    const float dy = float(now.v - before.v);
    const float mapped = getValue();
    const long buttons = CDrawContext::getMouseButtons();
    // Moving up makes dy negative and raises the value: 3 pixels at a step of 0.1 add 0.3.
    // setValue clamps the result.
    float next = mapped - dy * m_fStepWidth;
    // Compared for equality, so a further modifier key brings back the ordinary step.
    if (buttons == kExactlyLeftAndCommand)
        next = getDefaultValue();
    else if (buttons == kExactlyLeftAndShift)
        next = mapped - dy * m_fFineStepWidth;
    setValue(next);
    m_bDragged = true;
}

void CNumberEdit::mouse(CDrawContext* context, CPoint& where) {
    m_bDragged = false;
    if (!getMouseEnabled() || context == nullptr) return;
    const long buttons = CDrawContext::getMouseButtons();
    if ((buttons & kMouseLeft) == 0) return;
    CFrame* frame = getFrame();
    // Dragging is refused while any view in the frame is being edited.
    if ((m_nNumberStyle & kDragStyle) != 0 && frame != nullptr && frame->getEditView() == nullptr) {
        if (buttons & kCommandKey) setValue(getDefaultValue());
        frame->setCursor(kCursorVSize);
        update(context);
        CPoint last = where;
        do {
            CPoint now;
            context->getMouseLocation(now);
            // A mouse held still sends nothing to the listener.
            if (!(now == last)) {
                mouseDown(context, now, last);
                last = now;
                update(context);
                if (m_listener != nullptr) m_listener->valueChanged(context, this);
            }
            doIdleStuff();
        } while (CDrawContext::getMouseButtons() & kMouseLeft);
        // Sent even without movement, so a default restored by a command-click is reported.
        if (m_listener != nullptr) m_listener->valueChanged(context, this);
    }
    if (frame == nullptr) return;
    frame->setCursor(kCursorDefault);
    CPoint final;
    context->getMouseLocation(final);
    // Only a click that ends inside the field, without drag or command key, starts typing; buttons
    // still holds the state at the press.
    if (m_size.pointInside(final) && frame->getEditView() != this && (buttons & kCommandKey) == 0 && !m_bDragged) {
        frame->setEditView(this);
        takeFocus(context);
    }
}
