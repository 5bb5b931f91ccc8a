/*
 * Checks a menu's pointer from end to end: a target is prepared and activated, the presenter shows
 * its view at that target, and a deactivation, a late touch or a window change hides it again. The
 * tests act through targets, simulated touches and the window registry, then read the presenter
 * and its view. Time moves only through the fixture's frames, so a check with no frame before it
 * tests an immediate effect. The last test covers the chest hint's pointer, which waits for
 * windows to close instead of giving up.
 */
#include "menu/shell/AnimatedPointer.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/test/ShellFixture.h"

#include "core/scene/Mover.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"

#include <utility>

namespace VT::MainMenu::AnimatedPointer {
namespace {

// Declaration order matters here: the pointer and both targets are built from menu in their
// initialisers, so menu has to come before them.
struct AnimatedPointerTest : Shell::Testing::ShellFixture {
    Shell::RegisteringPanelController& windows =
        *Engine::GameObject::Create("Registry").AddComponent<Shell::RegisteringPanelController>();
    Engine::GameObject& menu = Engine::CreateUIObject("MenuCanvas");
    AnimatedPointerPresenter& pointer = AddMenuPointer(menu);
    PointerTarget& card = Place("Card", 100.0F);
    PointerTarget& offer = Place("Offer", 300.0F);

    // Runs one frame once all members are built, so test bodies start with objects that have
    // already been through a frame.
    AnimatedPointerTest() { Frames(1); }

