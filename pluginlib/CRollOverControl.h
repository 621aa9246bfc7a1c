// CRollOverControl: the base of controls that change their look while the mouse is over them. It holds the
// pictures for both looks (background and handle, each also "over"), how they are drawn (draw mode 0 plain,
// 1 transparent, 2 blended with the alpha) and whether the mouse is inside; the editor's idle sets that last.
// Main (editor) thread.
#pragma once

#include "hyx/CControl.h"

class CRollOverControl : public CControl {
public:
    // Every picture given is remembered.
    CRollOverControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                     CBitmap* backgroundOver, CBitmap* handle, CBitmap* handleOver, int drawMode, unsigned char alpha);
    ~CRollOverControl() override;

    void draw(CDrawContext* context) override = 0;

    // Each stores and marks the control dirty.
    virtual void setMouseInside(bool inside);
    virtual void setDrawMode(int mode);
    virtual void setAlpha(unsigned char alpha);

    bool getMouseInside() const { return m_bMouseInside; }
    int getDrawMode() const { return m_nDrawMode; }
    unsigned char getAlpha() const { return m_alpha; }

protected:
    CBitmap* m_pBackgroundOver;
    CBitmap* m_pHandle;
    CBitmap* m_pHandleOver;
    int32_t m_nDrawMode;
    uint8_t m_alpha;
    bool m_bMouseInside = false;
};
