// CParamDisplay: a control that shows its value as text over its background, in a font, with font, back,
// frame and shadow colours, an alignment, optional shadow text and 3-D frame, and the caller's conversions from
// the value to the text. The option menu and the text edit build on it.
//
// Text is Mac OS Roman, at most 255 bytes: every conversion writes into a buffer of 256 bytes, and whatever a
// callback writes, only the first 255 bytes are read back. Drawing: the background (the given bitmap, else the
// control's own, else the back colour outlined in the frame colour), the 3-D frame, then the text, first in
// the shadow colour one pixel right and down. Main (editor) thread.
#pragma once

#include "hyx/CColor.h"
#include "hyx/CControl.h"
#include "hyx/CFont.h"

// Display style bits.
enum : long {
    kShadowText = 4,             // the text once more, first, one pixel right and down in the shadow colour
    k3DIn = 0x80,                // 3-D frame: top and left in the back colour, bottom and right in the frame colour
    k3DOut = 0x100,              // 3-D frame the other way round
    kNoTextStyle = 0x800,        // background and frame only
    kNoDrawStyle = 0x1000,       // nothing at all
    kDoubleClickStyle = 0x2000,  // a text edit starts editing only on a double click
};

class CParamDisplay : public CControl {
public:
    using StringConvert = void (*)(float value, char* string);
    using StringConvertWithData = void (*)(float value, char* string, void* userData);
    using String2FloatConvert = void (*)(char* string, float& output);

    static constexpr size_t kTextBytes = 256;  // of every text buffer, the terminating zero included

    CParamDisplay(const CRect& size, CBitmap* background = nullptr, long style = 0);
    ~CParamDisplay() override;

    // The font, alignment, style and face setters, and the colour setters when red, green or blue change,
    // mark the control dirty; the others store only.
    virtual void setFont(CFont fontID);
    virtual void setFontColor(CColor color);
    virtual void setBackColor(CColor color);
    virtual void setFrameColor(CColor color);
    virtual void setShadowColor(CColor color);
    virtual void setHoriAlign(CHoriTxtAlign hAlign);
    virtual void setBackOffset(CPoint& offset);
    virtual void setStringConvert(StringConvert convert);
    virtual void setStringConvert(StringConvertWithData convert, void* userData);
    virtual void setString2FloatConvert(String2FloatConvert convert);
    virtual void setStyle(long style);
    virtual void setTxtFace(CTxtFace txtFace);
    virtual void setTextTransparency(bool state);

    void draw(CDrawContext* context) override;
    // Draws `string` over `background` (null: the control's own) as described above; clears the dirty mark.
    void drawText(CDrawContext* context, char* string, CBitmap* background = nullptr);

    CFont getFont() const { return m_fontID; }
    CColor getFontColor() const { return m_fontColor; }
    CColor getBackColor() const { return m_backColor; }
    CColor getFrameColor() const { return m_frameColor; }
    CColor getShadowColor() const { return m_shadowColor; }
    CHoriTxtAlign getHoriAlign() const { return m_horiTxtAlign; }
    long getStyle() const { return m_style; }
    CTxtFace getTxtFace() const { return m_txtFace; }
    bool getTextTransparency() const { return m_textTransparency; }
    String2FloatConvert getString2FloatConvert() const { return m_string2FloatConvert; }

protected:
    // Cuts a text a callback wrote to what a buffer of kTextBytes holds.
    static void endText(char* text) { text[kTextBytes - 1] = 0; }

    StringConvert m_stringConvert = nullptr;
    StringConvertWithData m_stringConvert2 = nullptr;
    String2FloatConvert m_string2FloatConvert = nullptr;
    void* m_userData = nullptr;
    CHoriTxtAlign m_horiTxtAlign = kCenterAlign;
    long m_style;
    CFont m_fontID = 3;
    CTxtFace m_txtFace = kPlainFace;
    CColor m_fontColor = kWhiteCColor;
    CColor m_backColor = kBlackCColor;
    CColor m_frameColor = kBlackCColor;
    CColor m_shadowColor = kRedCColor;
    CPoint m_backOffset;
    bool m_textTransparency = true;
};
