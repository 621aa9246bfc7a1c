// CNumberEdit: the framework's numeric text field. A text edit whose text is a number in the parameter's
// native units while its value, as listeners see it, is that number mapped to 0..1 over the control's
// minimum and maximum. The user types a new number (a decimal comma or point, read the same in every locale)
// or, with the drag style (bit 0x80000000 of the style), drags the mouse up and down: one pixel moves the
// mapped value by the step width, by the fine step width with shift held; a command-click sets the default.
//
// Conversions give the text of a number: the plain one when set, else the one with data, else none (the
// field's text becomes empty, while draw shows "%2.2f"). A conversion writes into a buffer of
// CEditorBasis::kConvertBytes; the field's text keeps at most 27 characters of what it wrote.
//
// Life as a control's. Editor (main) thread.
#pragma once

#include <cstdint>

#include "hyx/CTextEdit.h"

class CNumberEdit : public CTextEdit {
public:
    static constexpr uint32_t kDragStyle = 0x80000000u;
    static constexpr int kFieldCharacters = 27;  // of a conversion taken over by setValue

    CNumberEdit(const CRect& size, CControlListener* listener, long tag, const char* text, CBitmap* background,
                long style);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    // Stores the number of the text being left, then ends typing (the listener hears of a changed text).
    void looseFocus(CDrawContext* context) override;
    // The mapped value x: the native value minimum + x * (maximum - minimum), within the range; the text
    // follows.
    void setValue(float x) override;
    // The text's number, within the range, mapped to 0..1; 0 when minimum and maximum are equal.
    float getValue() override;
    using CTextEdit::setStringConvert;
    void setStringConvert(void (*convert)(float value, char* text)) override;
    virtual void setStringConvert2(void (*convert)(float value, char* text, void* data), void* data);
    // The text's number within the range, unmapped; setValueMapped stores a native value.
    virtual float getValueMapped();
    virtual void setValueMapped(float value);
    // A size above 0 becomes the font size; the font becomes the first whose standard size it is (none: kept).
    virtual void setFontSize(int size);
    virtual void setStepWidth(float step, float fineStep);
    // One drag step from `before` to `now`: up raises the mapped value.
    virtual void mouseDown(CDrawContext* context, CPoint now, CPoint before);
    virtual void checkRange(float& value);

    // The number at the start of `text` ("," is turned into "." in place); 0 when it holds none.
    static float textToValue(char* text);

    bool wasDragged() const { return m_bDragged; }
    float getStepWidth() const { return m_fStepWidth; }
    float getFineStepWidth() const { return m_fFineStepWidth; }
    int getFontSize() const { return m_nFontSize; }

private:
    // The native value read from the field's text, stored and kept within the range.
    void readText();
    // The conversion of `value` into `text` (kConvertBytes); false when no conversion is set.
    bool convert(float value, char* text);

    void (*m_pConvert)(float, char*) = nullptr;
    void (*m_pConvertWithData)(float, char*, void*) = nullptr;
    void* m_pConvertData = nullptr;
    float m_fStepWidth = 0.01f;
    float m_fFineStepWidth = 0.0015f;
    int32_t m_nFontSize = 10;
    bool m_bDragged = false;
    uint32_t m_nNumberStyle;  // the style given at construction, as unsigned bits
};
