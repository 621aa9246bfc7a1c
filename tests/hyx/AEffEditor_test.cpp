/*
 * Checks what a bare AEffEditor answers when nothing is overridden, and that a requested update
 * waits for the next idle.
 */
#include "hyx/AEffEditor.h"

#include <gtest/gtest.h>

namespace {

class CountingEditor : public AEffEditor {
public:
    CountingEditor() : AEffEditor(nullptr) {}
    void update() override { ++updates; }
    int updates = 0;
};

TEST(AEffEditor, DefaultsAnswerHarmlessly) {
    AEffEditor editor(nullptr);
    ERect stale{1, 2, 3, 4};
    // The pointer starts at a filled rectangle, so the null check shows that getRect clears it.
    ERect* rect = &stale;
    EXPECT_EQ(editor.getRect(&rect), 0);
    EXPECT_EQ(rect, nullptr);
    EXPECT_EQ(editor.getRect(nullptr), 0);
    HyxKeyCode key{65, 3, 2, {}};
    EXPECT_EQ(editor.onKeyDown(key), -1);
    EXPECT_EQ(editor.onKeyUp(key), -1);
    EXPECT_EQ(editor.mouse(1, 2), 0);
    EXPECT_EQ(editor.key(5), 0);
    EXPECT_EQ(editor.setKnobMode(2), 0);
    EXPECT_FALSE(editor.onWheel(1.0f));
    int window = 0;
    EXPECT_EQ(editor.open(&window), 0);
    EXPECT_EQ(editor.getSystemWindow(), &window);
}

TEST(AEffEditor, PostUpdateRunsUpdateOnceAtTheNextIdle) {
    CountingEditor editor;
    editor.idle();
    EXPECT_EQ(editor.updates, 0);
    editor.postUpdate();
    // Two requests before one idle are merged: the count goes from 0 to 1, and a further idle
    // leaves it there.
    editor.postUpdate();
    editor.idle();
    EXPECT_EQ(editor.updates, 1);
    editor.idle();
    EXPECT_EQ(editor.updates, 1);
}

}  // namespace
