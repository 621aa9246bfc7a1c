// CControlListener: what a control tells when the user changed its value. The editor implements it and maps the
// control's tag to a plug-in parameter. Called on the editor (main) thread from inside the control's mouse, key
// and wheel handlers, as often as the control reads dirty; the context is null when a key handler calls.
#pragma once

class CControl;
class CDrawContext;

class CControlListener {
public:
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;

protected:
    ~CControlListener() = default;  // never deleted through the interface
};
