// CTextEdit: a text display the person can edit in place. A click (with kDoubleClickStyle, a double click)
// opens the platform's single-line text-edit object over the control, with the text selected, in the
// display's font, font colour, back colour and alignment, and a handler on the window that feeds it keys and
// clicks. Return or enter ends the edit and keeps what was typed (at most 255 bytes, unless nothing was
// typed), escape ends it and keeps the old text; so do a click elsewhere in the editor, the window's
// deactivation and another view taking the focus. When the text changed the listener is told once.
//
// Life: click -> mouse -> the frame's edit view -> takeFocus (editing) -> keys and clicks -> looseFocus (the
// listener, then "LooseFocus" to the parent) -> not editing. One text edit edits at a time. The control stays
// alive until an edit that ends returns, whatever the listener does with it. Main (editor) thread.
#pragma once

#include "hyx/CParamDisplay.h"

namespace plat {
struct Event;
struct EventHandler;
class TextEdit;
}  // namespace plat

class CTextEdit : public CParamDisplay {
public:
    using TextEditConvert = void (*)(char* input, char* string);
    using TextEditConvertWithData = void (*)(char* input, char* string, void* userData);

    // The double-click interval never drops below this many milliseconds.
    static constexpr long kShortestDoubleClick = 250;

    CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* txt = nullptr,
              CBitmap* background = nullptr, long style = 0);
    ~CTextEdit() override;

    // A null text is ignored; a new one (at most 255 bytes) marks the control dirty, and goes into the open
    // edit too.
    virtual void setText(char* txt);
    // Copies the text (with its zero) into `txt`, which holds kTextBytes; nothing for null.
    virtual void getText(char* txt);
    virtual void setTextEditConvert(TextEditConvert editConvert);
    // The user data is the display's user data.
    virtual void setTextEditConvert(TextEditConvertWithData editConvert, void* userData);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    void looseFocus(CDrawContext* context) override;
    void takeFocus(CDrawContext* context) override;

    // True for the second click of a double click (within the interval on the frame's clock).
    bool isDoubleClick();

    bool isEditing() const { return m_platformControl != nullptr; }
    plat::TextEdit* getPlatformControl() const { return m_platformControl; }
    long getDoubleClickInterval() const { return m_doubleClickInterval; }

protected:
    // The handler on the window while the edit is open.
    static int32_t CarbonEventsTextControlProc(plat::Event& event, void* textEdit);
    // Deletes the edit object and removes the handler.
    void closeEdit();

    plat::TextEdit* m_platformControl = nullptr;
    char m_text[kTextBytes] = {};
    long m_lastClickTime = -1;
    long m_doubleClickInterval;
    TextEditConvert m_editConvert = nullptr;
    TextEditConvertWithData m_editConvert2 = nullptr;
    plat::EventHandler* m_handler = nullptr;  // the one this control installed
};

// Set by the escape key: the edit that ends keeps its old text.
extern bool gTextEditCanceled;
// The handler of the open edit; null when none is open.
extern plat::EventHandler* gTextEditEventHandler;
