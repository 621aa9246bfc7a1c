// The view base: its rectangle, its window, the answers of the operations it does not provide, its count.
#include "codec/base/interface_ids.h"
#include "codec/base/plugin_view.h"

#include <gtest/gtest.h>

using namespace Korvandel;

TEST(CPluginView, KeepsItsRectangle) {
    IPlugView* view = new CPluginView;
    // Non-zero values show that viewSize writes the empty rectangle rather than leaving its
    // argument alone.
    ViewRect r{1, 2, 3, 4};
    ASSERT_EQ(view->viewSize(&r), ResultOk);
    EXPECT_EQ(r, (ViewRect{0, 0, 0, 0}));

    const ViewRect wanted{10, 20, 110, 220};
    EXPECT_EQ(view->setViewRect(&wanted), ResultOk);
    EXPECT_EQ(view->setViewRect(nullptr), ResultOk);  // nothing to take: the rectangle stays
    ASSERT_EQ(view->viewSize(&r), ResultOk);
    EXPECT_EQ(r, wanted);
    EXPECT_EQ(view->viewSize(nullptr), ResultInvalidArgument);
    // No lookup took place, so the reference from construction is the last one.
    EXPECT_EQ(view->dropReference(), 0u);

    auto* given = new CPluginView(&wanted);
    EXPECT_EQ(given->rect(), wanted);
    given->dropReference();
}

TEST(CPluginView, AttachesToAWindowAndAnswersTheDefaults) {
    auto* view = new CPluginView;
    IPlugView* v = view;
    // Only the address matters: the view stores the pointer and hands it back until it is
    // detached.
    int window = 0;
    EXPECT_EQ(v->attachToWindow(&window), ResultOk);
    EXPECT_EQ(view->parentWindow(), &window);
    EXPECT_EQ(v->detachFromWindow(), ResultOk);
    EXPECT_EQ(view->parentWindow(), nullptr);

    // This operation answers ResultNotImplemented while the other reserved ones give ResultFalse,
    // so the two answers must not be merged.
    EXPECT_EQ(v->reserved1(), ResultNotImplemented);  // the one before attachToWindow
    for (tresult answer : {v->reserved2(), v->reserved3(), v->reserved4(), v->reserved5(), v->reserved6(),
                           v->reserved7(), v->reserved8()})
        EXPECT_EQ(answer, ResultFalse);
    v->dropReference();
}

TEST(CPluginView, HandsItselfOutWithAReference) {
    auto* view = new CPluginView;
    void* out = nullptr;
    ASSERT_EQ(view->findInterface(iid::IPlugView, &out), ResultOk);
    EXPECT_EQ(out, static_cast<IPlugView*>(view));
    ASSERT_EQ(view->findInterface(iid::FUnknown, &out), ResultOk);
    // The first reference plus two successful lookups make three; the refused lookup that follows
    // must not change this, as the three drops confirm.
    EXPECT_EQ(view->referenceCount(), 3);
    out = view;
    EXPECT_EQ(view->findInterface(iid::IViewBuilder, &out), ResultNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(view->dropReference(), 2u);
    EXPECT_EQ(view->dropReference(), 1u);
    EXPECT_EQ(view->dropReference(), 0u);
}
