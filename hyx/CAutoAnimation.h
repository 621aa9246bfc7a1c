// CAutoAnimation: a film strip (its background) shown picture by picture while it is open; a click opens it
// (telling the listener) and the next click shows the first picture and closes it. The value is a pixel offset
// into the strip; nextPixmap and previousPixmap step it one picture on or back, wrapping around, and an offset
// beyond the strip shows its last picture. Main thread.
#pragma once

#include "hyx/CControl.h"

class CAutoAnimation : public CControl {
public:
    CAutoAnimation(const CRect& size, CControlListener* listener, long tag, long subPictures, long pictureHeight,
                   CBitmap* background, CPoint& offset);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

    virtual void openWindow();
    virtual void closeWindow();
    virtual void nextPixmap();
    virtual void previousPixmap();

    bool isWindowOpened() const { return m_open; }

protected:
    // The picture the value falls in, 0 .. count - 1.
    long pictureIndex() const;

    CPoint m_offset;
    long m_subPictures;
    long m_pictureHeight;
    long m_totalHeight;
    bool m_open = false;
};
