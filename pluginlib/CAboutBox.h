// CAboutBox: a splash screen that, while shown, also writes a version text and a copyright text over its
// picture. A click shows it over the editor (it becomes the frame's modal view and takes its splash
// rectangle), a second click hides it again; the editor base fills the texts from the plug-in's version
// resource (CEditorBasis::setAboutBoxProperties), an editor of its own may set them directly.
//
// Life as a control's: made by the editor, owned by the frame it is added to. Editor (main) thread.
#pragma once

#include <cstdint>

#include "hyx/CColor.h"
#include "hyx/CSplashScreen.h"

class CAboutBox : public CSplashScreen {
public:
    static constexpr int kTextBytes = 128;  // each text, with its terminator

    CAboutBox(const CRect& size, CControlListener* listener, long tag, CBitmap* splash, CRect& splashRect,
              CPoint& offset);
    ~CAboutBox() override;

    // Nothing while hidden (value 0); otherwise the splash picture, then the copyright and the version text,
    // each in its own colour and alignment, in font 3 at 10 points.
    void draw(CDrawContext* context) override;

    // Store rectangle, colour and alignment (a CHoriTxtAlign) and mark the text set; a null text keeps the
    // text it had. A text is cut to 127 characters.
    void setVersionString(const char* text, CRect rect, CColor colour, int alignment);
    void setCopyrightString(const char* text, CRect rect, CColor colour, int alignment);
    void setAboutBoxStrings(const char* copyright, CRect copyrightRect, const char* version, CRect versionRect,
                            CColor colour, int alignment);

    const char* getVersionString() const { return m_version.text; }
    const char* getCopyrightString() const { return m_copyright.text; }

private:
    struct Text {
        char text[kTextBytes] = {};
        CRect rect;
        CColor colour;
        int32_t alignment = 0;
        bool set = false;
    };
    static void store(Text& into, const char* text, CRect rect, CColor colour, int alignment);
    static void drawText(CDrawContext* context, const Text& text);

    Text m_copyright;
    Text m_version;
};
