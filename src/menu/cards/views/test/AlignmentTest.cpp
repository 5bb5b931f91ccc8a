/*
 * Checks that a card follows a placeholder's position, size and alpha while a scroll view drives
 * it, and that the layout panel keeps the same size rule when it is called directly. The fixture
 * puts the binder, the aligners and their controller on one card. The tests change the target, run
 * frames on a manual clock and read the card back. The binder needs both a target and a scroll
 * view before the card moves.
 */
#include "menu/cards/views/Alignment.h"
#include "menu/cards/views/ItemDataView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/widgets/ScrollRectEx.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT::MainMenuClasses::View::BaseItemClasses {
namespace {

struct AlignmentTest : ::testing::Test {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::GameObject& card = Engine::CreateUIObject("Card");
    Engine::RectTransform& cardRect = static_cast<Engine::RectTransform&>(card.transform());
    Engine::CanvasGroup* cardGroup = card.AddComponent<Engine::CanvasGroup>();
    AlignmentBinder* binder = card.AddComponent<AlignmentBinder>();
    AlignmentPosition* position = card.AddComponent<AlignmentPosition>();
    AlignmentSize* size = card.AddComponent<AlignmentSize>();
    AlignmentAlpha* alpha = card.AddComponent<AlignmentAlpha>();
    AlignmentController* controller = card.AddComponent<AlignmentController>();
    Engine::GameObject& placeholder = Engine::CreateUIObject("Placeholder");
    Engine::RectTransform& target = static_cast<Engine::RectTransform&>(placeholder.transform());
    Engine::CanvasGroup* targetGroup = placeholder.AddComponent<Engine::CanvasGroup>();
    ScrollRectEx* scroll = Engine::CreateUIObject("List").AddComponent<ScrollRectEx>();

    AlignmentTest() {
        cardRect.setSizeDelta({100, 100});
        target.setSizeDelta({100, 100});
        // Aligned tests for exactly this point, and the card starts away from it, so the check
        // cannot hold before the first alignment.
        target.setPosition({40, 50, 0});
        targetGroup->setAlpha(0.25F);
        binder->SetCanvasGroup(targetGroup);
        Frames(1);
    }
    void Frames(int count) { runtime.RunFrames(count, 0.02); }
    bool Aligned() const { return cardRect.position().x == 40 && cardRect.position().y == 50; }
};

TEST_F(AlignmentTest, TheSizeFollowsOnlyAChangeOfTheWholePixels) {
    binder->Init(&target, scroll);
    struct Case {
        float width, shown;
    };
    // The cases build on each other, since the comparison is with the size the card already has:
    // 101.5 keeps the 101 of the third case, while 99.6 truncates to 99, differs from 101 and is
    // taken whole.
    for (const Case& c : {Case{100.4F, 100.0F}, Case{100.99F, 100.0F}, Case{101.0F, 101.0F}, Case{101.5F, 101.0F},
                          Case{99.6F, 99.6F}}) {
        target.setSizeDelta({c.width, 100});
        Frames(1);
        EXPECT_FLOAT_EQ(cardRect.sizeDelta().x, c.shown) << c.width;
        EXPECT_FLOAT_EQ(cardRect.sizeDelta().y, 100.0F);
    }
    EXPECT_TRUE(Aligned());
    EXPECT_FLOAT_EQ(cardGroup->alpha(), 0.25F);
}

TEST_F(AlignmentTest, OnlyTheScrollViewSetLastDrivesTheView) {
    binder->SetTarget(&target);
    Frames(2);
    EXPECT_FALSE(Aligned()) << "no scroll view, no alignment";
    binder->SetScrollView(scroll);
    Frames(1);
    EXPECT_TRUE(Aligned());

    ScrollRectEx* other = Engine::CreateUIObject("Other").AddComponent<ScrollRectEx>();
    binder->SetScrollView(other);
    EXPECT_EQ(scroll->UpdateCalls.Count(), 0U) << "the old list no longer moves the card";
    EXPECT_EQ(other->UpdateCalls.Count(), 1U);
    // Destroyed at once, not at the end of a frame, because the count is read on the next line.
    // The controller pointer must not be used after this.
    Engine::Object::DestroyImmediate(controller);
    EXPECT_EQ(other->UpdateCalls.Count(), 0U) << "a destroyed controller leaves its list";
}

TEST_F(AlignmentTest, AFrozenOrPartlyDisabledViewKeepsWhatItMayNotFollow) {
    binder->Init(&target, scroll);
    size->setEnabled(false);
    target.setSizeDelta({150, 150});
    Frames(1);
    EXPECT_TRUE(Aligned());
    EXPECT_FLOAT_EQ(cardGroup->alpha(), 0.25F);
    EXPECT_FLOAT_EQ(cardRect.sizeDelta().x, 100.0F) << "the size component is off";

    controller->CanUpdating(false);
    // The target has moved on, so Aligned staying true means that the card still stands at the old
    // point (40, 50).
    target.setPosition({70, 80, 0});
    Frames(2);
    EXPECT_TRUE(Aligned()) << "frozen where it was";
    controller->CanUpdating(true);
    Frames(1);
    EXPECT_EQ(cardRect.position().x, 70);
}

TEST_F(AlignmentTest, SettingTheSameTargetTwiceNotifiesOnce) {
    int told = 0;
    struct Counter {
        int* told;
        void Changed(AlignmentBinder*, Engine::RectTransform*, Engine::RectTransform*) { ++*told; }
    } counter{&told};
    // The binder outlives this local counter, so the test has to unsubscribe, with the same object
    // and method, before it ends.
    binder->TargetTransformObservation().Subscribe({&counter, &Counter::Changed});
    binder->SetTarget(&target);
    binder->SetTarget(&target);
    EXPECT_EQ(told, 1);
    binder->TargetTransformObservation().Unsubscribe({&counter, &Counter::Changed});
}

TEST_F(AlignmentTest, ALayoutPanelTakesItsTargetsSizeOnlyOnAWholePixelChange) {
    auto* panel = card.AddComponent<VT::View::BaseItemView>();
    panel->TargetTransform = &target;
    struct Case {
        float width, height, shownWidth, shownHeight;
    };
    // No frame runs here; the panel is called directly and compares with the size left by the case
    // before. Height 100.9 leaves 100, and 99.5 later truncates to 99 against 100, so it is
    // written with its fraction.
    for (const Case& c : {Case{100.4F, 100.0F, 100.0F, 100.0F}, Case{100.0F, 100.9F, 100.0F, 100.0F},
                          Case{101.0F, 100.0F, 101.0F, 100.0F}, Case{101.0F, 99.5F, 101.0F, 99.5F}}) {
        target.setSizeDelta({c.width, c.height});
        panel->AlignmentSize();
        EXPECT_FLOAT_EQ(cardRect.sizeDelta().x, c.shownWidth) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(cardRect.sizeDelta().y, c.shownHeight) << c.width << "x" << c.height;
    }
    target.setLocalScale({2, 2, 1});
    panel->AlignmentPosition();
    panel->AlignmentScale();
    EXPECT_TRUE(Aligned());
    EXPECT_EQ(cardRect.localScale(), (Engine::Vector3{2, 2, 1}));
}

} // namespace
} // namespace VT::MainMenuClasses::View::BaseItemClasses
