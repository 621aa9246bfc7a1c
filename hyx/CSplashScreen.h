// CSplashScreen: a click-to-show overlay. A click makes it the frame's modal view and enlarges it to its splash
// rectangle, where it shows its background from the splash offset; the next click (or unSplash) restores the
// size it had and the editor. It restores only a size it saved, so a splash that never opened keeps its own
// size and stays clickable. Main thread.
#pragma once

#include "hyx/CControl.h"

class CSplashScreen : public CControl {
public:
    CSplashScreen(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CRect& splashRect,
                  CPoint& splashOffset);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

    virtual void unSplash();

protected:
    // Back to the size saved at the splash, when one was saved.
    void restoreSize();

    CRect m_splashRect;
    CRect m_savedSize;
    CPoint m_splashOffset;
    bool m_sizeSaved = false;
};