    // Runs while the fixture's members are still being initialised, so it may use only those
    // declared above its callers. The x given here is what PointedX() reads back once the pointer
    // is at this target.
    PointerTarget& Place(const char* name, float x) {
        Engine::GameObject& object = Engine::CreateUIChild(menu, name);
        object.transform().setPosition({x, 50.0F, 0.0F});
        return AddPointerTarget(object);
    }
    AnimatedPointerView& View() const { return *pointer._view.Get(); }
    float PointedX() const { return View()._pointerHolder.Get()->position().x; }
    float Alpha() const { return View()._canvasGroup.Get()->alpha(); }
    // The finger is down for one full frame and up for the next, so a call also moves the clock on
    // by two frames.
    void Touch() {
        Engine::Input::BeginTouch(3, {5.0F, 5.0F});
        Frames(1);
        Engine::Input::EndTouch(3);
        Frames(1);
    }
};

TEST_F(AnimatedPointerTest, ATargetIsPointedAtOnlyOnceItIsTheOnePreparedAndOnlyItOrAStopTakesThePointerAway) {
    ASSERT_EQ(AnimatedPointerAdapter::Instance()->_animatedPointerPresenter.Get(), &pointer);
    EXPECT_EQ(&AddMenuPointer(menu), &pointer) << "the menu keeps one pointer";
    card.Activate();
    Frames(1);
    EXPECT_FALSE(pointer.IsShown()) << "not prepared";

    card.Prepare();
    offer.Activate();
    EXPECT_FALSE(pointer.IsShown()) << "another target than the prepared one";
    card.Activate();
    ASSERT_TRUE(pointer.IsShown());
    EXPECT_EQ(PointedX(), 100.0F);
    offer.Deactivate();
    EXPECT_TRUE(pointer.IsShown()) << "a target not prepared cannot stop it";

    // Preparing another target keeps the pointer up, and the old one can no longer stop it.
    offer.Prepare();
    EXPECT_TRUE(pointer.IsShown());
    // The card was the last target activated, but offer is now the prepared one, and that alone
    // decides who may stop the pointer.
    card.Deactivate();
    EXPECT_TRUE(pointer.IsShown());
    offer.Activate();
    EXPECT_EQ(PointedX(), 300.0F);
    offer.Deactivate();
    EXPECT_FALSE(pointer.IsShown());
    EXPECT_EQ(pointer.Target(), nullptr);
}

TEST_F(AnimatedPointerTest, AMenuBuiltAgainBeforeTheOldOneGoesHasItsOwnPointerAndItsTargetsReachIt) {
    Engine::GameObject& again = Engine::CreateUIObject("MenuCanvas");
    AnimatedPointerPresenter& second = AddMenuPointer(again);
    ASSERT_NE(&second, &pointer);
    Engine::GameObject& chest = Engine::CreateUIChild(again, "Chest");
    PointerTarget& place = AddPointerTarget(chest);
    // The old menu goes after the new pointer was added, so its teardown must not cut the new
    // targets off from their pointer. From here on, use only objects under again: card and offer
    // were children of the destroyed menu.
    Engine::Object::DestroyImmediate(&menu);
    place.Prepare();
    place.Activate();
    EXPECT_TRUE(second.IsShown());
    EXPECT_EQ(second.Target(), &place);
}

TEST_F(AnimatedPointerTest, ATouchAfterTheGraceTimeTakesItAwayAndPointingAgainStartsTheGraceOver) {
    ASSERT_FLOAT_EQ(pointer._blockWaitTime, 2.0F);
    card.Prepare();
    card.Activate();
    Seconds(1.5);
    // Activating the target already pointed at restarts the 2 s count. Had it run on from the
    // first activation, the touch below would hide the pointer.
    card.Activate();
    Seconds(1.9);
    Touch();
    EXPECT_TRUE(pointer.IsShown()) << "3.4 s after the first pointing, 1.9 s after the second";
    // Brings the time since the second activation to at least 1.9 + 0.2 = 2.1 s, past the 2 s
    // grace.
    Seconds(0.2);
    Touch();
    EXPECT_FALSE(pointer.IsShown());
    EXPECT_EQ(pointer.Target(), nullptr);
}

TEST_F(AnimatedPointerTest, TheGraceTimesEndIsTheFirstMomentATouchCounts) {
    // Quarter-second frames add up to the grace time exactly; the finger is down through the last one only.
    for (const auto& [last, stays] : {std::pair{0.24, true}, std::pair{0.25, false}, std::pair{0.26, false}}) {
        SCOPED_TRACE(last);
        card.Prepare();
        card.Activate();
        // Seven frames make 1.75 s, so the last frame ends at 1.99, 2.00 or 2.01 s. The pointer
        // survives only the first, which puts the exact end of the grace time on the side where
        // touches count.
        Frames(7, 0.25);
        Engine::Input::BeginTouch(4, {5.0F, 5.0F});
        Frames(1, last);
        Engine::Input::EndTouch(4);
        EXPECT_EQ(pointer.IsShown(), stays);
        // In the 0.24 round the pointer is still up, so it is stopped here to let the next round
        // start from a hidden one.
        pointer.StopPointing();
        Frames(1);
    }
    // Past its grace time, the pointer stays for as long as nothing touches the screen.
    card.Prepare();
    card.Activate();
    Seconds(3.0);
    EXPECT_TRUE(pointer.IsShown());
}

TEST_F(AnimatedPointerTest, TheMenusWindowChangingTakesItAwayWhileItIsActiveOnly) {
    auto& window = *Engine::CreateUIChild(menu, "Window").AddComponent<Shell::RegisteredWindow>();
    int breaks = 0;
    // Counts the breaker's own requests, because a hidden pointer alone could not show whether
    // closing the window asked for another break.
    pointer._pointerBreaker.Get()->OnBreakRequested += [&breaks](bool) { ++breaks; };
    card.Prepare();
    card.Activate();
    windows.WindowOpened(&window, false);
    EXPECT_FALSE(pointer.IsShown());
    EXPECT_EQ(pointer.Target(), nullptr);
    EXPECT_EQ(breaks, 1);

    // Stopped, the breaker is inactive: the window closing asks for nothing.
    windows.WindowClosed(&window, false);
    EXPECT_EQ(breaks, 1);
    card.Prepare();
    card.Activate();
    EXPECT_TRUE(pointer.IsShown());
}

TEST_F(AnimatedPointerTest, ThePointerFadesInPulsesAndWobblesAndIsGoneAtOnce) {
    AnimatedPointerView& view = View();
    EXPECT_FLOAT_EQ(view._fadeDuration, 0.2F);
    EXPECT_FLOAT_EQ(view._scaleTo, 1.1F);
    EXPECT_FLOAT_EQ(view._scaleDuration, 0.675F);
    Engine::Transform& hand = *view._pointer.Get();
    card.Prepare();
    card.Activate();
    // Half of the 0.2 s fade; the wide bounds leave room for easing and frame steps.
    Seconds(0.1);
    EXPECT_GT(Alpha(), 0.2F);
    EXPECT_LT(Alpha(), 0.8F) << "half way in";
    Seconds(0.2);
    EXPECT_FLOAT_EQ(Alpha(), 1.0F);
    EXPECT_GT(hand.localScale().x, 1.0F) << "it pulses";
    EXPECT_GT(hand.localPosition().y, 0.0F) << "and wobbles";
    // About 0.975 s after pointing, more than one 0.675 s scaling leg, so the scale is on its way
    // back from 1.1.
    Seconds(0.675);
    EXPECT_LT(hand.localScale().x, 1.1F) << "back and forth";

    // Pointing again shows it from the start.
    card.Activate();
    Frames(1);
    EXPECT_LT(Alpha(), 0.5F);
    card.Deactivate();
    // No frame runs after Deactivate, so hiding has no fade-out: alpha drops to zero and the mover
    // is switched off within the call.
    EXPECT_FLOAT_EQ(Alpha(), 0.0F);
    EXPECT_FALSE(view._mover.Get()->enabled());
}

TEST_F(AnimatedPointerTest, TheChestHintsPointerPointedAtUnderAWindowShowsWhenTheLastWindowCloses) {
    LootboxHelperAnimatedPointerPresenter& hint = AddLootboxHelperPointer(menu, "Hint");
    Frames(1);
    auto& window = *Engine::CreateUIChild(menu, "Window").AddComponent<Shell::RegisteredWindow>();
    windows.WindowOpened(&window, false);
    // The target is taken while the window is open, but showing is put off until the window
    // closes.
    hint.PointAt(card);
    EXPECT_FALSE(hint.IsShown());
    windows.WindowClosed(&window, false);
    EXPECT_TRUE(hint.IsShown());

    hint.StopPointingAt(offer);
    EXPECT_TRUE(hint.IsShown()) << "another target";
    // Unlike the menu's pointer, which clears its target when deactivated, this one only hides and
    // keeps it.
    hint.StopPointingAt(card);
    EXPECT_FALSE(hint.IsShown());
    EXPECT_EQ(hint.Target(), &card) << "hidden, still remembered";
    // Drops what the hint would return to, so opening and closing the window again does not bring
    // it back.
    hint.StopPointing();
    windows.WindowOpened(&window, false);
    windows.WindowClosed(&window, false);
    EXPECT_FALSE(hint.IsShown()) << "nothing to come back to";
}

} // namespace
} // namespace VT::MainMenu::AnimatedPointer
