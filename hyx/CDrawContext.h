// The drawing context: every view, bitmap and control draws through one. It draws into the port of a window
// (or, for COffscreenContext, into a surface of its own), adding its origin offset to every coordinate it is
// given, with a frame colour for lines and outlines, a fill colour, a font and a font colour. Nothing it draws
// leaves its clip rectangle or the surface.
//
// Pixel rules: a horizontal or vertical lineTo stops one pixel short of its target (the pen still moves to
// the target), any other line ends on it; drawRect outlines through the four corners; fillRect fills the
// rectangle without its first row and first column. Each drawing call makes the context's port current and
// restores the previous current port afterwards.
//
// Contexts are created and deleted with plain new/delete; they own nothing but an offscreen surface. Main
// (editor) thread only.
#pragma once

#include <cstdint>

#include "hyx/CColor.h"
#include "hyx/CFont.h"
#include "hyx/CRect.h"
#include "platform/text.h"

class CFrame;

namespace plat {
class Window;
}  // namespace plat

// 1 selects a dotted pen, every other value a solid one.
enum CLineStyle : unsigned char {
    kSolidLine = 0,
    kDottedLine = 1,
};

// Bits of the mouse state word answered by CDrawContext::getMouseButtons.
enum : long {
    kMouseLeft = 1,
    kMouseMiddle = 2,
    kMouseRight = 4,
    kShiftKey = 8,
    kCommandKey = 0x10,
    kOptionKey = 0x20,
    kControlKey = 0x40,
};

class CDrawContext {
public:
    // `systemContext` is only tested for null; `window` is the plat::Window whose port is drawn into (may be
    // null: then nothing is drawn). The clip rectangle is the frame's view size, or {0, 0, 1000, 1000}.
    CDrawContext(CFrame* frame, void* systemContext, void* window);
    virtual ~CDrawContext();

    // The port's surface for a copy (null when there is none), and its release after the copy.
    virtual plat::Port* getBitmap();
    virtual void releaseBitmap();
    // The port drawn into (null without one); the first call prepares it for the toolkit's drawing.
    virtual plat::Port* getPort();

    void moveTo(const CPoint& p);
    void lineTo(const CPoint& p);
    // Lines through `count` points; the recorded pen position stays as it was.
    void polyLine(const CPoint* points, long count);
    void drawRect(const CRect& r);
    void fillRect(const CRect& r);

    void setLineStyle(CLineStyle style);
    CLineStyle getLineStyle() const { return m_lineStyle; }
    void setFontColor(CColor color);
    CColor getFontColor() const { return m_fontColor; }
    void setFrameColor(CColor color);
    CColor getFrameColor() const { return m_frameColor; }
    void setFillColor(CColor color);
    CColor getFillColor() const { return m_fillColor; }

    // Font numbers above 7 become 0; size 0 takes the font's standard size.
    void setFont(CFont font, long size, long face);
    CFont getFont() const { return m_font; }
    long getFontSize() const { return m_fontSize; }

    // Draws `text` (Mac OS Roman) inside `r` (plus the origin) on the baseline that centres the font's ascent
    // and descent vertically, aligned left, centred or right; opaque fills behind the characters with the fill
    // colour. Clipped to `r` and to the clip rectangle; nothing for a null text.
    void drawString(const char* text, const CRect& r, short opaque, CHoriTxtAlign align);

    // The mouse state word (buttons and modifier keys, the bits above); a control-click reads as a right click.
    static long getMouseButtons();
    // The mouse in the local coordinates of the current port, minus the global offset.
    void getMouseLocation(CPoint& p);

    // Added to every coordinate a drawing call is given (absolute port coordinates = given + origin offset).
    void setOriginOffset(const CPoint& p) { m_originOffset = p; }
    CPoint getOriginOffset() const { return m_originOffset; }
    // Subtracted from the mouse position by getMouseLocation.
    void setGlobalOffset(const CPoint& p) { m_globalOffset = p; }
    CPoint getGlobalOffset() const { return m_globalOffset; }

    // In absolute port coordinates (origin already added).
    void setClipRect(const CRect& r) { m_clipRect = r; }
    CRect getClipRect() const { return m_clipRect; }
    CPoint getPenPosition() const { return m_penPosition; }
    const plat::FontMetrics& getFontMetrics() const { return m_fontMetrics; }

    CFrame* getFrame() const { return m_frame; }
    void* getSystemContext() const { return m_systemContext; }
    plat::Window* getWindow() const { return m_window; }

protected:
    CPoint m_globalOffset;
    CPoint m_originOffset;
    void* m_systemContext = nullptr;
    plat::Window* m_window = nullptr;
    CFrame* m_frame = nullptr;
    long m_fontSize = 0;
    CFont m_font = 0;
    long m_fontFace = 0;
    CColor m_fontColor;
    CPoint m_penPosition;
    CColor m_frameColor;
    CColor m_fillColor;
    CLineStyle m_lineStyle = kSolidLine;
    CRect m_clipRect;
    plat::FontMetrics m_fontMetrics;
    uint8_t m_fillPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    bool m_portPrepared = false;

private:
    // The pen of lines and outlines: the frame colour and this context's line style.
    void preparePen(plat::DrawingState& s) const;

    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;
};
