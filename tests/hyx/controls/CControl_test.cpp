// The value protocol every control shares: what a fresh control holds, what the dirty mark and bounce do, how
// the background is held, and that a change made anywhere is drawn by the frame's next idle and by nothing else.
#include "hyx/CControl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ControlFixture.h"
#include "hyx/CDrawContext.h"
#include "hyx/CFrame.h"

namespace {

using controls::ControlFixture;

// Paints its size in a grey of its value and counts its draws.
class Swatch : public CControl {
public:
    Swatch(const CRect& size, CControlListener* listener = nullptr, CBitmap* background = nullptr)
        : CControl(size, listener, 7, background) {}
    void draw(CDrawContext* context) override {
        ++draws;
        CRect r(m_size.left - 1, m_size.top - 1, m_size.right, m_size.bottom);
        const auto grey = (unsigned char)(255 * m_value);
        context->setFillColor({grey, grey, grey, 0});
        context->fillRect(r);
        setDirty(false);
    }
    int draws = 0;
};

TEST(CControl, AFreshControlHoldsItsDefaultsAndIsDirty) {
    Swatch c(CRect(0, 0, 10, 10));
    EXPECT_EQ(c.getValue(), 0.0f);
    EXPECT_EQ(c.getOldValue(), 1.0f);
    EXPECT_EQ(c.getDefaultValue(), 0.5f);
    EXPECT_EQ(c.getMin(), 0.0f);
    EXPECT_EQ(c.getMax(), 1.0f);
    EXPECT_FLOAT_EQ(c.getWheelInc(), 0.1f);
    EXPECT_EQ(c.tag, 7);
    EXPECT_TRUE(c.getMouseEnabled());
    EXPECT_FALSE(c.getTransparency());
    EXPECT_TRUE(c.isDirty());  // so it draws at the first update
}

TEST(CControl, SetDirtyMakesTheOldValueDifferOrEqual) {
    struct Case {
        float value;
        bool flag;
        float oldValue;
        bool dirty;
    };
    for (const Case& k : {Case{-1.0f, true, 0.0f, true}, Case{0.3f, true, -1.0f, true}, Case{0.0f, true, -1.0f, true},
                          Case{0.3f, false, 0.3f, false}, Case{-1.0f, false, -1.0f, false}}) {
        Swatch c(CRect(0, 0, 10, 10));
        c.setValue(k.value);
        c.setDirty(k.flag);
        EXPECT_EQ(c.getOldValue(), k.oldValue) << k.value << " " << k.flag;
        EXPECT_EQ(c.isDirty(), k.dirty) << k.value << " " << k.flag;
    }
    // The view's own mark alone also reads dirty.
    Swatch c(CRect(0, 0, 10, 10));
    c.setDirty(false);
    c.CView::setDirty(true);
    EXPECT_TRUE(c.isDirty());
}

TEST(CControl, SettersStoreOnlyAndBounceClampsToTheRange) {
    struct Case {
        float min, max, value, bounced;
    };
    for (const Case& k : {Case{0, 1, 2.0f, 1.0f}, Case{0, 1, -0.2f, 0.0f}, Case{0, 1, 0.5f, 0.5f},
                          Case{-3, -1, 0.0f, -1.0f}, Case{-3, -1, -7.0f, -3.0f}}) {
        controls::RecordingListener listener;
        Swatch c(CRect(0, 0, 10, 10), &listener);
        c.setDirty(false);
        c.setMin(k.min);
        c.setMax(k.max);
        c.setValue(k.value);
        EXPECT_EQ(c.getValue(), k.value);  // stored as given
        EXPECT_TRUE(listener.calls.empty());
        c.bounceValue();
        EXPECT_EQ(c.getValue(), k.bounced) << k.value << " in " << k.min << ".." << k.max;
    }
    // A value that is not a number never gets in.
    Swatch c(CRect(0, 0, 10, 10));
    c.setValue(0.25f);
    c.setValue(std::nanf(""));
    EXPECT_EQ(c.getValue(), 0.25f);
}

TEST(CControl, HoldsItsBackgroundOnceAndLetsItGo) {
    controls::TestArtwork art;
    CBitmap* a = art.solid(4, 4, kRedCColor);
    CBitmap* b = art.solid(4, 4, kGreyCColor);
    {
        Swatch c(CRect(0, 0, 10, 10), nullptr, a);
        EXPECT_EQ(a->getNbReference(), 2);
        c.setBackground(a);  // the same again: still held once
        EXPECT_EQ(a->getNbReference(), 2);
        c.setBackground(b);
        EXPECT_EQ(a->getNbReference(), 1);
        EXPECT_EQ(b->getNbReference(), 2);
        EXPECT_EQ(c.getBackground(), b);
    }
    EXPECT_EQ(b->getNbReference(), 1);
}

TEST(CControl, AChangeFromAnywhereIsDrawnByTheNextIdleAndOnlyThen) {
    Swatch *changed = nullptr, *still = nullptr;
    ControlFixture editor([&](CFrame* f) {
        f->addView(changed = new Swatch(CRect(10, 10, 50, 50)));
        f->addView(still = new Swatch(CRect(60, 10, 100, 50)));
    });
    EXPECT_EQ(changed->draws, 1);  // the host's first full draw
    EXPECT_FALSE(changed->isDirty());

    changed->setValue(1.0f);
    EXPECT_TRUE(changed->isDirty());
    EXPECT_EQ(changed->draws, 1);  // never drawn by the change itself
    editor.host().idle();
    EXPECT_EQ(changed->draws, 2);
    EXPECT_EQ(still->draws, 1);
    EXPECT_FALSE(changed->isDirty());
    EXPECT_EQ(editor.pixel(30, 30), 0xFFFFFFFFu);
    EXPECT_EQ(editor.pixel(80, 30), 0x000000FFu);

    editor.host().idle();  // nothing left to draw
    EXPECT_EQ(changed->draws, 2);
}

TEST(CControl, IdleFromADragReachesTheEditorOnlyThroughAFrame) {
    Swatch loose(CRect(0, 0, 10, 10));
    loose.doIdleStuff();  // no frame: nothing, and no crash

    Swatch* inFrame = nullptr;
    ControlFixture editor([&](CFrame* f) { f->addView(inFrame = new Swatch(CRect(10, 10, 50, 50))); });
    editor.clock.set(1000000);  // the editor's next idle is due
    inFrame->doIdleStuff();
    EXPECT_EQ(ossra::test::guiHostCalls().count[kHyxHostIdle], 1);  // the host was told once
}

}  // namespace
